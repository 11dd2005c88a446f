#include "table/GameRecorder.h"

void GameRecorder::SetUp(bool isContinue, bool isRestart, int32_t cardMode, int32_t scoreMode) {
    GameHistory& history = GameHistory::Instance();
    setup_ = GameSetup{};
    setup_.cardMode = cardMode;
    setup_.scoreMode = scoreMode;
    // The pending deal is one use, whatever this set-up turns out to be.
    if (auto next = GameHistory::TakeNextDeal()) {
        setup_.deal = next->deal;
        setup_.dailyDate = next->dailyDate;
    } else if (isRestart) {
        const GameSetup replay = history.ReplaySetup();
        setup_.deal = replay.deal;
        setup_.dailyDate = replay.dailyDate;
    }
    continued_ = isContinue;
    started_ = false;
    id_ = 0;
    // A new table replaces the saved one: the game still open is given up now, with the
    // figures it last had, rather than when the next one starts.
    if (!isContinue && history.InGame())
        history.FinishGame(GameResult::Abandoned, history.Current.Moves, history.Current.Seconds, history.Current.Score);
}

void GameRecorder::SetUpDone(bool hasMoves) {
    if (!continued_ || !hasMoves) return;
    id_ = GameHistory::Instance().ResumeGame(setup_);
    started_ = true;
}

void GameRecorder::Step(int32_t moves, int32_t seconds, int32_t score) {
    if (!started_) {
        id_ = GameHistory::Instance().StartGame(setup_);
        started_ = true;
    }
    if (Counting()) GameHistory::Instance().Progress(moves, seconds, score);
}

bool GameRecorder::Counting() const { return started_ && id_ != 0 && GameHistory::Instance().Current.Id == id_; }

void GameRecorder::Progress(int32_t moves, int32_t seconds, int32_t score) {
    if (!Counting()) return;
    GameHistory::Instance().Progress(moves, seconds, score);
    // Stored with the saved table, so that a continued game finds its open game.
    GameHistory::SaveIfChanged();
}

void GameRecorder::Lost(int32_t moves, int32_t seconds, int32_t score) {
    if (Counting()) GameHistory::Instance().FinishGame(GameResult::Lost, moves, seconds, score);
}

WinMarks GameRecorder::Won(bool byDemo, int32_t moves, int32_t seconds, int32_t score) {
    if (!Counting()) return {};
    GameHistory& history = GameHistory::Instance();
    // Played, not won: the demo made the last move.
    if (byDemo) {
        history.FinishGame(GameResult::Lost, moves, seconds, score);
        return {};
    }
    return EnterWin(history, moves, seconds, score);
}
