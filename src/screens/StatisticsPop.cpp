/*
 * Presents the game history for the draw mode held in cardMode. Show and the two tab handlers set
 * that mode and call Refresh, which works the figures out again and replaces the chart bars and
 * day cells with newly built nodes. The daily streak and calendar are computed without the mode,
 * so changing tabs alters only the figures and the chart. The helpers at the top build the shapes
 * from plain rectangles and texts, placed from the parent's lower-left corner.
 */
#include "screens/StatisticsPop.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/DialogComponents.h"
#include "screens/HomePage.h"
#include "stats/DailyDeal.h"
#include "stats/GameHistory.h"
#include "stats/HistoryStats.h"

namespace {

// The chart and its legend share the colours for won, lost and abandoned, so a change here keeps
// the two in step.
constexpr engine::Color kWon{0.16f, 0.6f, 0.33f, 1};
constexpr engine::Color kLost{0.78f, 0.22f, 0.18f, 1};
constexpr engine::Color kAbandoned{0.48f, 0.48f, 0.46f, 1};
constexpr engine::Color kHollowFill{1, 1, 1, 0.55f};
constexpr engine::Color kDayOpen{0.9f, 0.87f, 0.8f, 1};
constexpr engine::Color kInk{0.2f, 0.24f, 0.21f, 1};
constexpr engine::Color kToday{0.86f, 0.62f, 0.12f, 1};
constexpr float kFrame = 2;  // line width of a hollow bar

// Indexed with month - 1, so January has to stay first.
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A new child, lower-left corner at `at` in the parent's lower-left frame.
engine::Node* Placed(engine::Node* parent, const std::string& name, engine::Vec2 at, engine::Vec2 size) {
    engine::Node* n = parent->CreateChild(name);
    n->layer = parent->layer;
    n->EnableRect();
    // With both anchors on one point, the size delta set below is the full size and does not
    // stretch with the parent.
    n->SetAnchors({0, 0}, {0, 0});
    n->SetPivot({0, 0});
    n->SetAnchoredPosition(at);
    n->SetSizeDelta(size);
    return n;
}

// A plain rectangle.
engine::Node* Box(engine::Node* parent, const std::string& name, engine::Vec2 at, engine::Vec2 size, engine::Color c) {
    engine::Node* n = Placed(parent, name, at, size);
    auto& img = n->AddComponent<engine::Image>();
    img.color = c;
    // Drawn shapes take no pointer hits, so they cannot catch a press meant for a control.
    img.raycastTarget = false;
    return n;
}

// A frame of four lines over a pale fill: the hollow shape of a game not won.
engine::Node* Hollow(engine::Node* parent, const std::string& name, engine::Vec2 at, engine::Vec2 size,
                     engine::Color line) {
    engine::Node* n = Box(parent, name, at, size, kHollowFill);
    // Each line is at most half the shape, so opposite lines can meet but not overlap: a bar 2
    // wide gets side lines of 1, not 2.
    const float w = std::min(kFrame, size.x / 2), h = std::min(kFrame, size.y / 2);
    Box(n, "l", {0, 0}, {w, size.y}, line);
    Box(n, "r", {size.x - w, 0}, {w, size.y}, line);
    Box(n, "b", {0, 0}, {size.x, h}, line);
    Box(n, "t", {0, size.y - h}, {size.x, h}, line);
    return n;
}

// The returned Text belongs to the new node and lives as long as it does; the legend uses the
// pointer to change the alignment.
engine::Text* Label(engine::Node* parent, const std::string& name, engine::Vec2 at, engine::Vec2 size,
                    const std::string& text, float fontSize, engine::Color c, bool bold = false) {
    engine::Node* n = Placed(parent, name, at, size);
    auto& t = n->AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = c;
    t.bold = bold;
    t.wrap = false;
    t.alignment = engine::TextAnchor::MiddleCenter;
    return &t;
}

// The old children go at the end of the frame; renamed now so paths find the new ones.
void ClearChildren(engine::Node* n) {
    // Children already condemned by an earlier refresh in the same frame are skipped.
    for (const auto& c : n->Children())
        if (!c->IsDestroying()) {
            c->name = "gone";
            // Hidden at once, or the old shapes would show together with the new ones until they
            // are really gone.
            c->SetActive(false);
            engine::Node::Destroy(c.get());
        }
}

} // namespace

// Falls back to the dialog's own node, so that lookups have a starting point when UIParent is
// null.
engine::Node* StatisticsPop::root() const { return UIParent ? UIParent : node(); }

void StatisticsPop::Initialize() {
    Pop::Initialize();
    dialogs::Bind(root(), "tabs/onecardText", [this] { OnOneCardRelease(); });
    dialogs::Bind(root(), "tabs/threecardText", [this] { OnThreeCardsRelease(); });
    dialogs::Bind(root(), "btnClose", [this] { OnCloseRelease(); });
    // The legend says in words what the shapes and colours of the bars mean.
    if (engine::Node* legend = dialogs::FindNode(root(), "chart/legend")) {
        // x is the left edge of the current entry: the keys land at 0, 52 and 108, and each text
        // starts 13 further right, which leaves a gap of 4 after the 9-wide key.
        float x = 0;
        for (GameResult r : {GameResult::Won, GameResult::Lost, GameResult::Abandoned}) {
            const std::string name(EnumName(r));
            if (r == GameResult::Won) Box(legend, "key" + name, {x, 5}, {9, 14}, kWon);
            else Hollow(legend, "key" + name, {x, 5}, {9, 14}, r == GameResult::Lost ? kLost : kAbandoned);
            engine::Text* t = Label(legend, "text" + name, {x + 13, 0}, {70, 24}, name, 13, kInk);
            t->alignment = engine::TextAnchor::MiddleLeft;
            x += r == GameResult::Won ? 52 : 56;
        }
    }
}

void StatisticsPop::Show(bool autoClose) {
    Pop::Show(autoClose);
    // Chosen before Refresh, which reads it. With no home page the mode shown last is kept.
    if (HomePage::Instance) cardMode = HomePage::Instance->isModeThreeCards ? table::DrawMode::Three : table::DrawMode::One;
    Refresh();
}

bool StatisticsPop::OnBackKeyPressed(const std::string&) {
    OnCloseRelease();
    return false;
}

void StatisticsPop::OnOneCardRelease() {
    dialogs::Click();
    // Pressing the tab already chosen gives the click but rebuilds nothing.
    if (cardMode == table::DrawMode::One) return;
    cardMode = table::DrawMode::One;
    Refresh();
}

void StatisticsPop::OnThreeCardsRelease() {
    dialogs::Click();
    if (cardMode == table::DrawMode::Three) return;
    cardMode = table::DrawMode::Three;
    Refresh();
}

void StatisticsPop::OnCloseRelease() {
    dialogs::Click();
    Close();
}

std::string StatisticsPop::FigureText(const std::optional<int>& value) {
    return value ? std::to_string(*value) : "-";
}

std::string StatisticsPop::TimeText(const std::optional<int>& seconds) {
    return seconds ? HistoryStats::FormatTime(*seconds) : "-";
}

std::string StatisticsPop::DaysText(int days) { return std::to_string(days) + (days == 1 ? " day" : " days"); }

void StatisticsPop::SetText(const std::string& name, const std::string& text) {
    // A figure that the layout lacks is passed over, and the others are still filled in.
    if (engine::Text* t = dialogs::FindText(root(), "figures/" + name)) t->text = text;
}

void StatisticsPop::Refresh() {
    RefreshTabs();
    const GameHistory& h = GameHistory::Instance();
    const HistoryStats::ModeFigures f = HistoryStats::FiguresFor(h.Games, table::Stored(cardMode));
    SetText("gamesText", std::to_string(f.games));
    SetText("winsText", std::to_string(f.wins));
    SetText("winrateText", std::to_string(f.winPercent) + "%");
    SetText("streakText", std::to_string(f.currentStreak));
    SetText("bestStreakText", std::to_string(f.bestStreak));
    SetText("bestTimeText", TimeText(f.bestTime));
    SetText("averageTimeText", TimeText(f.averageTime));
    SetText("fewestMovesText", FigureText(f.fewestMoves));
    SetText("standardText", FigureText(f.bestStandard));
    SetText("vegasText", f.bestVegas ? "$" + std::to_string(*f.bestVegas) : "-");
    RefreshChart();
    RefreshDaily();
}

void StatisticsPop::RefreshTabs() {
    engine::Text* one = dialogs::FindText(root(), "tabs/onecardText");
    engine::Text* three = dialogs::FindText(root(), "tabs/threecardText");
    // May be null if the layout lacks that tab; the mark then stays where it is.
    engine::Text* chosen = cardMode == table::DrawMode::Three ? three : one;
    if (one) one->color = cardMode == table::DrawMode::One ? engine::Color::White() : HomePage::TabIdle;
    if (three) three->color = cardMode == table::DrawMode::Three ? engine::Color::White() : HomePage::TabIdle;
    if (engine::Node* select = root()->Find("tabs/select"); select && chosen) {
        // Stops a slide still running from an earlier tab change, so that two moves do not pull
        // the mark to different places.
        engine::Tweens::KillMoves(select);
        engine::Tweens::MoveLocal(select, chosen->node()->LocalPosition(), HomePage::SelectMoveTime);
    }
}

void StatisticsPop::RefreshChart() {
    engine::Node* bars = dialogs::FindNode(root(), "chart/bars");
    if (!bars) return;
    ClearChildren(bars);
    const auto games = HistoryStats::LastGames(GameHistory::Instance().Games, table::Stored(cardMode), ChartGames);
    int longest = 60;  // a minute at least, so a few quick games are not all full height
    for (const HistoryEntry& g : games) longest = std::max(longest, g.Seconds);
    const engine::Vec2 area = bars->RectSize();
    // Slots are sized for all 50 games even when there are fewer, so a short history fills the
    // chart from the left and leaves the rest empty. In an area 500 wide a slot is 10 and a bar 7,
    // inset by 1.5, so bar 3 starts at 31.5.
    const float slot = area.x / ChartGames;
    const float width = std::max(2.0f, slot * 0.7f);
    for (std::size_t i = 0; i < games.size(); ++i) {
        const HistoryEntry& g = games[i];
        // longest is at least 60, so the division is by a positive number. With an area 120 high
        // and a longest game of 300 seconds, a game of 150 stands 60 high, while one of 5 would be
        // 2 and is raised to 6 to stay visible.
        const float height = std::max(6.0f, area.y * static_cast<float>(g.Seconds) / static_cast<float>(longest));
        const engine::Vec2 at{slot * static_cast<float>(i) + (slot - width) / 2, 0};
        const std::string name = "bar" + std::to_string(i);
        if (g.Won()) Box(bars, name, at, {width, height}, kWon);
        else Hollow(bars, name, at, {width, height}, g.Result == GameResult::Lost ? kLost : kAbandoned);
    }
    // Labels the time that a full-height bar stands for, which is one minute when no game took
    // longer.
    if (engine::Text* t = dialogs::FindText(root(), "chart/maxText")) t->text = HistoryStats::FormatTime(longest);
    if (engine::Node* empty = root()->Find("chart/emptyText")) empty->SetActive(games.empty());
}

void StatisticsPop::RefreshDaily() {
    engine::Node* calendar = dialogs::FindNode(root(), "daily/calendar");
    const CivilDate today = DailyDeal::Today();
    const auto won = HistoryStats::DailyDaysWon(GameHistory::Instance().Games);
    const HistoryStats::Streak streak = HistoryStats::DailyStreak(won, today);
    if (engine::Text* t = dialogs::FindText(root(), "daily/streakText"))
        t->text = "Streak " + DaysText(streak.current) + "   Best " + DaysText(streak.best);
    // The streak text is written before this exit, so it appears even if the layout has no
    // calendar.
    if (!calendar) return;
    ClearChildren(calendar);
    const auto days = HistoryStats::LastDays(won, today, CalendarDays);
    const engine::Vec2 area = calendar->RectSize();
    constexpr int kColumns = 10;
    // Rounds up, so a last row that is only partly filled still gets its space: 30 days give 39 /
    // 10 = 3 rows, 31 would give 4.
    const int rows = (CalendarDays + kColumns - 1) / kColumns;
    const float gap = 4;
    // Gaps lie only between cells, hence one fewer than the columns: an area 336 wide loses 36 and
    // leaves cells of 30.
    const float w = (area.x - gap * (kColumns - 1)) / kColumns;
    const float h = (area.y - gap * (rows - 1)) / rows;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const HistoryStats::CalendarDay& d = days[i];
        const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        // y grows upwards while the rows fill from the top, so the oldest day sits top left. With
        // an area 98 high, cells of 30 and gaps of 4, rows 0, 1 and 2 start at 68, 34 and 0.
        const engine::Vec2 at{col * (w + gap), area.y - (row + 1) * h - row * gap};
        const std::string name = "day" + std::to_string(i);
        engine::Node* cell = d.today ? Hollow(calendar, name, at, {w, h}, kToday) : Box(calendar, name, at, {w, h}, kDayOpen);
        // Today's fill is drawn in by the line width on every side, or it would cover the frame
        // that marks the day.
        if (d.won) Box(cell, "won", {d.today ? kFrame : 0, d.today ? kFrame : 0},
                       {w - (d.today ? 2 * kFrame : 0), h - (d.today ? 2 * kFrame : 0)}, kWon);
        std::string text = std::to_string(d.date.day);
        // The month is named only where it is needed: on the first cell and on the first day of a
        // month, as in "1 Mar".
        if (d.date.day == 1 || i == 0) text += std::string(" ") + kMonths[d.date.month - 1];
        if (d.won) text = "\u2713 " + text;
        Label(cell, "text", {0, 0}, {w, h}, text, 12, d.won ? engine::Color::White() : kInk, d.won);
    }
}
