#pragma once
// The hint on the table: the hint button's search and what a found move looks like
// (the mask, the source picked up, copies of the target's cards, a pulsing slot or
// recycle button), and taking all of it away again. It finds no move itself: the search
// and the loss decision are the model's (table/model/MoveSearch.h); the cards it lifts
// and copies stay on the page's piles and hand.
#include <vector>

#include "table/model/MoveSearch.h"

class GamePage;
class PokerCard;

class HintDisplay {
public:
    explicit HintDisplay(GamePage& page) : page_(page) {}
    HintDisplay(const HintDisplay&) = delete;
    HintDisplay& operator=(const HintDisplay&) = delete;

    // Cards raised by the hint on show (their copies under "checkstoreage" are not listed).
    std::vector<PokerCard*> checkedCardsList;

    // The hint button: a hint with its sound, or the loss when no move is left.
    void OnHintRelease();
    void Hint();
    // Searches the table; with showHint, shows what it found.
    void OperateHint(bool showHint);
    // Shows a found move (mask, raised cards, copies, pulses, the source picked up).
    void ShowHint(const table::HintMove& move);
    // Ends a hint on show: mask off, copies gone, pulses stopped, raised cards lowered.
    void CheckEffectSetFalse();
    // The display operations: two piles of a masked hint, one pile of a hint without
    // mask, and one pile's part (iseffect: picked up, else copied; islast: its top only).
    void GetAllOpenCardsInTwoColumns(int indexOne, int indexTwo);
    void GetAllOpenCardInAColumn(int index, bool islast);
    void GetCheckedCardsFromAColumn(int column, bool iseffect, bool islast);
    // A copy of the card under "checkstoreage", in its place and scale, taking no touches.
    PokerCard* MakeHintCopy(const PokerCard& card);

private:
    GamePage& page_;
    table::HintMove lastFound_;  // what the last search for the hint button found
};
