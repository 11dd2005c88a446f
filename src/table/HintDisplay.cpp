// The hint button and the hint display. The search itself, and the loss decision, are
// the model's (table/model/MoveSearch.h): this shows what it found.
//
// What a hint shows, by the move found:
//
//   | move                          | mask | source                 | target                    |
//   |-------------------------------|------|------------------------|---------------------------|
//   | column top onto a foundation  | on   | column top held        | copy of the foundation top|
//   | column Ace, empty foundation  | off  | column top held        | foundation slot pulses    |
//   | run onto a column             | on   | the run held           | copies of its face-up run |
//   | King run, empty column        | off  | the run held           | column slot pulses        |
//   | waste top onto a foundation   | on   | waste top held         | copy of the foundation top|
//   | waste Ace, empty foundation   | off  | waste top held         | foundation slot pulses    |
//   | waste top onto a column       | on   | waste top held         | copies of its face-up run |
//   | waste King, empty column      | off  | waste top held         | column slot pulses        |
//   | draw                          | off  | stock top (or the recycle button) pulses | none    |
//
// The source is already in the hand, so one tap on the target completes the move. The
// copies lie under "checkstoreage", above the mask, and take no touches.
#include "table/HintDisplay.h"

#include <algorithm>

#include "card/effects/ScaleEff.h"
#include "card/object/PokerCard.h"
#include "data/GameData.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "resources/Config.h"
#include "table/GamePage.h"
#include "table/TableAnalysis.h"

using engine::Node;
using engine::Vec3;
using HintMove = table::HintMove;
using Kind = HintMove::Kind;

using table::IsColumnCode;
using table::IsFoundationCode;

namespace {
constexpr Vec3 kSlotScale{0.9f, 0.9f, 1};            // column slots and the recycle button at rest
constexpr Vec3 kFoundationSlotScale{0.75f, 0.75f, 1};

void Pulse(ScaleEff* effect) {
    if (effect) effect->SetEnabled(true);
}
} // namespace

// --- the hint button ------------------------------------------------------------------------------------

void HintDisplay::OperateHint(bool showHint) {
    if (page_.haveCanMoveCards) return;
    const HintMove move = page_.SearchMove();
    lastFound_ = move;
    if (move.kind == Kind::None) return;
    page_.haveCanMoveCards = true;
    if (showHint) ShowHint(move);
}

void HintDisplay::OnHintRelease() {
    Hint();
    if (page_.haveCanMoveCards) page_.PlaySound("hintgame");
}

void HintDisplay::Hint() {
    // A masked hint stays until the player acts on the table.
    if (page_.IsHintMaskOn()) return;
    // With "Hints follow a winning line" on, the known line's next move, when there is one.
    if (page_.analysis && page_.analysis->ShowLineHint()) return;
    // A hint without mask may still be on (a pulse, cards in the hand): it ends before
    // the next one shows, or its pulses would stay and its cards stay raised.
    CheckEffectSetFalse();
    page_.CancelSelectCardList(true);
    page_.haveCanMoveCards = false;
    OperateHint(true);
    if (!page_.haveCanMoveCards) {
        page_.Lose();
        return;
    }
    // What was found may still be no move: a recycle Vegas no longer allows.
    const bool recycleShown = !page_.btnResetBackCards || page_.btnResetBackCards->ActiveSelf();
    if (table::LostOnHint(lastFound_, page_.Model(), GamePage::Scoring(), recycleShown)) {
        page_.haveCanMoveCards = false;
        CheckEffectSetFalse();
        page_.Lose();
    }
}

// --- the display ------------------------------------------------------------------------------------

void HintDisplay::ShowHint(const HintMove& move) {
    auto maskOn = [this] {
        if (page_.maskForCheck) page_.maskForCheck->SetActive(true);
    };
    auto foundationSlot = [this](int code) {
        if (code - 7 < static_cast<int>(page_.CollectAreaEffs.size())) Pulse(page_.CollectAreaEffs[code - 7]);
    };
    auto columnSlot = [this](int code) {
        if (code < static_cast<int>(page_.CardAreaEffs.size())) Pulse(page_.CardAreaEffs[code]);
    };
    switch (move.kind) {
    case Kind::ColumnToFoundation:
    case Kind::WasteToColumn:
        maskOn();
        GetAllOpenCardsInTwoColumns(move.source, move.target);
        break;
    case Kind::ColumnToColumn:
    case Kind::WasteToFoundation:
        // The target first: its cards are copied, the source's picked up.
        maskOn();
        GetAllOpenCardsInTwoColumns(move.target, move.source);
        break;
    case Kind::ColumnAceToEmptyFoundation:
    case Kind::WasteAceToEmptyFoundation:
        GetAllOpenCardInAColumn(move.source, true);
        foundationSlot(move.target);
        break;
    case Kind::KingToEmptyColumn:
        GetAllOpenCardInAColumn(move.source, false);
        columnSlot(move.target);
        break;
    case Kind::WasteKingToEmptyColumn:
        GetAllOpenCardInAColumn(move.source, true);
        columnSlot(move.target);
        break;
    case Kind::Draw:
        GetAllOpenCardInAColumn(-2, false);
        break;
    case Kind::None:
        break;
    }
}

void HintDisplay::GetAllOpenCardsInTwoColumns(int indexOne, int indexTwo) {
    checkedCardsList.clear();
    const bool islast = IsFoundationCode(indexTwo);
    GetCheckedCardsFromAColumn(indexOne, islast, islast);
    GetCheckedCardsFromAColumn(indexTwo, indexOne != -1, islast);
}

void HintDisplay::GetAllOpenCardInAColumn(int index, bool islast) {
    checkedCardsList.clear();
    if (page_.maskForCheck) page_.maskForCheck->SetActive(false);
    GetCheckedCardsFromAColumn(index, true, islast);
}

PokerCard* HintDisplay::MakeHintCopy(const PokerCard& card) {
    if (!page_.checkTransform || !card.mTransform) return nullptr;
    PokerCard* copy = page_.MakeCard(static_cast<Suit>(card.CardSuit), card.CardNumber, page_.checkTransform);
    if (!copy) return nullptr;
    copy->mTransform->name += "Hint";
    copy->SetIsBack(false);
    if (IsFoundationCode(card.CardColumn)) copy->SetISSelectedScale(GamePage::CollectFaceScale);
    copy->CheckHint(card.mTransform->LocalPosition(), page_.checkTransform, card.mTransform->LocalScale());
    return copy;
}

void HintDisplay::GetCheckedCardsFromAColumn(int column, bool iseffect, bool islast) {
    auto show = [this](PokerCard* card) {
        card->isChecking = true;
        card->SetCurrentDepth(card->CurrentDepth() + GamePage::LiftDepth);
        checkedCardsList.push_back(card);
    };
    // Into the hand, as a press would pick it up; a card still in flight lands first.
    auto pick = [this](PokerCard* card) {
        engine::Tweens::KillMoves(card->mTransform, true);
        card->mTransform->SetLocalScale(Config::CardCommonScale);
        card->SetIsSelecting(true);
        page_.SelectedCardsList.push_back(card);
    };

    if (column == -2) {
        if (page_.washedCardsList.empty()) {
            Pulse(page_.btnResetBackCardsEff);
        } else {
            PokerCard* top = page_.washedCardsList.back();
            show(top);
            top->SetScaleEffect(true);
        }
    } else if (column == -1) {
        if (!page_.OpenCardsList.empty()) {
            PokerCard* top = page_.OpenCardsList.back();
            show(top);
            pick(top);
            page_.OpenCardsList.pop_back();
            page_.RefreshOpenListCollider();
        }
    } else if (IsFoundationCode(column)) {
        auto& foundation = page_.CollectionCardsTotalList[column - 7];
        if (!foundation.empty()) {
            show(foundation.back());
            MakeHintCopy(*foundation.back());
        }
    } else if (IsColumnCode(column)) {
        auto& pile = page_.DealCardsTotalList[column];
        std::vector<PokerCard*> shown;
        if (islast) {
            if (!pile.empty() && !pile.back()->IsBack()) shown.push_back(pile.back());
        } else {
            for (PokerCard* card : pile)
                if (!card->IsBack()) shown.push_back(card);
        }
        for (PokerCard* card : shown) {
            show(card);
            if (iseffect) pick(card);
            else MakeHintCopy(*card);
        }
        if (iseffect)
            pile.erase(std::remove_if(pile.begin(), pile.end(),
                                      [&](PokerCard* c) { return std::find(shown.begin(), shown.end(), c) != shown.end(); }),
                       pile.end());
    }
    for (PokerCard* held : page_.SelectedCardsList) {
        held->SetDragEnabled(true);
        held->SetDragIsEnable(true);
        if (held->mTransform->Parent() != page_.selectTransform) held->SetParent(page_.selectTransform);
    }
}

void HintDisplay::CheckEffectSetFalse() {
    if (page_.maskForCheck) page_.maskForCheck->SetActive(false);
    if (page_.checkTransform) {
        std::vector<Node*> copies;
        for (int i = 0; i < page_.checkTransform->ChildCount(); ++i) copies.push_back(page_.checkTransform->GetChild(i));
        for (Node* copy : copies)
            if (copy && !copy->IsDestroying()) Node::Destroy(copy);
    }
    if (page_.btnResetBackCardsEff && page_.btnResetBackCardsEff->enabled()) {
        page_.btnResetBackCardsEff->SetEnabled(false);
        if (page_.btnResetBackCards) page_.btnResetBackCards->SetLocalScale(kSlotScale);
    }
    for (ScaleEff* pulse : page_.CardAreaEffs) {
        if (!pulse || !pulse->enabled()) continue;
        pulse->SetEnabled(false);
        pulse->node()->SetLocalScale(kSlotScale);
    }
    for (ScaleEff* pulse : page_.CollectAreaEffs) {
        if (!pulse || !pulse->enabled()) continue;
        pulse->SetEnabled(false);
        pulse->node()->SetLocalScale(kFoundationSlotScale);
    }
    for (PokerCard* card : checkedCardsList) {
        card->isChecking = false;
        if (card->CurrentDepth() > GamePage::LiftDepth) card->SetCurrentDepth(card->CurrentDepth() - GamePage::LiftDepth);
        card->SetScaleEffect(false);
        card->mTransform->SetLocalScale(Config::CardCommonScale);
    }
    checkedCardsList.clear();
}
