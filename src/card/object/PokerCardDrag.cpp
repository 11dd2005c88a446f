/*
 * Turns pointer travel on one card face into movement of the table's whole selection, then hands
 * the release to that card.
 */
#include "card/object/PokerCardDrag.h"

#include "card/object/CardTable.h"
#include "card/object/PokerCard.h"
#include "engine/core/Node.h"

void PokerCardDrag::OnDragDelta(engine::Vec3 delta) {
    if (!Card) return;
    Card->DragOrNot = true;
    CardTable* table = Card->table ? Card->table : CardTable::Current();
    if (!table) return;
    engine::Node* flight = table->SelectTransform();
    for (PokerCard* held : table->SelectedCards()) {
        if (!held) continue;
        held->SetCurentPosition(held->CurentPosition() + delta);
        // The parent test spares later drag steps another SetParent, which would make the card
        // last child again.
        if (flight && held->mTransform && held->mTransform->Parent() != flight) held->SetParent(flight);
    }
}

void PokerCardDrag::OnPointerUp(engine::PointerEventData& e) {
    ButtonDrag::OnPointerUp(e);
    if (Card) Card->OnCardClick();
}
