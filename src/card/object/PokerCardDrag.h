#pragma once
// The drag component of a card face. A drag step marks its card as dragged and moves
// the whole selection of the table (not the card alone) by the pointer's travel; every
// held card not yet under the flight container goes there, keeping its place on
// screen. The release always reaches the card (and so the page), dragged or not: the
// page tells a drop from a tap by DragOrNot.
//
//   | event   | what happens                                                       |
//   |---------|--------------------------------------------------------------------|
//   | press   | ButtonDrag's press                                                 |
//   | drag    | card.DragOrNot = true; each held card's CurentPosition += delta   |
//   | release | ButtonDrag's release, then card.OnCardClick (the page's release)   |
#include "card/input/ButtonDrag.h"

class PokerCard;

class PokerCardDrag : public ButtonDrag {
public:
    PokerCard* Card = nullptr;  // the card whose face carries the component

    void OnDragDelta(engine::Vec3 delta) override;
    void OnPointerUp(engine::PointerEventData& e) override;
};
