/*
 * Settles a finished game and leads on to the next one. Show works in a fixed order: the time
 * bonus goes into the stored score first, because the score text, the best scores and the history
 * hook all read it afterwards; the rating request or advert comes last. Both buttons hide the
 * table's layout before they open the mode choice or load the home scene.
 */
#include "screens/WinPop.h"

#include <limits>
#include <string>

#include "ads/VungleAdHelper.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "screens/DialogComponents.h"
#include "screens/GameRoot.h"
#include "screens/TableScreen.h"
#include "table/values/Modes.h"

namespace {

// A stored score can be anything; the sum must not wrap.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    // Widened to 64 bits before adding, since overflow of a signed 32-bit sum is undefined:
    // 2147483647 + 10 gives 2147483647.
    const int64_t sum = int64_t{a} + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

} // namespace

int32_t WinPop::TimeBonusFor(int32_t playTotalTime) {
    // No time means no bonus, and the division below never sees zero. That division drops the
    // remainder, and its result shrinks as the time grows.
    if (playTotalTime == 0) return 0;
    return TimeBonus / playTotalTime;
}

void WinPop::Initialize() {
    Pop::Initialize();
    NewScore = dialogs::FindNode(UIParent, "panel/NewScore");
    // Stays hidden until PlayNewRecord turns it on.
    if (NewScore) NewScore->SetActive(false);
    ScoreText = dialogs::FindText(UIParent, "panel/ScoreText");
    if (ScoreText) ScoreText->text = "0";
    TimeText = dialogs::FindText(UIParent, "panel/TimeText");
    if (TimeText) TimeText->text = "00:00:00";
    MovesText = dialogs::FindText(UIParent, "panel/MovesText");
    if (MovesText) MovesText->text = "0";
    MarksText = dialogs::FindText(UIParent, "panel/MarksText");
    if (MarksText) MarksText->text.clear();
    dialogs::Bind(UIParent, "panel/btnNewGame", [this] { OnNewGameRelease(); });
    dialogs::Bind(UIParent, "panel/btnContinue", [this] { OnMenuRelease(); });
}

void WinPop::Show(bool autoClose) {
    Pop::Show(autoClose);
    GameData& game = GameData::Instance();
    game.IsContinue = false;
    dialogs::Banner(true);
    const auto scoring = table::StoredScore(game.scoreMode);
    // The bonus is added to the stored score itself, so Show must run once per finished game; a
    // second run would add it again.
    if (scoring == table::ScoreMode::Standard) game.score = SaturatingAdd(game.score, TimeBonusFor(game.playTotalTime));
    if (ScoreText) ScoreText->text = std::to_string(game.score);
    // Without a stored time text the "00:00:00" from Initialize remains.
    if (TimeText && game.playTimeShow) TimeText->text = *game.playTimeShow;
    // A game the demo finished counts as played, not won, and sets no best score.
    const bool byDemo = TableScreen::Current() && TableScreen::Current()->FinishedByDemo();
    if (!byDemo) RecordWin();
    if (MovesText) MovesText->text = std::to_string(game.steps);
    // EnterWin may be unset; the marks are then empty and the line is blank. A game without
    // scoring passes 0.
    const WinMarks marks = EnterWin ? EnterWin(scoring == table::ScoreMode::None ? 0 : game.score) : WinMarks{};  // the history takes a demo game as not won
    if (MarksText) MarksText->text = MarksLine(marks);
    dialogs::PlayOneShot("wingame");
    RateOrAdvert();
}

// Joins up to two marks with three spaces, such as "New best time!   Win streak: 3". A streak of 1
// that is no record is left out.
std::string WinPop::MarksLine(const WinMarks& marks) {
    std::string line;
    if (marks.newBestTime) line = "New best time!";
    std::string streak;
    if (marks.newBestStreak) streak = "New best streak: " + std::to_string(marks.streak);
    else if (marks.streak >= 2) streak = "Win streak: " + std::to_string(marks.streak);
    if (!streak.empty()) line += (line.empty() ? "" : "   ") + streak;
    return line;
}

void WinPop::RecordWin() {
    GameData& game = GameData::Instance();
    PlayerData& player = PlayerData::Instance();
    const auto scoring = table::StoredScore(game.scoreMode);
    // Without scoring the win still counts, but no best score is touched, and the text that Show
    // has just written is put back to 0.
    if (scoring == table::ScoreMode::None) {
        if (ScoreText) ScoreText->text = "0";
        player.AddWinCount();
        return;
    }
    // Points at the PlayerData field for this scoring and draw mode, so writing through it updates
    // the stored best. It stays null when either value matches no known mode, and then no record
    // is set.
    int32_t* best = nullptr;
    const auto draw = table::StoredDraw(game.cardMode);
    const bool one = draw == table::DrawMode::One, three = draw == table::DrawMode::Three;
    if (scoring == table::ScoreMode::Standard) best = one ? &player.OneCardStandardHighScore : three ? &player.ThreeCardsStandardHighScore : nullptr;
    else if (scoring == table::ScoreMode::Vegas) best = one ? &player.OneCardVegasHighScore : three ? &player.ThreeCardsVegasHighScore : nullptr;
    player.AddWinCount();
    // Only a strictly better score is a record: matching the best shows nothing.
    if (best && game.score > *best) {
        *best = game.score;
        PlayNewRecord();
    }
}

void WinPop::PlayNewRecord() {
    if (!NewScore) return;
    // Scaled before it is activated, so the badge is not seen at its final size before the tween
    // begins.
    NewScore->SetLocalScale({RecordStartScale, RecordStartScale, RecordStartScale});
    NewScore->SetActive(true);
    engine::Tweens::Scale(NewScore, 1.0f, RecordScaleTime);
}

void WinPop::RateOrAdvert() {
    CommonSetting& setting = CommonSetting::Instance();
    // Wins are counted only until the game is rated. The win that reaches RateEvery resets the
    // count and opens the rating request, and the return keeps an advert from following it.
    if (!setting.IsRated) {
        setting.WinCount += 1;
        if (setting.WinCount % RateEvery == 0) {
            setting.WinCount = 0;
            Pop::CreatePanel("RatePop");
            return;
        }
    }
    if (!dialogs::Chance(AdChance)) return;
    VungleAdHelper* video = VungleAdHelper::Instance;
    // The video needs all four conditions; if one fails, the full-screen advert point is used
    // instead.
    if (!setting.PlayVungle && setting.UserGroup == 1 && video && video->AdPlayable()) {
        // Once per OpenGameTime period; the root re-arms it after a day away.
        setting.PlayVungle = true;
        // Drops listeners left from earlier use, so that the end of this video sets off none of
        // them.
        video->OnAdFinishAction.Clear();
        video->PlayVungleAd();
    } else {
        dialogs::FullScreenPoint();
    }
}

bool WinPop::OnBackKeyPressed(const std::string&) {
    OnMenuRelease();
    return false;
}

// Destroys the node directly, without going through Pop::Close.
void WinPop::Close() { engine::Node::Destroy(node()); }

void WinPop::HideTable() {
    // Does nothing when there is no current table or it reports no layout.
    if (engine::Node* layout = TableScreen::Current() ? TableScreen::Current()->TableLayout() : nullptr) layout->SetActive(false);
}

void WinPop::OnNewGameRelease() {
    dialogs::Click();
    HideTable();
    Pop::PopPanel("ModeSelectPop");
    Close();
}

void WinPop::OnMenuRelease() {
    dialogs::Click();
    HideTable();
    engine::SceneManager::LoadScene(GameRoot::HomeScene);
}
