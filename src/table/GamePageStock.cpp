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
#include <cmath>

#include "card/object/PokerCard.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "platform/GameHelper.h"
#include "table/GamePage.h"

using engine::Node;
using engine::Vec3;

// Stacks the whole waste on one x, which takes the last draw's fan apart before a new one is laid.
// Cards already bound for that place are left alone.
void GamePage::PlaceWaste(float x) {
    const Vec3 place{x, OpenCardLocalPositionY, 0};
    for (PokerCard* card : OpenCardsList)
        if (card->TargetPosition() != place) card->SetCurrentAndTarget(place);
}

// --- draw -----------------------------------------------------------------------------------------

void GamePage::ClickCardBackToOpen(PokerCard*) {
    // The hint and the hand are cleared before the lists are read: a hint may have taken the
    // waste's top card out of OpenCardsList, and the places and depths below depend on its size.
    CheckEffectSetFalse();
    CancelSelectCardList(true);
    // With an empty stock the press still ends a hint and empties the hand, but records no step.
    if (washedCardsList.empty()) return;
    const bool drawThree = Draw() == table::DrawMode::Three;
    const float y = OpenCardLocalPositionY;
    if (drawThree) PlaceWaste(OpenCardsList.size() > 9 ? -336.0f : -330.0f);
    else if (OpenCardsList.size() > 9) PlaceWaste(-318);

    // One card from the stock's top onto the waste, face up in flight.
    auto draw = [&](float x, bool viaSelect) {
        // The depth is worked out before the push, so it counts the cards already lying there: 5
        // on an empty waste, 25 on four cards. Each card drawn in a row therefore lies 5 above the
        // one before.
        PokerCard* card = washedCardsList.back();
        const int depth = 5 * static_cast<int>(OpenCardsList.size()) + 5;
        card->IsInGamePool = true;
        card->DragOrNot = false;
        card->CardColumn = -1;
        // With viaSelect the card starts out raised by LiftDepth under selectTransform, while
        // BackToOpen is still given the plain depth.
        card->SetCurrentDepth(viaSelect ? depth + LiftDepth : depth);
        card->BackToOpen(Vec3{x, y, 0}, depth, MoveTime, 0, nullptr);
        card->SetParent(viaSelect ? selectTransform : openTransform);
        OpenCardsList.push_back(card);
        washedCardsList.pop_back();
    };
    auto record = [&](int count) {
        // The codes are those the hint display uses, -2 for the stock and -1 for the waste.
        // CardCount is the number really drawn, so a short stock in draw three records 2 or 1.
        StepAction step;
        step.From = -2;
        step.To = -1;
        step.CardCount = count;
        RecordStep(step);
    };

    if (!drawThree) {
        record(1);
        PokerCard* card = washedCardsList.back();
        card->DragOrNot = false;
        card->IsInGamePool = true;
        card->CardColumn = -1;
        card->SetCurrentDepth(LiftDepth);
        const int depth = 5 * static_cast<int>(OpenCardsList.size()) + 5;
        card->BackToOpen(Vec3{initialCardsPosition.x, y, 0}, depth, MoveTime, 0, nullptr);
        card->SetParent(openTransform);
        OpenCardsList.push_back(card);
        washedCardsList.pop_back();
    } else if (washedCardsList.size() >= 3) {
        record(3);
        // The first card drawn goes leftmost and the last, the new top of the waste, rightmost.
        for (float x : {-330.0f, -308.0f, -286.0f}) draw(x, false);
    } else if (washedCardsList.size() == 2) {
        record(2);
        float first = -322;
        float second = -300;
        // The old top joins the two new cards to make a fan of three. Above nine cards this moves
        // it from -336 to -330, out of the stack.
        if (!OpenCardsList.empty()) {
            OpenCardsList.back()->SetCurrentAndTarget({-330, y, 0});
            first = -308;
            second = -286;
        }
        draw(first, true);
        draw(second, true);
    } else {
        record(1);
        // One card is left in the stock, so up to two old waste cards are fanned out again beside
        // it. With five in the waste, the fourth goes to -330, the fifth to -308 and the new one
        // to -286.
        const size_t w = OpenCardsList.size();
        float x = initialCardsPosition.x;
        if (w >= 2) {
            OpenCardsList[w - 2]->SetCurrentAndTarget({-330, y, 0});
            OpenCardsList[w - 1]->SetCurrentAndTarget({-308, y, 0});
            x = -286;
        } else if (w == 1) {
            OpenCardsList[0]->SetCurrentAndTarget({-330, y, 0});
            x = -300;
        }
        draw(x, true);
    }

    // Both refreshes go by list order, so they run once the drawn cards have changed lists.
    RefreshOpenListCollider();
    RefreshWashedCardListCollider();
    PlaySound("dealone");
    if (washedCardsList.empty()) {
        // The silent search: no display, only whether a move is left.
        const HintMove found = SearchMove();
        // OperateHint returns without searching while this is true.
        haveCanMoveCards = found.kind != HintMove::Kind::None;
        if (table::LostAfterLastDraw(found)) Lose();
        else CheckCanAutoCollect();
    }
}

// --- recycle --------------------------------------------------------------------------------------

void GamePage::OnResetBackCardsRelease() {
    StepAction step;
    step.IsResetWashedList = true;
    step.From = -2;
    step.To = -2;
    step.CardCount = 0;
    RecordStep(step);
    // ResetOpenToBack turns over only what is in OpenCardsList, so the hand is emptied first.
    CancelSelectCardList(true);
    CheckEffectSetFalse();
    ResetOpenToBack();
    GameData& gd = GameData::Instance();
    const int passes = gd.flipCardCount;
    gd.flipCardCount = table::PassesAfterRecycle(passes);
    // A count that PassesAfterRecycle leaves unchanged never takes the recycle button away.
    if (gd.flipCardCount != passes && !table::RecycleOffered(gd.flipCardCount)) SetOpenCardDisable();
    if (!washedCardsList.empty() && AutoCompleteHeight() >= 50) {
        engine::Tweens::Complete(btnAutoComplete);
        SlideAutoComplete(-63);
    }
}

// Turns the waste over into an empty stock, and does nothing if the stock still has cards or the
// waste has none. Going from the waste's top down puts its bottom card at the back of
// washedCardsList, so the next pass draws in the same order. With three cards the depths are 5, 10
// and 15, from the old top to the old bottom.
void GamePage::ResetOpenToBack() {
    if (!washedCardsList.empty() || OpenCardsList.empty()) return;
    const int n = static_cast<int>(OpenCardsList.size());
    for (int i = n - 1; i >= 0; --i) {
        const int k = -i;  // 1 - n for the top card, 0 for the bottom one
        PokerCard* card = OpenCardsList[i];
        card->IsInGamePool = false;
        card->CardColumn = -2;
        // Pushed before StockStep is asked, so the size passed counts this card: 1 for the first.
        washedCardsList.push_back(card);
        const Vec3 place = initialCardsPosition - Vec3{StockStep(washedCardsList.size()), 0, 0};
        std::function<void()> landed;
        // Only the old bottom card, last in the loop, carries the callback, so
        // ResetOpenToBackDelay is called once per recycle.
        if (k == 0) landed = [this] { ResetOpenToBackDelay(); };
        card->OpenToBack(place, 5 * n + 5 * k, MoveTime, static_cast<float>(n + k) * 0.1f, std::move(landed));
    }
    OpenCardsList.clear();
    // The mask stays on until ResetOpenToBackDelay takes it off, and the stock's buttons are not
    // refreshed before then either.
    SetMaskForDealCard(true);
    if (CommonSetting::Instance().IsSound && ResetCardAudio) ResetCardAudio->Play();
}

void GamePage::ResetOpenToBackDelay() {
    RefreshWashedCardListCollider();
    SetMaskForDealCard(false);
    if (ResetCardAudio) ResetCardAudio->Pause();
}

void GamePage::SetOpenCardDisable() { StartCoroutine(SetOpenCardDisableRoutine()); }

engine::Routine GamePage::SetOpenCardDisableRoutine() {
    co_await GameHelper::WaitForRealSeconds(DisableRecycleWait);
    // An undo of the recycle in the meantime gave the pass back.
    if (table::RecycleOffered(GameData::Instance().flipCardCount)) co_return;
    // Hint reads this button's active state as whether a recycle is still offered, so hiding it
    // also bears on the loss decision.
    if (btnResetBackCards) btnResetBackCards->SetActive(false);
    if (unenableSpritebg) unenableSpritebg->SetActive(true);
}

// Lays the waste out afresh from its present size, with no draw under way. All cards are stacked
// first, then the top ones are fanned over that: with eleven, eight stay at -336 and the last
// three go to -330, -306 and -282. A single card stays at -330.
void GamePage::ResetOpenlistCardsPosition() {
    const float y = OpenCardLocalPositionY;
    PlaceWaste(OpenCardsList.size() > 10 ? -336.0f : -330.0f);
    const size_t n = OpenCardsList.size();
    if (n >= 3) {
        OpenCardsList[n - 3]->SetCurrentAndTarget({-330, y, 0});
        OpenCardsList[n - 2]->SetCurrentAndTarget({-306, y, 0});
        OpenCardsList[n - 1]->SetCurrentAndTarget({-282, y, 0});
    } else if (n == 2) {
        OpenCardsList[0]->SetCurrentAndTarget({-324, y, 0});
        OpenCardsList[1]->SetCurrentAndTarget({-300, y, 0});
    }
}

// --- pressable cards --------------------------------------------------------------------------------

void GamePage::RefreshOpenListCollider() {
    if (OpenCardsList.size() == 1) {
        PokerCard* only = OpenCardsList.front();
        if (!only->FaceButtonEnabled()) {
            only->SetDragEnabled(true);
            only->SetFaceButtonEnabled(true);
        }
        return;
    }
    for (size_t i = 0; i < OpenCardsList.size(); ++i) {
        PokerCard* card = OpenCardsList[i];
        const bool top = i + 1 == OpenCardsList.size();
        // The face button's state stands for the drag state too, since both are set together here;
        // a card already right is skipped.
        if (card->FaceButtonEnabled() != top) {
            card->SetDragEnabled(top);
            card->SetFaceButtonEnabled(top);
        }
    }
}

// Only the stock's top card, the back of the list, takes a press. It is also made the last
// sibling, so that it comes after the others under the same parent.
void GamePage::RefreshWashedCardListCollider() {
    if (washedCardsList.empty()) return;
    washedCardsList.back()->mTransform->SetAsLastSibling();
    for (size_t i = 0; i < washedCardsList.size(); ++i)
        washedCardsList[i]->SetBackButtonEnabled(i + 1 == washedCardsList.size());
}
