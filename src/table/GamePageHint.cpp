// The hint button and the hint display. The search itself, and the loss decision, are
// the model's (table/model/MoveSearch.h): the page shows what it found.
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

// --- move search ------------------------------------------------------------------------------------

HintMove GamePage::SearchMove() const {
    return table::SearchMove(Model(), Draw(), GameData::Instance().flipCardCount);
}

void GamePage::OperateHint(bool showHint) {
    if (haveCanMoveCards) return;
    const HintMove move = SearchMove();
    lastFound_ = move;
    if (move.kind == Kind::None) return;
    haveCanMoveCards = true;
    if (showHint) ShowHint(move);
}

// --- the hint button ------------------------------------------------------------------------------------

void GamePage::OnHintRelease() {
    Hint();
    if (haveCanMoveCards) PlaySound("hintgame");
}

void GamePage::Hint() {
    // A masked hint stays until the player acts on the table.
    if (IsHintMaskOn()) return;
    // With "Hints follow a winning line" on, the known line's next move, when there is one.
    if (analysis && analysis->ShowLineHint()) return;
    // A hint without mask may still be on (a pulse, cards in the hand): it ends before
    // the next one shows, or its pulses would stay and its cards stay raised.
    CheckEffectSetFalse();
    CancelSelectCardList(true);
    haveCanMoveCards = false;
    OperateHint(true);
    if (!haveCanMoveCards) {
        Lose();
        return;
    }
    // What was found may still be no move: a recycle Vegas no longer allows.
    const bool recycleShown = !btnResetBackCards || btnResetBackCards->ActiveSelf();
    if (table::LostOnHint(lastFound_, Model(), Scoring(), recycleShown)) {
        haveCanMoveCards = false;
        CheckEffectSetFalse();
        Lose();
    }
}

// --- the display ------------------------------------------------------------------------------------

void GamePage::ShowHint(const HintMove& move) {
    auto maskOn = [this] {
        if (maskForCheck) maskForCheck->SetActive(true);
    };
    auto foundationSlot = [this](int code) {
        if (code - 7 < static_cast<int>(CollectAreaEffs.size())) Pulse(CollectAreaEffs[code - 7]);
    };
    auto columnSlot = [this](int code) {
        if (code < static_cast<int>(CardAreaEffs.size())) Pulse(CardAreaEffs[code]);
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

void GamePage::GetAllOpenCardsInTwoColumns(int indexOne, int indexTwo) {
    checkedCardsList.clear();
    const bool islast = IsFoundationCode(indexTwo);
    GetCheckedCardsFromAColumn(indexOne, islast, islast);
    GetCheckedCardsFromAColumn(indexTwo, indexOne != -1, islast);
}

void GamePage::GetAllOpenCardInAColumn(int index, bool islast) {
    checkedCardsList.clear();
    if (maskForCheck) maskForCheck->SetActive(false);
    GetCheckedCardsFromAColumn(index, true, islast);
}

PokerCard* GamePage::MakeHintCopy(const PokerCard& card) {
    if (!checkTransform || !card.mTransform) return nullptr;
    PokerCard* copy = MakeCard(static_cast<Suit>(card.CardSuit), card.CardNumber, checkTransform);
    if (!copy) return nullptr;
    copy->mTransform->name += "Hint";
    copy->SetIsBack(false);
    if (IsFoundationCode(card.CardColumn)) copy->SetISSelectedScale(CollectFaceScale);
    copy->CheckHint(card.mTransform->LocalPosition(), checkTransform, card.mTransform->LocalScale());
    return copy;
}

void GamePage::GetCheckedCardsFromAColumn(int column, bool iseffect, bool islast) {
    auto show = [this](PokerCard* card) {
        card->isChecking = true;
        card->SetCurrentDepth(card->CurrentDepth() + LiftDepth);
        checkedCardsList.push_back(card);
    };
    // Into the hand, as a press would pick it up; a card still in flight lands first.
    auto pick = [this](PokerCard* card) {
        engine::Tweens::KillMoves(card->mTransform, true);
        card->mTransform->SetLocalScale(Config::CardCommonScale);
        card->SetIsSelecting(true);
        SelectedCardsList.push_back(card);
    };

    if (column == -2) {
        if (washedCardsList.empty()) {
            Pulse(btnResetBackCardsEff);
        } else {
            PokerCard* top = washedCardsList.back();
            show(top);
            top->SetScaleEffect(true);
        }
    } else if (column == -1) {
        if (!OpenCardsList.empty()) {
            PokerCard* top = OpenCardsList.back();
            show(top);
            pick(top);
            OpenCardsList.pop_back();
            RefreshOpenListCollider();
        }
    } else if (IsFoundationCode(column)) {
        auto& foundation = CollectionCardsTotalList[column - 7];
        if (!foundation.empty()) {
            show(foundation.back());
            MakeHintCopy(*foundation.back());
        }
    } else if (IsColumnCode(column)) {
        auto& pile = DealCardsTotalList[column];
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
    for (PokerCard* held : SelectedCardsList) {
        held->SetDragEnabled(true);
        held->SetDragIsEnable(true);
        if (held->mTransform->Parent() != selectTransform) held->SetParent(selectTransform);
    }
}

void GamePage::CheckEffectSetFalse() {
    if (maskForCheck) maskForCheck->SetActive(false);
    if (checkTransform) {
        std::vector<Node*> copies;
        for (int i = 0; i < checkTransform->ChildCount(); ++i) copies.push_back(checkTransform->GetChild(i));
        for (Node* copy : copies)
            if (copy && !copy->IsDestroying()) Node::Destroy(copy);
    }
    if (btnResetBackCardsEff && btnResetBackCardsEff->enabled()) {
        btnResetBackCardsEff->SetEnabled(false);
        if (btnResetBackCards) btnResetBackCards->SetLocalScale(kSlotScale);
    }
    for (ScaleEff* pulse : CardAreaEffs) {
        if (!pulse || !pulse->enabled()) continue;
        pulse->SetEnabled(false);
        pulse->node()->SetLocalScale(kSlotScale);
    }
    for (ScaleEff* pulse : CollectAreaEffs) {
        if (!pulse || !pulse->enabled()) continue;
        pulse->SetEnabled(false);
        pulse->node()->SetLocalScale(kFoundationSlotScale);
    }
    for (PokerCard* card : checkedCardsList) {
        card->isChecking = false;
        if (card->CurrentDepth() > LiftDepth) card->SetCurrentDepth(card->CurrentDepth() - LiftDepth);
        card->SetScaleEffect(false);
        card->mTransform->SetLocalScale(Config::CardCommonScale);
    }
    checkedCardsList.clear();
}
