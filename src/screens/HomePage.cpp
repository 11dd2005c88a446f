/*
 * Runs the home page: Awake finds and binds the controls, Start fills them from the stored data,
 * and the button handlers change that data, open a panel or load the play scene. The page speaks
 * to the game through GameData: StartDaily leaves a deal and flags there before the load, while
 * continue relies on the flag already present. Two tab flags choose which half of PlayerData the
 * board shows. A control may be missing from the layout, so the code that uses one checks for
 * null. PageUpdate refreshes the daily panel when the date changes.
 */
#include "screens/HomePage.h"

#include "ads/ADController.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "data/StoreNotice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/PackageManager.h"
#include "resources/Config.h"
#include "resources/ResourceDataBase.h"
#include "screens/AlertPanel.h"
#include "screens/BackKeyManager.h"
#include "screens/BasePopupPanel.h"
#include "screens/Extension.h"
#include "screens/GameRoot.h"
#include "screens/Pop.h"
#include "screens/StatisticsPop.h"
#include "stats/DailyDeal.h"
#include "stats/GameHistory.h"
#include "stats/HistoryStats.h"
#include "table/values/Modes.h"

namespace {

// A control's label: on the control itself or on a child ("text").
engine::Text* LabelOf(engine::Node* n) {
    // Accepting null lets the result of Control be passed straight in; a missing control then
    // simply has no label.
    if (!n) return nullptr;
    if (auto* t = n->GetComponent<engine::Text>()) return t;
    return n->GetComponentInChildren<engine::Text>(true);
}

} // namespace

void HomePage::Click() {
    if (GameRoot::Instance) GameRoot::Instance->PlayButtonClick();
}

engine::Node* HomePage::Control(const std::string& path) const {
    // A missing control costs a log line and the page carries on without it. Awake looks several
    // paths up twice, once for the field and once in Bind, so those are logged twice.
    engine::Node* n = UIParent ? UIParent->Find(path) : nullptr;
    if (!n) engine::Log::Warning("home page: no control " + path);
    return n;
}

void HomePage::Bind(const std::string& path, void (HomePage::*handler)()) {
    engine::Node* n = Control(path);
    if (!n) return;
    auto* button = n->GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Warning("home page: " + path + " is no button");
        return;
    }
    // AddListener clears earlier handlers by default, so binding a path again replaces its
    // handler. The lambda holds a bare pointer to the page and is valid only while the page lives.
    Extension::AddListener(button, [this, handler] { (this->*handler)(); });
}

void HomePage::Awake() {
    PageBase::Awake();
    Instance = this;

    statistics = Control("statistics");
    select = Control("statistics/select");
    onecardText = LabelOf(Control("statistics/onecardText"));
    threecardText = LabelOf(Control("statistics/threecardText"));
    wongameText = LabelOf(Control("statistics/wongameText"));
    playgameText = LabelOf(Control("statistics/playgameText"));
    standardText = LabelOf(Control("statistics/standardText"));
    vegasText = LabelOf(Control("statistics/vegasText"));
    winpercentText = LabelOf(Control("statistics/winpercentText"));
    btnMenu = Control("btnMenu");
    btnContinue = Control("btnContinue");
    btnRate = Control("btnRate");
    if (engine::Node* sound = Control("btnSound")) soundImage = sound->GetComponent<engine::Image>();

    Bind("statistics/onecardText", &HomePage::OnOneCardRelease);
    Bind("statistics/threecardText", &HomePage::OnThreeCardsRelease);
    Bind("statistics/btnReset", &HomePage::OnResetRelease);
    Bind("btnRate", &HomePage::OnRateUsRelease);
    Bind("btnMoreGame", &HomePage::OnMoreGame2Release);
    Bind("btnSound", &HomePage::OnSoundRelease);
    Bind("btnEmail", &HomePage::OnEmailRelease);
    Bind("btnSetting", &HomePage::OnSettingRelease);
    Bind("btnMenu", &HomePage::OnNewGameRelease);
    Bind("btnContinue", &HomePage::OnContinueRelease);
    Bind("statistics/btnStatistics", &HomePage::OnStatisticsRelease);
    Bind("daily/btnDaily1", &HomePage::OnDaily1Release);
    Bind("daily/btnDaily3", &HomePage::OnDaily3Release);
    dailyDateText = LabelOf(Control("daily/dateText"));
    daily1Text = LabelOf(Control("daily/btnDaily1"));
    daily3Text = LabelOf(Control("daily/btnDaily3"));

    // Rating from the home page's own dialog leaves the button until the page is made again.
    if (btnRate) btnRate->SetActive(!CommonSetting::Instance().IsRated);
}

void HomePage::Start() {
    // The result is kept because OnDestroy may rescind the name only if this page's own
    // registration succeeded.
    registered_ = BackKeyManager::TryRegister(
        BackKeyName, [this](const std::string& key) { return OnBackKeyPressed(key); }, false, 1);
    if (!node()->ActiveSelf()) node()->SetActive(true);
    BtnSoundRefresh();
    LayoutGameButtons();
    // Exactly one of the two flags has to be true before RefreshStatisticsBoard runs, or the board
    // stays unfilled.
    isModeOneCard = true;
    isModeThreeCards = false;
    RefreshStatisticsBoard();
    RefreshDaily();
    AlertPanel::Notify(StoreNotice::TakeLoadText()); // the records and the history are loaded by now
    if (ADController::Init) ADController::Init->LoadLevelCheck(true, engine::sdk::AdPosition::Bottom);
}

void HomePage::OnDestroy() {
    if (registered_) {
        registered_ = false;
        BackKeyManager::Rescind(BackKeyName);
    }
    // A newer home page may already be in Instance; only the page still held there clears it.
    if (Instance == this) Instance = nullptr;
    PageBase::OnDestroy();
}

void HomePage::LayoutGameButtons() {
    const bool saved = GameData::Instance().IsContinue;
    if (btnMenu) {
        btnMenu->SetActive(true);
        const engine::Vec3 p = btnMenu->LocalPosition();
        // Keeps x and sets z to 0. With a saved game the menu button sits at y 70, otherwise at
        // 18, where no continue button is shown.
        btnMenu->SetLocalPosition({p.x, saved ? MenuYWithContinue : MenuYAlone, 0});
    }
    if (btnContinue) btnContinue->SetActive(saved);
}

// 1 win in 3 games gives 100 / 3 = 33. With 50000000 wins the product 5000000000 wraps to
// 705032704 before the division; multiplying as unsigned keeps that wrap defined, where signed
// overflow would not be.
std::string HomePage::WinPercentText(int won, int played) {
    // Guards the division below; the result here is a plain "0" without the percent sign.
    if (played <= 0) return "0";
    // 32-bit arithmetic as the board always did it: the product wraps for absurd counts.
    const int32_t percent = static_cast<int32_t>(static_cast<uint32_t>(won) * 100u) / played;
    return std::to_string(percent) + "<size=40>%</size>";
}

std::string HomePage::VegasText(int best) { return "$" + std::to_string(best); }

void HomePage::RefreshStatisticsBoard() {
    // Equal flags mean neither or both tabs are selected, so there is no single set of figures to
    // show.
    if (isModeOneCard == isModeThreeCards) return;
    engine::Text* chosen = isModeOneCard ? onecardText : threecardText;
    engine::Text* other = isModeOneCard ? threecardText : onecardText;
    if (chosen) chosen->color = engine::Color::White();
    if (other) other->color = TabIdle;
    if (select && chosen) {
        // Ends a slide still under way, so that quick switching between tabs does not leave two
        // moves pulling the highlight to different places.
        engine::Tweens::KillMoves(select);
        engine::Tweens::MoveLocal(select, chosen->node()->LocalPosition(), SelectMoveTime);
    }

    const PlayerData& p = PlayerData::Instance();
    const bool one = isModeOneCard;
    // The play count is read from the same draw mode as the wins, as the percentage below is
    // computed from the pair.
    const int won = one ? p.OneCardWonCounts : p.ThreeCardsWonCounts;
    const int played = one ? p.OneCardPlayCounts : p.ThreeCardsPlayCounts;
    if (wongameText) wongameText->text = std::to_string(won);
    if (playgameText) playgameText->text = std::to_string(played);
    if (standardText)
        standardText->text = std::to_string(one ? p.OneCardStandardHighScore : p.ThreeCardsStandardHighScore);
    if (vegasText) vegasText->text = VegasText(one ? p.OneCardVegasHighScore : p.ThreeCardsVegasHighScore);
    if (winpercentText) winpercentText->text = WinPercentText(won, played);
}

void HomePage::BtnSoundRefresh() {
    if (!soundImage) return;
    soundImage->SetSprite(ResourceDataBase::SpriteGet("MenuScreen", CommonSetting::Instance().IsSound ? "sound" : "sound_off"));
}

void HomePage::OnOneCardRelease() {
    Click();
    // Acts only when the other tab is selected: pressing the current tab clicks but neither
    // refills the board nor restarts the slide.
    if (isModeThreeCards && !isModeOneCard) {
        isModeOneCard = true;
        isModeThreeCards = false;
        RefreshStatisticsBoard();
    }
}

void HomePage::OnThreeCardsRelease() {
    Click();
    if (isModeOneCard && !isModeThreeCards) {
        isModeThreeCards = true;
        isModeOneCard = false;
        RefreshStatisticsBoard();
    }
}

void HomePage::OnResetRelease() {
    Click();
    Pop::PopPanel("ResetPop");
}

void HomePage::OnRateUsRelease() {
    Click();
    Pop::PopPanel("RatePop");
}

// With show false the panel is created if absent, but its Show is not called from here.
void HomePage::OnMoreGame2Release() { OpenPanel(MoreGamePanelName, false); }

void HomePage::OnSoundRelease() {
    Click();
    CommonSetting& s = CommonSetting::Instance();
    s.IsSound = !s.IsSound;
    BtnSoundRefresh();
}

void HomePage::OnEmailRelease() {
    Click();
    using QuennUtilities::Android::PackageManager;
    // The bridge percent-encodes every field: the device text cannot break the link.
    PackageManager::ContactUs(Config::Email, PackageManager::SupportSubject(), "");
}

void HomePage::OnSettingRelease() {
    Click();
    Pop::PopPanel("SettingPop");
}

void HomePage::OnNewGameRelease() {
    Click();
    Pop::PopPanel("ModeSelectPop");
}

void HomePage::OnContinueRelease() {
    Click();
    // Sets no flag: the button is shown only if IsContinue was already true when Start laid out
    // the page.
    engine::SceneManager::LoadScene(GameRoot::PlayScene);
}

bool HomePage::OnBackKeyPressed(const std::string& /*key*/) {
    // Pressing back again while the quit panel exists calls Show on that same panel instead of
    // stacking a second one.
    OpenPanel(QuitPanelName, true);
    return false;
}

engine::Node* HomePage::OpenPanel(const std::string& name, bool show) {
    engine::Node* panel = nullptr;
    // Searches only the direct children of the scene root. A panel already being destroyed is
    // passed over, so reopening right after a close makes a new one instead of reviving a dying
    // node.
    for (const auto& top : engine::Engine::Get().SceneRoot().Children())
        if (top->name == name && !top->IsDestroying()) {
            panel = top.get();
            break;
        }
    if (!panel) {
        // Asked first so that a missing template ends in one warning and null, without trying to
        // build the panel.
        if (!ResourceDataBase::HasTemplate(name)) {
            engine::Log::Warning("no panel template Prefabs/" + name);
            return nullptr;
        }
        panel = Pop::CreatePanel(name);
    }
    if (!panel) return nullptr;
    if (show) {
        if (auto* p = panel->GetComponent<BasePopupPanel>()) p->Show();
        else engine::Log::Warning("panel " + name + " has no Show");
    }
    return panel;
}

void HomePage::OnStatisticsRelease() {
    Click();
    Pop::PopPanel(StatisticsPop::TemplateName);
}

void HomePage::OnDaily1Release() {
    Click();
    StartDaily(1);
}

void HomePage::OnDaily3Release() {
    Click();
    StartDaily(3);
}

bool HomePage::StartDaily(int cardMode) {
    // The date is read once, so the deal and the history entry agree even if midnight passes while
    // this runs.
    const CivilDate today = DailyDeal::Today();
    auto deal = DailyDeal::DealFor(today, cardMode);
    // Leaves before anything is written: without a deal the saved game, the score mode and the
    // play count stay as they were.
    if (!deal) return false;
    GameData& gd = GameData::Instance();
    gd.cardMode = cardMode;
    // Vegas limits the passes through the stock, and the deal is only known winnable without
    // a limit: as in the mode selection, Vegas never plays a winnable deal.
    if (gd.scoreMode == table::Stored(table::ScoreMode::Vegas)) gd.scoreMode = table::Stored(table::ScoreMode::Standard);
    // The deal is moved into the list used for restarts, and IsRestart makes the play scene replay
    // it instead of dealing anew. Both must be in place before LoadScene.
    gd.PokerCardsListForRestart = std::move(*deal);
    gd.IsRestart = true;
    // As a game started from the mode selection: the saved game is given up, one more played.
    gd.IsContinue = false;
    PlayerData::Instance().AddPlayCount();
    // The date string stored here is what RefreshDaily later compares with today's to find a win,
    // so both have to come from CivilDate::ToString.
    GameHistory::SetNextDeal(DealKind::Daily, today.ToString());
    engine::SceneManager::LoadScene(GameRoot::PlayScene);
    return true;
}

std::string HomePage::DailyDateText(const CivilDate& date) {
    // Weekday() indexes this table directly, so 0 has to be Monday; a Friday is 4.
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Months count from 1 while the array counts from 0: December is 12 and reads entry 11. A
    // month outside 1 to 12 would read past the table.
    return std::string(days[date.Weekday()]) + " " + std::to_string(date.day) + " " + months[date.month - 1] + " " +
           std::to_string(date.year);
}

void HomePage::PageUpdate() {
    // dailyDay_ is -1 until Start has called RefreshDaily, so nothing happens before that. Testing
    // for a different day, not a later one, also covers a clock set back.
    if (dailyDay_ >= 0 && DailyDeal::Today().DayNumber() != dailyDay_) RefreshDaily();
}

void HomePage::RefreshDaily() {
    const CivilDate today = DailyDeal::Today();
    // Remembering the day shown stops PageUpdate from refreshing again on the next frame; the
    // history is scanned once per change of date.
    dailyDay_ = today.DayNumber();
    if (dailyDateText) dailyDateText->text = DailyDateText(today);
    const std::string date = today.ToString();
    bool won[2] = {false, false};
    // Slot 0 stands for draw one and slot 1 for draw three. A daily win counts only if its own
    // deal date is today's, so yesterday's deal gives no tick, and several wins of one deal give
    // the same single tick.
    for (const HistoryEntry& g : GameHistory::Instance().Games)
        if (g.Deal == DealKind::Daily && g.Won() && g.DailyDate == date) won[g.CardMode == 3 ? 1 : 0] = true;
    if (daily1Text) daily1Text->text = won[0] ? "Draw 1 \u2713" : "Draw 1";
    if (daily3Text) daily3Text->text = won[1] ? "Draw 3 \u2713" : "Draw 3";
}
