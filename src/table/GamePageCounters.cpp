// Score, clock, win and loss.
#include <cstdio>

#include "data/GameData.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "table/GamePage.h"

void GamePage::ScoreChange(int _score) {
    GameData& gd = GameData::Instance();
    if (_score == 0 || Scoring() == table::ScoreMode::None) return;
    score += _score;
    ShowScore();
    // GameData gets the new total at once, so its copy stays equal to the page's score.
    gd.score = score;
}

// Takes off whole hours, then whole minutes, and cuts the rest to whole seconds: 3725.9 gives 1
// hour, 2 minutes and 5 seconds, shown as 01:02:05.
std::string GamePage::ClockText(double totalTime) {
    // A clock read back from a damaged record must still show something sensible.
    if (!(totalTime > 0)) totalTime = 0;
    // A billion hours at most, which keeps the casts to long long in range, even for infinity, and
    // the text well inside its 64 characters.
    if (totalTime > 3.6e12) totalTime = 3.6e12;
    long long h = 0;
    long long m = 0;
    if (totalTime >= 3600) {
        h = static_cast<long long>(totalTime / 3600);
        totalTime -= 3600.0 * static_cast<double>(h);
    }
    if (totalTime >= 60) {
        m = static_cast<long long>(totalTime / 60);
        totalTime -= 60.0 * static_cast<double>(m);
    }
    const long long s = static_cast<long long>(totalTime);
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", h, m, s);
    return text;
}

void GamePage::CaculateTime(double totalTime) {
    // Looked up on first use and kept; while the node is not found, each call tries again.
    if (!timeText && MiddleUI)
        if (engine::Node* n = MiddleUI->Find("timeIcon/Text")) timeText = n->GetComponent<engine::Text>();
    if (timeText) timeText->text = ClockText(totalTime);
}

bool GamePage::CheckIsWin() {
    if (!Model().IsWon()) return false;
    OnTableWon();
    Wait(WinWait);
    return true;
}

void GamePage::Wait(float waitTime) {
    ++WinWaitsStarted;
    CelebrateWin();
    StartCoroutine(WaitRoutine(waitTime));
}

engine::Routine GamePage::WaitRoutine(float waitTime) {
    // Copied before the routine suspends: a winRound_ that has changed by the time it resumes
    // marks this wait as out of date.
    const int round = winRound_;
    co_await engine::WaitForSeconds{waitTime};
    // A skipped celebration has opened the dialog already.
    if (round == winRound_) OpenWinDialog();
}

void GamePage::Lose() {
    if (IsHintMaskOn()) maskForCheck->SetActive(false);
    const GameData& gd = GameData::Instance();
    recorder_.Lost(gd.steps, gd.playTotalTime, score);
    OpenDialog("GameOverPop");
}
