#pragma once
// What the win dialog marks beside the score: the figures of the game's draw mode before
// and after its win went into the history, compared.
#include <cstdint>

#include "stats/GameHistory.h"

struct WinMarks {
    bool counted = false;        // the history took the game as a win just now
    bool newBestTime = false;    // faster than every earlier win of the draw mode
    bool newBestStreak = false;  // a longer run of wins than the best so far (there was one)
    int streak = 0;              // wins in a row of the draw mode, this one included
};

// Enters the open game as won (FinishGame) and says what it set. A first win sets the
// figures but beats nothing, so it marks nothing; a second win of the same game (undone
// and won again) changes nothing and marks nothing.
WinMarks EnterWin(GameHistory& history, int32_t moves, int32_t seconds, int32_t score);
