// The rules of play: picking up, dropping, tapping targets, sending back, turning up.
//
// A press picks up; a release puts down. What a release does, by what came before:
//
//   | held cards | dragged | released on / tapped          | result                               |
//   |------------|---------|-------------------------------|--------------------------------------|
//   | none       | -       | anything                      | nothing                              |
//   | some       | no      | the pile they came from       | stay held, enlarged (a tap-select)   |
//   | some       | yes     | their own column              | fly back                             |
//   | some       | either  | another column (band)         | move if legal, else back             |
//   | some       | either  | a foundation (band or code)   | the top held card moves if legal     |
//   | some       | either  | above the table, no band      | back                                 |
//
// Cards sent back after a tap jump back; after a drag they fly back. A tap on another
// pile that cannot take the held cards selects that pile's cards instead.
#include <algorithm>
#include <cmath>

#include "card/object/PokerCard.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "screens/AlertPanel.h"
#include "screens/Pop.h"
#include "table/GamePage.h"

using engine::Node;
using engine::Vec3;

namespace {

bool IsColumn(int code) { return code >= 0 && code <= 6; }
bool IsFoundation(int code) { return code >= 7 && code <= 10; }

// Foundation drop bands: x in [122, 162] for foundation 0, then 70 apart.
bool InFoundationBand(int f, int x) { return x >= 122 + 70 * f && x <= 162 + 70 * f; }

void Unselect(PokerCard& card) {
    if (card.IsSelecting()) card.SetIsSelecting(false);
    card.DragOrNot = false;
}

void SetScaleXY(PokerCard& card, float s) {
    Vec3 scale = card.mTransform->LocalScale();
    scale.x = s;
    scale.y = s;
    card.mTransform->SetLocalScale(scale);
}

} // namespace

// --- pick up --------------------------------------------------------------------------------------

void GamePage::OnPlayerSelected(PokerCard* thispokercard) {
    if (!thispokercard || State() != GameState::Playing) return;
    CheckEffectSetFalse();
    if (SelectedCardsList.empty()) {
        RefreshSelected();
        return;
    }
    for (PokerCard* held : SelectedCardsList)
        if (held->mTransform->Parent() != selectTransform) held->SetParent(selectTransform);
    OnPlayerRelease(thispokercard->CardColumn, -99, true, true);
}

void GamePage::RefreshSelected() {
    // A card picked up in the middle of its flight lands first; otherwise the flight's
    // end would pull it out of the player's hand.
    auto pick = [this](PokerCard* card) {
        engine::Tweens::KillMoves(card->mTransform, true);
        card->SetIsSelecting(true);
        SelectedCardsList.push_back(card);
    };
    const int code = SelectedCardColumn;
    if (IsColumn(code)) {
        auto& column = DealCardsTotalList[code];
        auto firstUp = std::find_if(column.begin(), column.end(), [](PokerCard* c) { return !c->IsBack(); });
        for (auto it = firstUp; it != column.end(); ++it) pick(*it);
        column.erase(firstUp, column.end());
    } else if (IsFoundation(code) && !CollectionCardsTotalList[code - 7].empty()) {
        auto& foundation = CollectionCardsTotalList[code - 7];
        pick(foundation.back());
        foundation.pop_back();
        RefreshCollectionListsCollider(code);
    } else if (code == -1 && !OpenCardsList.empty()) {
        pick(OpenCardsList.back());
        OpenCardsList.pop_back();
        RefreshOpenListCollider();
    }
    for (PokerCard* held : SelectedCardsList) {
        held->SetDragEnabled(true);
        held->SetDragIsEnable(true);
        held->SetParent(selectTransform);
    }
    for (PokerCard* held : SelectedCardsList)
        if (held->mTransform->LocalScale().x != PickUpScale) SetScaleXY(*held, PickUpScale);
}

// --- put down -------------------------------------------------------------------------------------

void GamePage::OnPlayerRelease(PokerCard* thispokercard) {
    if (!thispokercard) return;
    OnPlayerRelease(thispokercard->CardColumn, -99, true, false);
}

void GamePage::OnPlayerRelease(int cardColumn, int toColumn, bool reselect, bool click) {
    if (SelectedCardsList.empty()) return;
    const int from = SelectedCardsList.front()->CardColumn;
    const bool dragged =
        std::any_of(SelectedCardsList.begin(), SelectedCardsList.end(), [](PokerCard* c) { return c->DragOrNot; });
    if (!dragged && cardColumn == from) {
        if (SelectedCardsList.front()->mTransform->LocalScale().x == PickUpScale) return;
        for (PokerCard* held : SelectedCardsList) SetScaleXY(*held, PickUpScale);
        return;
    }
    const bool quickSite = !dragged;
    for (PokerCard* held : SelectedCardsList) held->SetCurrentAndTarget(held->mTransform->LocalPosition());

    int x = 0;
    int y = 0;
    if (toColumn == -99) {
        const Vec3 p = SelectedCardTransform ? SelectedCardTransform->LocalPosition() : Vec3{};
        x = static_cast<int>(p.x);
        y = static_cast<int>(p.y);
        toColumn = static_cast<int>(p.x + 203) / 85;
    }
    bool moved = false;
    if (y <= TableLine && IsColumn(toColumn)) {
        if (toColumn == from) BackToTheOriginalColumn(false);
        else moved = CardsFromSelectedToPlayPool(toColumn, click, quickSite);
    } else {
        int f = -1;
        if (IsFoundation(toColumn)) {
            f = toColumn - 7;
        } else if (y > TableLine) {
            for (int band = 0; band < 4 && f < 0; ++band)
                if (InFoundationBand(band, x)) f = band;
        }
        if (f < 0) {
            BackToTheOriginalColumn(quickSite);
        } else {
            moved = CardsFromSelectedToCollections(7 + f);
            CheckIsWin();
        }
    }
    if (moved) PlaySound("putcard");

    for (PokerCard* held : SelectedCardsList) {
        if (held->IsSelecting()) Unselect(*held);
        if (IsFoundation(held->CardColumn)) held->SetISSelectedScale(CollectFaceScale);
    }
    SelectedCardsList.clear();

    if (cardColumn >= -1 && cardColumn <= 6 && reselect && from != toColumn && !dragged && !moved) {
        std::vector<PokerCard*>* pile = PileOf(cardColumn);
        if (pile && !pile->empty()) {
            PokerCard* top = pile->back();
            SetPressedCard(*top);
            OnPlayerSelected(top);
        }
    }
    if (moved && washedCardsList.empty()) CheckCanAutoCollect();
}

// --- taps on the table ------------------------------------------------------------------------------

void GamePage::OnBgClick(engine::Vec2 localPos) {
    const bool maskWasOn = IsHintMaskOn();
    CheckEffectSetFalse();
    if (SelectedCardsList.empty()) return;
    if (localPos.x < -210 || localPos.y > dealCardsPosition.y) return;
    const int c = static_cast<int>((localPos.x + 203.0f) / 85.0f);
    if (c > 6 || c == SelectedCardsList.front()->CardColumn) return;
    if (!maskWasOn || !DealCardsTotalList[c].empty() || SelectedCardsList.front()->CardNumber == 13) {
        OnPlayerRelease(-99, c, false, true);
        return;
    }
    BackToTheOriginalColumn(true);
    SelectedCardsList.clear();
}

void GamePage::OnCardAreaRelease(int index) {
    if (SelectedCardsList.empty() || !IsColumn(index) || !DealCardsTotalList[index].empty()) return;
    CheckEffectSetFalse();
    const bool handled = CardsFromSelectedToPlayPool(index, true, false);
    SelectedCardsList.clear();
    if (handled) PlaySound("putcard");
    if (washedCardsList.empty()) CheckCanAutoCollect();
}

void GamePage::OnCollectAreaRelease(int index) {
    if (SelectedCardsList.empty() || index < 0 || index > 3) return;
    CheckEffectSetFalse();
    OnPlayerRelease(-99, index + 7, false, true);
}

void GamePage::CancelSelectCardList(bool quick) {
    if (SelectedCardsList.empty()) return;
    BackToTheOriginalColumn(quick);
    SelectedCardsList.clear();
}

// --- the rules --------------------------------------------------------------------------------------

bool GamePage::CheckCardsSuit(const PokerCard& cardOne, const PokerCard& cardTwo) {
    const bool sameParity = (cardOne.CardNumber % 2) == (cardTwo.CardNumber % 2);
    const bool sameColor = cardOne.CardColor == cardTwo.CardColor;
    return sameParity ? sameColor : !sameColor;
}

namespace {
int MoveScore(int scoreMode, int from) {
    if (from == -1) return scoreMode == 2 ? 5 : 0;
    if (from >= 7 && from <= 10) return scoreMode == 2 ? -10 : scoreMode == 3 ? -5 : 0;
    return 0;
}
} // namespace

bool GamePage::CardsFromSelectedToPlayPool(int index, bool click, bool quickBackSite) {
    if (!IsColumn(index) || SelectedCardsList.empty()) return false;
    GameData& gd = GameData::Instance();
    PokerCard* first = SelectedCardsList.front();
    const int from = first->CardColumn;
    auto& column = DealCardsTotalList[index];
    auto sourceTopIsBack = [&] {
        const auto* source = PileOf(from);
        return IsColumn(from) && source && !source->empty() && source->back()->IsBack();
    };

    if (!column.empty()) {
        PokerCard* top = column.back();
        if (!CheckCardsSuit(*top, *first)) {
            BackToTheOriginalColumn(quickBackSite);
            return false;
        }
        int a = -1;
        for (int i = static_cast<int>(SelectedCardsList.size()) - 1; i >= 0 && a < 0; --i)
            if (SelectedCardsList[i]->CardNumber == top->CardNumber - 1) a = i;
        if (a < 0) {
            BackToTheOriginalColumn(quickBackSite);
            return false;
        }
        const Vec3 topPlace = top->TargetPosition();
        int n = 0;
        for (size_t i = a; i < SelectedCardsList.size(); ++i) {
            PokerCard* card = SelectedCardsList[i];
            ++n;
            Unselect(*card);
            const Vec3 target{topPlace.x, topPlace.y - FaceUpSpacing * static_cast<float>(n), 0};
            card->CardColumn = index;
            const int depth = top->CurrentDepth() + 5 * n;
            if (click) {
                card->SetCurrentDepth(depth + LiftDepth);
                card->MoveTo(target, depth, MoveTime, 0, true);
            } else {
                card->SetCurrentAndTarget(target);
                card->SetCurrentDepth(depth);
                card->SetParent(DealAreaTransforms[index]);
            }
            card->CardIndex = top->CardIndex + n;
            column.push_back(card);
        }
        StepAction step;
        step.From = from;
        step.To = index;
        step.CardCount = n;
        step.PreCardIsBack = a == 0 && sourceTopIsBack();
        ScoreChange(MoveScore(gd.scoreMode, from));
        RecordStep(step);
        SelectedCardsList.erase(SelectedCardsList.begin() + a, SelectedCardsList.end());
        if (!SelectedCardsList.empty()) BackToTheOriginalColumn(quickBackSite);
        else CheckLastCard();
        return true;
    }

    if (first->CardNumber != 13) {
        BackToTheOriginalColumn(false);
        CommonSetting& settings = CommonSetting::Instance();
        // One alert at a time: a second would clash with the first on the back key, and
        // a refusal while the message is still up needs no second telling.
        if (settings.KingAlert > 0 && index != from && !AlertPanel::Instance) {
            --settings.KingAlert;
            Pop::CreatePanel("AlertPanel");
            if (AlertPanel::Instance) AlertPanel::Instance->Show(KingOnlyText);
            RequestedDialogs.push_back("AlertPanel");
        }
        return true;
    }

    const Vec3 base = ColumnBase(index);
    if (index == from) {
        // The King's own column, emptied by picking it up: put back, nothing recorded.
        int n = 0;
        for (PokerCard* card : SelectedCardsList) {
            Unselect(*card);
            card->SetCurrentAndTarget(base - Vec3{0, FaceUpSpacing * static_cast<float>(n), 0});
            card->SetCurrentDepth(5 * (n + 1));
            card->CardColumn = index;
            card->CardIndex = n;
            card->SetParent(DealAreaTransforms[index]);
            column.push_back(card);
            ++n;
        }
        return true;
    }

    StepAction step;
    step.From = from;
    step.To = index;
    step.CardCount = static_cast<int>(SelectedCardsList.size());
    step.PreCardIsBack = sourceTopIsBack();
    int n = 0;
    for (PokerCard* card : SelectedCardsList) {
        Unselect(*card);
        card->CardColumn = index;
        const Vec3 target = base - Vec3{0, FaceUpSpacing * static_cast<float>(n), 0};
        const int depth = 5 * (n + 1);
        if (click) {
            card->SetCurrentDepth(505 + 5 * n);
            card->MoveTo(target, depth, MoveTime, 0, true);
        } else {
            card->SetCurrentAndTarget(target);
            card->SetCurrentDepth(depth);
            card->SetParent(DealAreaTransforms[index]);
        }
        card->CardIndex = n;
        column.push_back(card);
        ++n;
    }
    RecordStep(step);
    ScoreChange(MoveScore(gd.scoreMode, from));
    CheckLastCard();
    return true;
}

bool GamePage::CardsFromSelectedToCollections(int toColumn) {
    if (!IsFoundation(toColumn) || SelectedCardsList.empty()) return false;
    GameData& gd = GameData::Instance();
    PokerCard* card = SelectedCardsList.back();
    if (card->CardColumn == toColumn) {
        BackToTheOriginalColumn(false);
        return false;
    }
    auto& foundation = CollectionCardsTotalList[toColumn - 7];
    const bool fits = foundation.empty()
                          ? card->CardNumber == 1
                          : foundation.back()->CardSuit == card->CardSuit &&
                                foundation.back()->CardNumber == card->CardNumber - 1;
    const int from = card->CardColumn;
    if (fits) {
        Unselect(*card);
        card->CardColumn = toColumn;
        card->SetCurrentDepth(LiftDepth);
        card->SetISSelectedScale(CollectFaceScale);
        const int depth = foundation.empty() ? 5 : foundation.back()->CurrentDepth() + 5;
        card->MoveTo(EndPositionGet(toColumn - 7), depth, MoveTime, 0, true);
        foundation.push_back(card);
        SelectedCardsList.pop_back();
    }
    if (!SelectedCardsList.empty()) BackToTheOriginalColumn(false);
    if (!fits) return false;

    StepAction step;
    step.From = from;
    step.To = toColumn;
    step.CardCount = 1;
    const auto* source = PileOf(from);
    step.PreCardIsBack = IsColumn(from) && source && !source->empty() && source->back()->IsBack();
    RecordStep(step);
    // An Ace carried from one foundation to another has earned its points already:
    // moving it back and forth must not farm them.
    if (!IsFoundation(from)) ScoreChange(gd.scoreMode == 2 ? 10 : gd.scoreMode == 3 ? 5 : 0);
    RefreshCollectionListsCollider(toColumn);
    CheckLastCard();
    return true;
}

void GamePage::BackToTheOriginalColumn(bool quickSite) {
    if (SelectedCardsList.empty()) return;
    const int code = SelectedCardsList.front()->CardColumn;
    const float y = OpenCardLocalPositionY;

    if (code == -1) {
        PokerCard* card = SelectedCardsList.front();
        Unselect(*card);
        float x = initialCardsPosition.x;
        if (GameData::Instance().cardMode == 3 && !OpenCardsList.empty()) {
            const float topX = OpenCardsList.back()->TargetPosition().x;
            if (std::fabs(topX - initialCardsPosition.x) > 0.5f) x = topX + 24;
        }
        const Vec3 place{x, y, 0};
        const int depth = 5 * static_cast<int>(OpenCardsList.size()) + 5;
        if (quickSite) {
            card->SetCurrentAndTarget(place);
            card->SetCurrentDepth(depth);
        } else {
            card->SetCurrentDepth(LiftDepth);
            card->MoveTo(place, depth, MoveTime, 0, false);
        }
        card->SetParent(openTransform);
        OpenCardsList.push_back(card);
        RefreshOpenListCollider();
        return;
    }

    if (IsFoundation(code)) {
        PokerCard* card = SelectedCardsList.front();
        auto& foundation = CollectionCardsTotalList[code - 7];
        Unselect(*card);
        card->SetISSelectedScale(CollectFaceScale);
        const Vec3 place = EndPositionGet(code - 7);
        const int depth = 5 * static_cast<int>(foundation.size()) + 5;
        if (quickSite) {
            card->SetCurrentAndTarget(place);
            card->SetCurrentDepth(depth);
        } else {
            card->SetCurrentDepth(LiftDepth);
            card->MoveTo(place, depth, MoveTime, 0, false);
        }
        card->SetParent(CollecTransforms[code - 7]);
        foundation.push_back(card);
        RefreshCollectionListsCollider(code);
        return;
    }

    if (!IsColumn(code)) {
        engine::Log::Warning("GamePage: held cards from pile " + std::to_string(code) + " have no place to go back to");
        return;
    }
    auto& column = DealCardsTotalList[code];
    Vec3 start = ColumnBase(code);
    int indexBase = 0;
    int depthBase = 0;
    if (!column.empty()) {
        PokerCard* top = column.back();
        start = top->TargetPosition() - Vec3{0, top->IsBack() ? FaceDownSpacing : FaceUpSpacing, 0};
        indexBase = top->CardIndex + 1;
        depthBase = top->CurrentDepth();
    }
    int n = 0;
    for (PokerCard* card : SelectedCardsList) {
        Unselect(*card);
        const Vec3 place = start - Vec3{0, FaceUpSpacing * static_cast<float>(n), 0};
        const int depth = depthBase + 5 * n + 5;
        card->CardIndex = indexBase + n;
        if (quickSite) {
            card->SetCurrentAndTarget(place);
            card->SetCurrentDepth(depth);
            card->SetParent(DealAreaTransforms[code]);
        } else {
            card->SetCurrentDepth(505 + 5 * n);
            card->MoveTo(place, depth, MoveTime, 0, true);
        }
        column.push_back(card);
        ++n;
    }
}

void GamePage::CheckLastCard() {
    const int up = GameData::Instance().scoreMode == 2 ? 5 : 0;
    for (auto& column : DealCardsTotalList) {
        if (column.empty() || !column.back()->IsBack()) continue;
        PokerCard* top = column.back();
        // A check that comes while the card's flip is still running would turn and
        // score it a second time.
        if (top->IsTurning()) continue;
        top->BackToOpen(0.1f, 0.05f);
        ScoreChange(up);
    }
}

Vec3 GamePage::EndPositionGet(int collectIndex) const {
    if (collectIndex < 0 || collectIndex > 3) return {};
    if (collectIndex < static_cast<int>(CollectPositions.size()) && CollectPositions[collectIndex])
        return CollectPositions[collectIndex]->LocalPosition();
    return {70.0f * static_cast<float>(collectIndex + 7) - 348.0f, 179.0f, 0};
}

void GamePage::RefreshCollectionListsCollider(int column) {
    if (!IsFoundation(column)) return;
    auto& foundation = CollectionCardsTotalList[column - 7];
    for (size_t i = 0; i < foundation.size(); ++i) foundation[i]->SetFaceButtonEnabled(i + 1 == foundation.size());
}
