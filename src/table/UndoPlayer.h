#pragma once
// The undo button and taking one record of the undo journal back on the game page's
// table, with the cards' flights and turns. The record is a plain value of the journal;
// the model takes it back first (a record it refuses changes nothing), then the cards
// follow. Redo's memory of what was undone is GamePageRedo's; the cool-down is the page's
// popStepTime.
//
//   | From      | To        | taken back                                              |
//   |-----------|-----------|---------------------------------------------------------|
//   | recycle (IsResetWashedList)       | the stock turns back into the waste         |
//   | -2        | -1        | the drawn cards fly back onto the stock, face down      |
//   | -1        | 0..6      | the column's top card flies back onto the waste         |
//   | -1        | 7..10     | the foundation's top card flies back onto the waste     |
//   | 0..6      | 0..6      | the column's top CardCount cards fly back               |
//   | 0..6      | 7..10     | the foundation's top card flies back onto its column    |
//   | 7..10     | 0..6      | the column's top card flies back onto its foundation    |
//   | 7..10     | 7..10     | an Ace flies back onto the foundation it came from      |
//
// A card the step uncovered is turned face down again and the step's points are taken
// back. Records are taken back last first, so the piles hold what a record names; one
// that does not (a pile too short, a card that would not fit) changes nothing.
class GamePage;
class StepAction;

class UndoPlayer {
public:
    explicit UndoPlayer(GamePage& page) : page_(page) {}
    UndoPlayer(const UndoPlayer&) = delete;
    UndoPlayer& operator=(const UndoPlayer&) = delete;

    // The undo button: the journal's last record taken back (after the cool-down),
    // counted as a move.
    void OnPopStepRelease();
    // Takes the step back; false when the record changed nothing on the table.
    bool UodoStep(const StepAction& step);
    // Takes a recycle back: the stock becomes the waste again, in the order it had.
    bool PutAllOpenToWashed(const StepAction& step);

private:
    GamePage& page_;
};

// The same, on the page's undo player, for a record in hand.
bool UodoStep(const StepAction& step, GamePage& page);
bool PutAllOpenToWashed(const StepAction& step, GamePage& page);
