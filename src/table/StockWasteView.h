#pragma once
// The stock and the waste on the table: drawing one or three, the waste's fan, recycling
// under the pass limit with its sound and the recycle button, and which stock and waste
// cards can be pressed. The cards are the page's (washedCardsList, OpenCardsList); the
// model decides the passes (table/model/Rules.h) and takes each draw and recycle as a
// journal step through the page.
#include <cstddef>

#include "engine/time/Routine.h"

namespace engine {
class AudioSource;
class Node;
}
class GamePage;
class PokerCard;

class StockWasteView {
public:
    explicit StockWasteView(GamePage& page) : page_(page) {}
    StockWasteView(const StockWasteView&) = delete;
    StockWasteView& operator=(const StockWasteView&) = delete;

    // The looping shuffle sound of a recycle, made under parent at start-up.
    void MakeRecycleSound(engine::Node* parent);

    // A press on the stock: one or three cards onto the waste.
    void ClickCardBackToOpen(PokerCard* pcard);
    // The recycle button: the waste back onto the stock, as a journal step.
    void OnResetBackCardsRelease();
    void ResetOpenToBack();
    void ResetOpenToBackDelay();
    // Hides the recycle button shortly after the last pass was used.
    void SetOpenCardDisable();

    // --- the waste's fan ---------------------------------------------------------------------
    // Horizontal step of the s-th stock card (1-based): the stock shows three steps,
    // 6 units apart, from the 11th and the 21st card on.
    static float StockStep(std::size_t s) { return s > 20 ? 12.0f : static_cast<float>((s - 1) / 10 * 6); }
    // Puts every waste card not already at (x, OpenCardLocalPositionY) there at once.
    void PlaceWaste(float x);
    // The fan of draw three with its top three spread (after a draw is taken back).
    void ResetOpenlistCardsPosition();
    // Where a card coming back onto the waste lands (it is the waste's top already); in
    // draw three the fan is laid out around it first.
    float ReturnPlace();
    // The fan of a waste that a recycle taken back laid out again.
    void FanRestoredWaste();

    // --- pressable cards -------------------------------------------------------------------
    void RefreshOpenListCollider();
    void RefreshWashedCardListCollider();

private:
    engine::Routine SetOpenCardDisableRoutine();

    GamePage& page_;
    engine::AudioSource* recycleSound_ = nullptr;
};
