#pragma once
// The points of the three scoring modes, written once. Moves, the automatic collection
// and undo all read this table; undo takes back what the table gave.
#include "journal/StepAction.h"
#include "table/model/Pile.h"
#include "table/values/Modes.h"

namespace table {

struct ScoreTable {
    int toFoundation = 0;        // any card onto a foundation (not one carried between two)
    int wasteToColumn = 0;       // a waste card onto a column
    int foundationToColumn = 0;  // a foundation card back onto a column
    int turnUp = 0;              // a face-down column card turned up
};

const ScoreTable& ScoresFor(ScoreMode mode);

// The points of moving cards from one pile to another, the turn-up not counted. A run
// between columns, a draw and a recycle score nothing; an Ace carried from one
// foundation to another has earned its points already.
int MovePoints(ScoreMode mode, Pile from, Pile to);
// The points a recorded step gave: its move and the turn-up it caused.
int StepPoints(ScoreMode mode, const StepAction& step);

} // namespace table
