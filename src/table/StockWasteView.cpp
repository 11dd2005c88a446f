// The stock and the waste: drawing one or three, the waste's fan, recycling under the
// pass limit, and which stock and waste cards can be pressed.
//
// Waste places (x; the row is at OpenCardLocalPositionY):
//
//   | draw  | before the draw                       | the new cards                          |
//   |-------|---------------------------------------|----------------------------------------|
//   | one   | more than 9 cards: all to -318        | -312                                   |
//   | three | all to -330 (-336 above 9 cards)      | stock >= 3: -330, -308, -286           |
//   |       | stock 2, waste not empty: top to -330 | -308, -286 (empty waste: -322, -300)   |
//   |       | stock 1, waste >= 2: -330, -308       | -286 (waste 1: its card -330, new -300;|
//   |       |                                       | empty waste: -312)                     |
#include "table/StockWasteView.h"

#include <cmath>

#include "card/object/PokerCard.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "platform/GameHelper.h"
#include "resources/ResourceDataBase.h"
#include "screens/Extension.h"
#include "table/GamePage.h"

using engine::Node;
using engine::Vec3;

// The source is looped because a recycle's length depends on the number of waste cards;
// ResetOpenToBack starts it and ResetOpenToBackDelay pauses it. Without a parent or an audio node
// recycleSound_ stays null, which both of them check.
void StockWasteView::MakeRecycleSound(Node* parent) {
    Node* audioNode = parent ? Extension::AddGo(parent, "ResetCardAudio") : nullptr;
    if (!audioNode) return;
    recycleSound_ = &audioNode->AddComponent<engine::AudioSource>();
    recycleSound_->clip = ResourceDataBase::ClipGet("shuffle");
    recycleSound_->loop = true;
}

// Compares targets, not current positions, so a card already flying to this place keeps its flight
// and is not snapped there.
void StockWasteView::PlaceWaste(float x) {
    const Vec3 place{x, page_.OpenCardLocalPositionY, 0};
    for (PokerCard* card : page_.OpenCardsList)
        if (card->TargetPosition() != place) card->SetCurrentAndTarget(place);
}

// --- draw -----------------------------------------------------------------------------------------

void StockWasteView::ClickCardBackToOpen(PokerCard*) {
    // Both calls come before the test for an empty stock, so a press that draws nothing still ends
    // a hint and a selection.
    page_.CheckEffectSetFalse();
    page_.CancelSelectCardList(true);
    if (page_.washedCardsList.empty()) return;
    const bool drawThree = GamePage::Draw() == table::DrawMode::Three;
    const float y = page_.OpenCardLocalPositionY;
    // Sizes are those before the draw, so 10 waste cards are the first to use the deeper place.
    // The branches below then spread one or two old top cards again where fewer than three new
    // ones come.
    if (drawThree) PlaceWaste(page_.OpenCardsList.size() > 9 ? -336.0f : -330.0f);
    else if (page_.OpenCardsList.size() > 9) PlaceWaste(-318);

    // One card from the stock's top onto the waste, face up in flight.
    auto draw = [&](float x, bool viaSelect) {
        PokerCard* card = page_.washedCardsList.back();
        // Read before the push, so the depth matches the card's index: 5 for the first waste card,
        // 15 for the third.
        const int depth = 5 * static_cast<int>(page_.OpenCardsList.size()) + 5;
        card->IsInGamePool = true;
        card->DragOrNot = false;
        card->CardColumn = -1;
        // With viaSelect the card flies above the table at the lifted depth and under
        // selectTransform, while BackToOpen is given the plain depth to end with.
        card->SetCurrentDepth(viaSelect ? depth + GamePage::LiftDepth : depth);
        card->BackToOpen(Vec3{x, y, 0}, depth, GamePage::MoveTime, 0, nullptr);
        card->SetParent(viaSelect ? page_.selectTransform : page_.openTransform);
        page_.OpenCardsList.push_back(card);
        page_.washedCardsList.pop_back();
    };
    // Code -2 is the stock and -1 the waste. Each branch records the step before it touches the
    // lists, with the number of cards it is about to move.
    auto record = [&](int count) {
        StepAction step;
        step.From = -2;
        step.To = -1;
        step.CardCount = count;
        page_.RecordStep(step);
    };

    if (!drawThree) {
        record(1);
        PokerCard* card = page_.washedCardsList.back();
        card->DragOrNot = false;
        card->IsInGamePool = true;
        card->CardColumn = -1;
        card->SetCurrentDepth(GamePage::LiftDepth);
        const int depth = 5 * static_cast<int>(page_.OpenCardsList.size()) + 5;
        // The flight goes to the deal's own waste place, since draw one has no fan; older cards
        // lie under the new one.
        card->BackToOpen(Vec3{page_.initialCardsPosition.x, y, 0}, depth, GamePage::MoveTime, 0, nullptr);
        card->SetParent(page_.openTransform);
        page_.OpenCardsList.push_back(card);
        page_.washedCardsList.pop_back();
    } else if (page_.washedCardsList.size() >= 3) {
        record(3);
        // The stock's top card goes first and lands leftmost; the third lands at -286 and ends as
        // the back of OpenCardsList, the one waste card that can be pressed.
        for (float x : {-330.0f, -308.0f, -286.0f}) draw(x, false);
    } else if (page_.washedCardsList.size() == 2) {
        record(2);
        // Two cards alone are centred more tightly. With an older waste its top card fills the
        // left place: with 12 waste cards all go to -336, then the top one to -330, and the new
        // ones land at -308 and -286.
        float first = -322;
        float second = -300;
        if (!page_.OpenCardsList.empty()) {
            page_.OpenCardsList.back()->SetCurrentAndTarget({-330, y, 0});
            first = -308;
            second = -286;
        }
        draw(first, true);
        draw(second, true);
    } else {
        record(1);
        // The size before the draw decides how many old cards complete the fan of three. With 5
        // waste cards, indexes 3 and 4 move to -330 and -308 and the new card lands at -286.
        const size_t w = page_.OpenCardsList.size();
        float x = page_.initialCardsPosition.x;
        if (w >= 2) {
            page_.OpenCardsList[w - 2]->SetCurrentAndTarget({-330, y, 0});
            page_.OpenCardsList[w - 1]->SetCurrentAndTarget({-308, y, 0});
            x = -286;
        } else if (w == 1) {
            page_.OpenCardsList[0]->SetCurrentAndTarget({-330, y, 0});
            x = -300;
        }
        draw(x, true);
    }

    // Runs after the lists have changed: the old waste top loses its press and the new one gets
    // it, and the next stock card becomes pressable.
    RefreshOpenListCollider();
    RefreshWashedCardListCollider();
    page_.PlaySound("dealone");
    if (page_.washedCardsList.empty()) {
        // The silent search: no display, only whether a move is left.
        const HintMove found = page_.SearchMove();
        page_.haveCanMoveCards = found.kind != HintMove::Kind::None;
        if (table::LostAfterLastDraw(found)) page_.Lose();
        else page_.CheckCanAutoCollect();
    }
}

// --- recycle --------------------------------------------------------------------------------------

void StockWasteView::OnResetBackCardsRelease() {
    // A recycle is marked by IsResetWashedList, not by its pile codes or count; code walking the
    // journal back tests that flag to restore the pass count.
    StepAction step;
    step.IsResetWashedList = true;
    step.From = -2;
    step.To = -2;
    step.CardCount = 0;
    page_.RecordStep(step);
    page_.CancelSelectCardList(true);
    page_.CheckEffectSetFalse();
    ResetOpenToBack();
    GameData& gd = GameData::Instance();
    // The old count is kept to see whether this recycle used up a pass. If the count did not
    // change, the button is left as it is.
    const int passes = gd.flipCardCount;
    gd.flipCardCount = table::PassesAfterRecycle(passes);
    if (gd.flipCardCount != passes && !table::RecycleOffered(gd.flipCardCount)) SetOpenCardDisable();
    // Only a raised button is slid, and its running tween is completed first so that two tweens do
    // not move it at once.
    if (!page_.washedCardsList.empty() && page_.AutoCompleteHeight() >= 50) {
        engine::Tweens::Complete(page_.btnAutoComplete);
        page_.SlideAutoComplete(-63);
    }
}

// Needs an empty stock and a waste with cards, otherwise nothing happens. Going from the waste's
// top down to its bottom reverses the order, so the card drawn first is the stock's top again and
// the next pass deals the same sequence.
void StockWasteView::ResetOpenToBack() {
    if (!page_.washedCardsList.empty() || page_.OpenCardsList.empty()) return;
    const int n = static_cast<int>(page_.OpenCardsList.size());
    for (int i = n - 1; i >= 0; --i) {
        const int k = -i;  // 1 - n for the top card, 0 for the bottom one
        PokerCard* card = page_.OpenCardsList[i];
        card->IsInGamePool = false;
        card->CardColumn = -2;
        page_.washedCardsList.push_back(card);
        // The size is taken after the push, giving the 1-based place StockStep wants: cards 1 to
        // 10 get 0, the 11th gets 6 and the 21st gets 12 units to the left.
        const Vec3 place = page_.initialCardsPosition - Vec3{StockStep(page_.washedCardsList.size()), 0, 0};
        std::function<void()> landed;
        if (k == 0) landed = [this] { ResetOpenToBackDelay(); };
        // With n = 3 the waste's top card gets depth 5 and delay 0.1, the next 10 and 0.2, the
        // bottom one 15 and 0.3. The bottom card leaves last and lies on top, so its landing ends
        // the recycle.
        card->OpenToBack(place, 5 * n + 5 * k, GamePage::MoveTime, static_cast<float>(n + k) * 0.1f, std::move(landed));
    }
    page_.OpenCardsList.clear();
    // The mask stays on until the last card has landed; the undo walk and the demo also wait for
    // it.
    page_.SetMaskForDealCard(true);
    if (CommonSetting::Instance().IsSound && recycleSound_) recycleSound_->Play();
}

// The stock's top becomes pressable only now, after the last landing, and the sound is paused even
// if the sound setting changed during the flight.
void StockWasteView::ResetOpenToBackDelay() {
    RefreshWashedCardListCollider();
    page_.SetMaskForDealCard(false);
    if (recycleSound_) recycleSound_->Pause();
}

void StockWasteView::SetOpenCardDisable() { page_.StartCoroutine(SetOpenCardDisableRoutine()); }

engine::Routine StockWasteView::SetOpenCardDisableRoutine() {
    co_await GameHelper::WaitForRealSeconds(GamePage::DisableRecycleWait);
    // An undo of the recycle in the meantime gave the pass back.
    if (table::RecycleOffered(GameData::Instance().flipCardCount)) co_return;
    if (page_.btnResetBackCards) page_.btnResetBackCards->SetActive(false);
    if (page_.unenableSpritebg) page_.unenableSpritebg->SetActive(true);
}

// Its top three stand 24 units apart, not 22 as after a draw, and the deeper place starts above 10
// cards, as the size here is the one after the change.
void StockWasteView::ResetOpenlistCardsPosition() {
    const float y = page_.OpenCardLocalPositionY;
    PlaceWaste(page_.OpenCardsList.size() > 10 ? -336.0f : -330.0f);
    const size_t n = page_.OpenCardsList.size();
    if (n >= 3) {
        page_.OpenCardsList[n - 3]->SetCurrentAndTarget({-330, y, 0});
        page_.OpenCardsList[n - 2]->SetCurrentAndTarget({-306, y, 0});
        page_.OpenCardsList[n - 1]->SetCurrentAndTarget({-282, y, 0});
    } else if (n == 2) {
        page_.OpenCardsList[0]->SetCurrentAndTarget({-324, y, 0});
        page_.OpenCardsList[1]->SetCurrentAndTarget({-300, y, 0});
    }
}

// Besides returning a place this moves the other waste cards, but never the returning top card,
// which the caller has to move. With 5 cards, indexes 0 to 2 go to -330, index 3 to -308, and -286
// is returned for index 4.
float StockWasteView::ReturnPlace() {
    auto& waste = page_.OpenCardsList;
    const float y = page_.OpenCardLocalPositionY;
    const size_t c = waste.size();
    if (GamePage::Draw() != table::DrawMode::Three || c <= 1) return page_.initialCardsPosition.x;
    if (c == 2) {
        waste[0]->SetCurrentAndTarget({-322, y, 0});
        return -300;
    }
    const Vec3 buried{c > 9 ? -336.0f : -330.0f, y, 0};
    for (size_t i = 0; i + 3 < c; ++i)
        if (waste[i]->TargetPosition() != buried) waste[i]->SetCurrentAndTarget(buried);
    waste[c - 3]->SetCurrentAndTarget({-330, y, 0});
    waste[c - 2]->SetCurrentAndTarget({-308, y, 0});
    return -286;
}

void StockWasteView::FanRestoredWaste() {
    auto& waste = page_.OpenCardsList;
    const float y = page_.OpenCardLocalPositionY;
    const bool drawThree = GamePage::Draw() == table::DrawMode::Three;
    const size_t n = waste.size();
    // Up to 10 cards the buried ones stay where they are. In draw one the top card is left out and
    // keeps its place; in draw three the block below places the top three again.
    if (n > 10) {
        const Vec3 buried{drawThree ? -336.0f : -318.0f, y, 0};
        for (size_t i = 0; i + 1 < n; ++i)
            if (waste[i]->TargetPosition() != buried) waste[i]->SetCurrentAndTarget(buried);
    }
    if (drawThree) {
        if (n == 2) {
            waste[0]->SetCurrentAndTarget({-324, y, 0});
            waste[1]->SetCurrentAndTarget({-300, y, 0});
        } else if (n > 2) {
            waste[n - 3]->SetCurrentAndTarget({-330, y, 0});
            waste[n - 2]->SetCurrentAndTarget({-306, y, 0});
            waste[n - 1]->SetCurrentAndTarget({-282, y, 0});
        }
    }
}

// --- pressable cards --------------------------------------------------------------------------------

void StockWasteView::RefreshOpenListCollider() {
    if (page_.OpenCardsList.size() == 1) {
        PokerCard* only = page_.OpenCardsList.front();
        if (!only->FaceButtonEnabled()) {
            only->SetDragEnabled(true);
            only->SetFaceButtonEnabled(true);
        }
        return;
    }
    for (size_t i = 0; i < page_.OpenCardsList.size(); ++i) {
        PokerCard* card = page_.OpenCardsList[i];
        const bool top = i + 1 == page_.OpenCardsList.size();
        // The face button's state stands for the drag state too, so the two must be switched
        // together; a card whose button already fits is skipped.
        if (card->FaceButtonEnabled() != top) {
            card->SetDragEnabled(top);
            card->SetFaceButtonEnabled(top);
        }
    }
}

// The top card is made the last sibling so that it is drawn over the rest of the stock, and it
// alone takes a press.
void StockWasteView::RefreshWashedCardListCollider() {
    if (page_.washedCardsList.empty()) return;
    page_.washedCardsList.back()->mTransform->SetAsLastSibling();
    for (size_t i = 0; i < page_.washedCardsList.size(); ++i)
        page_.washedCardsList[i]->SetBackButtonEnabled(i + 1 == page_.washedCardsList.size());
}
