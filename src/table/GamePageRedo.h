#pragma once
// Redo, the table's undo and redo keys, and the double click that sends a card home, for
// one game page. The moves themselves are the page's; this keeps what was undone and
// when a card was pressed last.
//
// Redo: every step undo takes back goes onto `steps` (the next to redo last). Redo plays
// the step again through the page's own moves (the draw, the recycle, a pick-up and a
// tap on the target), so rules, points, journal, sounds and flights are those of a move
// made by hand. Any other new step empties the list. Nothing of it is stored.
//
//   | key                   | on the table, nothing on top of it |
//   |-----------------------|------------------------------------|
//   | Ctrl+Z                | undo, as the undo button           |
//   | Ctrl+Shift+Z, Ctrl+Y  | redo, as the redo button           |
//
// Double click: a second press on the same held card within DoubleClickTime sends it
// to the first foundation that takes it, else the run from it up to the first column
// that takes that run; with no such place the card stays held, as after one tap.
#include <vector>

#include "journal/StepAction.h"

namespace engine {
class Node;
}
class GamePage;
class PokerCard;

class GamePageRedo {
public:
    // The same window as the table background's double tap.
    static constexpr double DoubleClickTime = 0.3;

    explicit GamePageRedo(GamePage& page) : page_(page) {}
    GamePageRedo(const GamePageRedo&) = delete;
    GamePageRedo& operator=(const GamePageRedo&) = delete;
    ~GamePageRedo();

    struct Undone {
        StepAction step;
        bool collected = false;  // made by the automatic collection
    };
    std::vector<Undone> steps;      // undone, the next to redo last
    bool replaying = false;         // a redo is making its step: keep the rest
    bool replayingCollected = false;
    // Per journal position: the step was made by the automatic collection (whose rounds
    // run under the input mask), so that a redo of it collects again, with its sound.
    std::vector<bool> collected;
    engine::Node* button = nullptr; // "btnRedo", shown while steps is not empty
    int keyListener = 0;

    // The last press on a card in play that was not a double click.
    const PokerCard* lastPressed = nullptr;
    double lastPressTime = -1;

    // Shows or hides the button to match the list.
    void ShowButton();
    // A new step was made: nothing can be redone any more.
    void Forget();

    // Something undone can be made again.
    bool CanRedo() const;
    // Makes the last undone step again, as the redo button does (with its cool-down).
    void Redo();
    // The redo button and the undo/redo keys; run once the layout is wired.
    void Wire(engine::Node* root);
    // Undo took `step` back (`tookBack`: it changed the table); redo may make it again.
    void RememberUndone(const StepAction& step, bool tookBack);
    // A press on a card in play: true when it was the second of a double click and the
    // card went home (the press is then used up).
    bool SendHomeOnDoubleClick(PokerCard* card);
    // A step was appended to the journal (by RecordStep): notes whether the collection
    // made it, and a new move ends redo.
    void NoteRecorded(const StepAction& step);

private:
    bool ReplayStep(const Undone& undone);
    bool TableOnTop() const;

    GamePage& page_;
};
