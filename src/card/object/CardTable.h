#pragma once
// What a card needs from the table it lies on: where its pile's container is, which
// cards are held, and where to report that it was touched. The game page implements
// it; the card knows no page, so cards can be tested on a bare table.
#include <vector>

namespace engine { class Node; }

class PokerCard;

class CardTable {
public:
    virtual ~CardTable() = default;

    // The container of a pile by code: -2 stock, -1 waste, 0..6 columns, 7..10
    // foundations. Null for any other code.
    virtual engine::Node* PileTransform(int code) const = 0;
    // The container of held and flying cards ("selectstoreage").
    virtual engine::Node* SelectTransform() const = 0;
    // The held cards, deepest first.
    virtual const std::vector<PokerCard*>& SelectedCards() const = 0;
    // A card in play was pressed: remember it as the pressed card.
    virtual void SetPressedCard(PokerCard& card) = 0;
    // Where a card landing in its pile's container belongs among the container's
    // children, so that a late landing never covers a card laid on it meanwhile;
    // -1: last (topmost).
    virtual int PlaceInContainer(const PokerCard& /*card*/) const { return -1; }

    // The table the cards of the current scene lie on (null when there is none).
    static CardTable* Current() { return current_; }
    static void SetCurrent(CardTable* table) { current_ = table; }
    // Clears the current table only if it is this one.
    static void Forget(CardTable* table) {
        if (current_ == table) current_ = nullptr;
    }

private:
    static inline CardTable* current_ = nullptr;
};
