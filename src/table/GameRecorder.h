#pragma once
// The table page's side of the game history: which deal a game is, when it starts to
// count (its first card moved), and how it ends. One per page; every call is a no-op
// for a game the history no longer holds open (cleared by a reset in between).
//
//   | page event                              | history                                  |
//   |-----------------------------------------|------------------------------------------|
//   | set-up of a game                        | the deal taken (the screens' next deal,  |
//   |                                         | else a replay's, else random); a new     |
//   |                                         | game gives up the game still open        |
//   | set-up done, a continued game with moves| ResumeGame: the same game goes on        |
//   | first journal step                      | StartGame                                |
//   | every journal step                      | Progress (in memory)                     |
//   | table saved                             | Progress, and the history stored with it |
//   | game-over dialog                        | FinishGame(Lost)                         |
//   | win dialog over a won table             | EnterWin (FinishGame(Won)); a game the   |
//   |                                         | demo finished goes in as lost            |
#include <cstdint>

#include "stats/GameHistory.h"
#include "stats/WinMarks.h"

class GameRecorder {
public:
    // Before the table is built, with the flags and modes the set-up reads.
    void SetUp(bool isContinue, bool isRestart, int32_t cardMode, int32_t scoreMode);
    // After it: `hasMoves` when the page's journal holds steps.
    void SetUpDone(bool hasMoves);
    // Every journal step, with the figures after it (kept for a game given up later).
    void Step(int32_t moves, int32_t seconds, int32_t score);
    void Progress(int32_t moves, int32_t seconds, int32_t score);
    void Lost(int32_t moves, int32_t seconds, int32_t score);
    WinMarks Won(bool byDemo, int32_t moves, int32_t seconds, int32_t score);

    // The game counts in the history (its first card moved, or it was continued).
    bool Counting() const;
    const GameSetup& Setup() const { return setup_; }

private:
    GameSetup setup_;
    bool continued_ = false;
    bool started_ = false;
    int32_t id_ = 0;
};
