#pragma once
// One search over the table answers two questions: is any move left, and which move the
// hint shows. Its steps, the first that finds something wins:
//
//   1. a column top onto a foundation       4. the waste top onto a column
//   2. a whole face-up run onto a column,   5. a card that drawing or recycling would
//      a King run onto an empty column         bring into play (draw / recycle)
//   3. the waste top onto a foundation
//      (an empty waste with a stock: draw)
//
// Moves that split a face-up run, and Kings already at a column's bottom, are never
// offered. The same table also decides the auto-complete look-ahead and the loss.
#include "table/model/TableModel.h"

namespace table {

// The move the search found: what moves (source pile) and where (target pile), as pile
// codes. Draw means that drawing or recycling would bring a playable card.
struct HintMove {
    enum class Kind {
        None,
        ColumnToFoundation,        // column top onto a foundation card
        ColumnAceToEmptyFoundation,
        ColumnToColumn,            // whole face-up run of source onto target's top
        KingToEmptyColumn,         // face-up run of source, a King not at its bottom
        WasteToFoundation,
        WasteAceToEmptyFoundation,
        WasteToColumn,
        WasteKingToEmptyColumn,
        Draw,
    };
    Kind kind = Kind::None;
    int source = -2;  // pile code
    int target = -2;  // pile code
    bool operator==(const HintMove&) const = default;
};

// `passes` is GameData's flipCardCount: 1 means no recycle is left.
HintMove SearchMove(const TableModel& table, DrawMode draw, int passes);
// The card could be put somewhere now: onto a column top or an empty column (a King),
// or onto a foundation.
bool CheckCardCanMove(const TableModel& table, const Card& card);

// The auto-complete look-ahead: with the stock ignored, the waste and the columns can
// be played out onto the foundations, one waste card and one card per column a round,
// face-down cards counted by their faces.
bool CanAutoComplete(const TableModel& table);

// The pass limits: a recycle is offered until the last pass (passes 1; -1 is
// unlimited); a recycle uses one up; undoing one in Vegas gives it back.
bool RecycleOffered(int passes);
int PassesAfterRecycle(int passes);
int PassesAfterRecycleUndo(int passes, ScoreMode score);

// The loss decisions. After the last stock card was drawn the game is lost when the
// search finds nothing. On a hint request it is also lost when all it found is a
// recycle that Vegas no longer allows (its button hidden).
bool LostAfterLastDraw(const HintMove& found);
bool LostOnHint(const HintMove& found, const TableModel& table, ScoreMode score, bool recycleShown);

} // namespace table
