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
#include <span>

#include "card/object/PokerCard.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "screens/AlertPanel.h"
#include "screens/Pop.h"
#include "table/ColumnFan.h"
#include "table/GamePage.h"
#include "table/model/Rules.h"
#include "table/model/Scoring.h"

using engine::Node;
using engine::Vec3;

namespace {

using table::IsColumnCode;
using table::IsFoundationCode;
using table::Pile;

// Foundation drop bands: x in [122, 162] for foundation 0, then 70 apart.
bool InFoundationBand(int f, int x) { return x >= 122 + 70 * f && x <= 162 + 70 * f; }

// Clears the two marks a held card carries. OnPlayerRelease reads DragOrNot to tell a drag from a
// tap, so this must run after that test and not before it.
void Unselect(PokerCard& card) {
    if (card.IsSelecting()) card.SetIsSelecting(false);
    card.DragOrNot = false;
}

// Depth scale is left as it is; x and y are set together so the card keeps its shape.
void SetScaleXY(PokerCard& card, float s) {
    Vec3 scale = card.mTransform->LocalScale();
    scale.x = s;
    scale.y = s;
    card.mTransform->SetLocalScale(scale);
}

} // namespace

// --- pick up --------------------------------------------------------------------------------------

void GamePage::OnPlayerSelected(PokerCard* thispokercard) {
    // With an empty hand this is a pick-up, and the pile comes from SelectedCardColumn, not from
    // the card passed in. With cards already held, the same press counts as a tap on the pressed
    // card's pile and goes through the release path.
    if (!thispokercard || State() != GameState::Playing) return;
    CheckEffectSetFalse();
    if (SelectedCardsList.empty()) {
        RefreshSelected();
        return;
    }
    // Local positions are read during the release, so the held cards must share one parent before
    // it starts.
    for (PokerCard* held : SelectedCardsList)
        if (held->mTransform->Parent() != selectTransform) held->SetParent(selectTransform);
    // The code -99 asks the release to work out its target from a position. The two flags let a
    // refused tap select the pressed pile and make accepted cards fly.
    OnPlayerRelease(thispokercard->CardColumn, -99, true, true);
}

// Fills the hand from the end of a pile, in pile order: the front of SelectedCardsList is the
// lowest held card and the back is the top one. The cards leave the shown pile but keep their
// CardColumn, which is how a later release knows their source. No step is recorded here.
void GamePage::RefreshSelected() {
    // A card picked up in the middle of its flight lands first; otherwise the flight's
    // end would pull it out of the player's hand.
    auto pick = [this](PokerCard* card) {
        engine::Tweens::KillMoves(card->mTransform, true);
        card->SetIsSelecting(true);
        SelectedCardsList.push_back(card);
    };
    // A code that names no pile leaves cards null, and the hand then stays empty.
    const auto pile = Pile::FromCode(SelectedCardColumn);
    std::vector<PokerCard*>* cards = pile ? PileOf(SelectedCardColumn) : nullptr;
    if (cards) {
        // What the press picks up is the model's.
        const std::span<const table::Card> values = RestingCards(SelectedCardColumn);
        if (values.size() != cards->size())
            engine::Log::Warning("GamePage: pile " + std::to_string(SelectedCardColumn) + " shows " +
                                 std::to_string(cards->size()) + " cards where the model holds " +
                                 std::to_string(values.size()));
        // The count is capped by the cards shown, so the unsigned subtraction below cannot wrap.
        // If the rules allow 3 and the pile shows 2, n is 2 and the loop starts at index 0.
        const size_t n = std::min(table::PickUpCount(*pile, values), cards->size());
        for (size_t i = cards->size() - n; i < cards->size(); ++i) pick((*cards)[i]);
        cards->resize(cards->size() - n);
        // A foundation or waste has a new top card once one is lifted, so its colliders are set
        // again after the list is shortened.
        if (n > 0 && pile->IsFoundation()) RefreshCollectionListsCollider(SelectedCardColumn);
        else if (n > 0 && pile->IsWaste()) RefreshOpenListCollider();
    }
    for (PokerCard* held : SelectedCardsList) {
        held->SetDragEnabled(true);
        held->SetDragIsEnable(true);
        held->SetParent(selectTransform);
    }
    // PickUpScale also marks a hand as enlarged: OnPlayerRelease compares against exactly this
    // value when a tap leaves the cards held.
    for (PokerCard* held : SelectedCardsList)
        if (held->mTransform->LocalScale().x != PickUpScale) SetScaleXY(*held, PickUpScale);
}

// --- put down -------------------------------------------------------------------------------------

void GamePage::OnPlayerRelease(PokerCard* thispokercard) {
    // Release on a card itself. Passing the card's own column lets an undragged release on the
    // source keep the hand selected, and click is false so an accepted move places its cards at
    // once.
    if (!thispokercard) return;
    OnPlayerRelease(thispokercard->CardColumn, -99, true, false);
}

// Common path for releases and taps. cardColumn is the pile of the card touched, or -99 for none;
// toColumn is the target, or -99 to derive it from the held position. The hand is emptied before
// this returns, except when a tap leaves it selected or selects another pile.
void GamePage::OnPlayerRelease(int cardColumn, int toColumn, bool reselect, bool click) {
    if (SelectedCardsList.empty()) return;
    const int from = SelectedCardsList.front()->CardColumn;
    const bool dragged =
        std::any_of(SelectedCardsList.begin(), SelectedCardsList.end(), [](PokerCard* c) { return c->DragOrNot; });
    // This return comes before any move, so the hand stays filled and the next press finds cards
    // held and acts as a tap on a target.
    if (!dragged && cardColumn == from) {
        if (SelectedCardsList.front()->mTransform->LocalScale().x == PickUpScale) return;
        for (PokerCard* held : SelectedCardsList) SetScaleXY(*held, PickUpScale);
        return;
    }
    const bool quickSite = !dragged;
    for (PokerCard* held : SelectedCardsList) held->SetCurrentAndTarget(held->mTransform->LocalPosition());

    int x = 0;
    int y = 0;
    // Without a given target, the position decides. The cast comes before the division, so both
    // steps drop fractions: x = -119 gives 84 / 85 = 0, x = -118 gives 85 / 85 = 1, and x = 307
    // gives 510 / 85 = 6.
    if (toColumn == -99) {
        const Vec3 p = SelectedCardTransform ? SelectedCardTransform->LocalPosition() : Vec3{};
        x = static_cast<int>(p.x);
        y = static_cast<int>(p.y);
        toColumn = static_cast<int>(p.x + 203) / 85;
    }
    bool moved = false;
    if (y <= TableLine && IsColumnCode(toColumn)) {
        if (toColumn == from) BackToTheOriginalColumn(false);
        else moved = CardsFromSelectedToPlayPool(toColumn, click, quickSite);
    } else {
        // A foundation code names its foundation directly. Otherwise the bands decide: x = 200
        // above the table line misses band 0 (122 to 162), falls in band 1 (192 to 232), and the
        // drop goes to code 8.
        int f = -1;
        if (IsFoundationCode(toColumn)) {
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

    // The move and send-back methods can leave placed cards in SelectedCardsList. This pass clears
    // their marks and gives those on a foundation their scale before the list is emptied.
    for (PokerCard* held : SelectedCardsList) {
        if (held->IsSelecting()) Unselect(*held);
        if (IsFoundationCode(held->CardColumn)) held->SetISSelectedScale(CollectFaceScale);
    }
    SelectedCardsList.clear();

    // Clearing the hand first matters: OnPlayerSelected then takes its pick-up branch instead of
    // starting another release. For example, cards from column 2 refused by a tap on column 4 go
    // back, and column 4 is picked up. Only the waste (-1) and the columns (0 to 6) can be
    // selected this way.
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
    // Read before CheckEffectSetFalse, because the choice below depends on whether the mask was on
    // at the moment of the tap.
    const bool maskWasOn = IsHintMaskOn();
    CheckEffectSetFalse();
    if (SelectedCardsList.empty()) return;
    // The left limit also keeps the index from going negative: at x = -210, -7 / 85 truncates to
    // 0. On the right, c above 6 is turned away before it can index a column.
    if (localPos.x < -210 || localPos.y > dealCardsPosition.y) return;
    const int c = static_cast<int>((localPos.x + 203.0f) / 85.0f);
    if (c > 6 || c == SelectedCardsList.front()->CardColumn) return;
    // With a masked hint on, a tap on an empty column that could not take the held cards
    // ends the hint quietly instead of raising the King-only alert.
    if (!maskWasOn || !DealCardsTotalList[c].empty() || (!HeldCards().empty() && table::FitsOnColumn(HeldCards().front(), nullptr))) {
        // A background tap has no card under it, so cardColumn is -99 and nothing is selected if
        // the move is refused.
        OnPlayerRelease(-99, c, false, true);
        return;
    }
    BackToTheOriginalColumn(true);
    // BackToTheOriginalColumn does not empty the hand. Without this the cards would be on their
    // pile and held at once.
    SelectedCardsList.clear();
}

// Handles empty columns only and goes straight to the column move, without position tests or
// selecting another pile. Accepted cards fly to the column, and refused ones fly back.
void GamePage::OnCardAreaRelease(int index) {
    if (SelectedCardsList.empty() || !IsColumnCode(index) || !DealCardsTotalList[index].empty()) return;
    CheckEffectSetFalse();
    const bool handled = CardsFromSelectedToPlayPool(index, true, false);
    SelectedCardsList.clear();
    if (handled) PlaySound("putcard");
    if (washedCardsList.empty()) CheckCanAutoCollect();
}

void GamePage::OnCollectAreaRelease(int index) {
    if (SelectedCardsList.empty() || index < 0 || index > 3) return;
    CheckEffectSetFalse();
    // Area indexes 0 to 3 become foundation codes 7 to 10.
    OnPlayerRelease(-99, index + 7, false, true);
}

// Lets a caller drop the hand before other work, as Redo does. It changes nothing when no card is
// held.
void GamePage::CancelSelectCardList(bool quick) {
    if (SelectedCardsList.empty()) return;
    BackToTheOriginalColumn(quick);
    SelectedCardsList.clear();
}

// --- the rules --------------------------------------------------------------------------------------

bool GamePage::CheckCardsSuit(const PokerCard& cardOne, const PokerCard& cardTwo) {
    return table::CheckCardsSuit(CardOf(cardOne), CardOf(cardTwo));
}

// Asks the rules first, then moves the shown cards, then records the step. True means the drop was
// dealt with, which includes a non-King sent back from an empty column; false tells the caller it
// was refused and another pile may be selected. The caller must clear what remains in the hand.
bool GamePage::CardsFromSelectedToPlayPool(int index, bool click, bool quickBackSite) {
    if (!IsColumnCode(index) || SelectedCardsList.empty()) return false;
    PokerCard* first = SelectedCardsList.front();
    const int from = first->CardColumn;
    const auto source = Pile::FromCode(from);
    if (!source) return false;
    auto& column = DealCardsTotalList[index];
    // Asked before a card moves: the model still holds the hand on its source.
    const table::Card* under = RestingTop(from);
    // Remembers whether lifting the whole hand uncovers a face-down column card. The answer goes
    // into the step as PreCardIsBack.
    const bool underIsBack = IsColumnCode(from) && under && !under->faceUp;
    auto sourceTopIsBack = [&] { return underIsBack; };
    const std::span<const table::Card> held = HeldCards();
    const table::ColumnDrop drop = table::DropOnColumn(held, *source, index, RestingTop(index));
    const int points = table::MovePoints(Scoring(), *source, Pile::Column(index));

    switch (drop.kind) {
    case table::ColumnDrop::Kind::Refused:
        BackToTheOriginalColumn(quickBackSite);
        return false;
    case table::ColumnDrop::Kind::NotAKing: {
        BackToTheOriginalColumn(false);
        // KingAlert is a remaining count: each alert uses one, and at zero the cards go back
        // without a message.
        CommonSetting& settings = CommonSetting::Instance();
        // One alert at a time: a second would clash with the first on the back key, and
        // a refusal while the message is still up needs no second telling.
        if (settings.KingAlert > 0 && index != from && !AlertPanel::Instance) {
            --settings.KingAlert;
            Pop::CreatePanel("AlertPanel");
            if (AlertPanel::Instance) AlertPanel::Instance->Show(KingOnlyText);
            RequestedDialogs.push_back("AlertPanel");
        }
        // Counts as handled, so OnPlayerRelease does not go on to select the tapped pile.
        return true;
    }
    case table::ColumnDrop::Kind::KingBack: {
        // The King's own column, emptied by picking it up: put back, nothing recorded.
        const Vec3 base = ColumnBase(index);
        // No extra cards are passed to FanOf, since the held cards still belong to this column in
        // the model.
        const float fan = FanOf(index).faceUp;
        int n = 0;
        for (PokerCard* card : SelectedCardsList) {
            Unselect(*card);
            card->SetCurrentAndTarget(base - Vec3{0, fan * static_cast<float>(n), 0});
            card->SetCurrentDepth(5 * (n + 1));
            card->CardColumn = index;
            card->CardIndex = n;
            card->SetParent(DealAreaTransforms[index]);
            column.push_back(card);
            ++n;
        }
        return true;
    }
    case table::ColumnDrop::Kind::Moves: break;
    }

    // The first held card that moves; those before it return to the source. With three held and a
    // = 1, the last two move and one goes back.
    const size_t a = drop.first;
    if (!column.empty()) {
        PokerCard* topCard = column.back();
        // The column as it will be shown with the run on it (a long one draws closer).
        const ColumnFan fan = FanOf(index, static_cast<int>(SelectedCardsList.size() - a));
        // The top card's place is worked out with the new fan rather than read from the card,
        // because adding the run can change the spacing. Each moved card then lies one face-up
        // step lower.
        const Vec3 topPlace = FanPlace(index, column.size() - 1, fan);
        int n = 0;
        for (size_t i = a; i < SelectedCardsList.size(); ++i) {
            PokerCard* card = SelectedCardsList[i];
            ++n;
            Unselect(*card);
            const Vec3 target{topPlace.x, topPlace.y - fan.faceUp * static_cast<float>(n), 0};
            card->CardColumn = index;
            // Resting depths go up by 5 from the old top: on a top at depth 30, two cards rest at
            // 35 and 40. A flying card gets LiftDepth added until it lands.
            const int depth = topCard->CurrentDepth() + 5 * n;
            if (click) {
                card->SetCurrentDepth(depth + LiftDepth);
                card->MoveTo(target, depth, MoveTime, 0, true);
            } else {
                card->SetCurrentAndTarget(target);
                card->SetCurrentDepth(depth);
                card->SetParent(DealAreaTransforms[index]);
            }
            card->CardIndex = topCard->CardIndex + n;
            column.push_back(card);
        }
        StepAction step;
        step.From = from;
        step.To = index;
        step.CardCount = n;
        // When part of the run stays behind, the card left on top of the source is one of the held
        // cards, so nothing face-down is uncovered.
        step.PreCardIsBack = a == 0 && sourceTopIsBack();
        ScoreChange(points);
        RecordStep(step);
        // The moved cards must leave the hand before the rest is sent back, or they would be added
        // to the source pile too.
        SelectedCardsList.erase(SelectedCardsList.begin() + static_cast<std::ptrdiff_t>(a), SelectedCardsList.end());
        if (!SelectedCardsList.empty()) BackToTheOriginalColumn(quickBackSite);
        else CheckLastCard();
        return true;
    }

    // A King run onto an empty column from another pile.
    const Vec3 base = ColumnBase(index);
    // Here the whole hand moves, so CardCount is its full size. A run of three gets CardIndex 0,
    // 1, 2 and resting depths 5, 10, 15.
    StepAction step;
    step.From = from;
    step.To = index;
    step.CardCount = static_cast<int>(SelectedCardsList.size());
    step.PreCardIsBack = sourceTopIsBack();
    const float fan = FanOf(index, static_cast<int>(SelectedCardsList.size())).faceUp;
    int n = 0;
    for (PokerCard* card : SelectedCardsList) {
        Unselect(*card);
        card->CardColumn = index;
        const Vec3 target = base - Vec3{0, fan * static_cast<float>(n), 0};
        const int depth = 5 * (n + 1);
        if (click) {
            // Flying depths start at 505 and keep the same steps of 5, so the run stays in order
            // among itself while it moves.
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
    ScoreChange(points);
    CheckLastCard();
    return true;
}

// Moves only the top held card and sends the others back, whether or not it fits. Returns true
// only when the card was placed and its step recorded.
bool GamePage::CardsFromSelectedToCollections(int toColumn) {
    if (!IsFoundationCode(toColumn) || SelectedCardsList.empty()) return false;
    PokerCard* card = SelectedCardsList.back();
    const auto source = Pile::FromCode(card->CardColumn);
    // Reading the target pile is allowed here because the foundation code was checked above. A
    // card released on its own foundation goes back without a step.
    if (!source || *source == *Pile::FromCode(toColumn)) {
        BackToTheOriginalColumn(false);
        return false;
    }
    const Pile target = *Pile::FromCode(toColumn);
    auto& foundation = CollectionCardsTotalList[target.index];
    const int from = card->CardColumn;
    // Asked of the model before a card moves: the hand's top card, and the card under it.
    const std::span<const table::Card> held = HeldCards();
    // The rules take the last held value, and an empty span has none, so this must come first.
    if (held.empty()) {
        BackToTheOriginalColumn(false);
        return false;
    }
    const auto& sourceCards = Model().Cards(*source);
    // Only one card leaves, so the card beneath it is the second from the end of the full source,
    // which may itself be held. With a face-down card, a 6 and a 5, moving the 5 uncovers the 6
    // and gives false.
    const bool underIsBack = IsColumnCode(from) && sourceCards.size() >= 2 && !sourceCards[sourceCards.size() - 2].faceUp;
    const bool fits = table::DropOnFoundation(held.back(), *source, target.index, RestingTop(toColumn));
    if (fits) {
        Unselect(*card);
        card->CardColumn = toColumn;
        card->SetCurrentDepth(LiftDepth);
        card->SetISSelectedScale(CollectFaceScale);
        // Read before the card is added, while back() is still the old top: the first card rests
        // at 5 and each later one 5 above the card below.
        const int depth = foundation.empty() ? 5 : foundation.back()->CurrentDepth() + 5;
        card->MoveTo(EndPositionGet(target.index), depth, MoveTime, 0, true);
        foundation.push_back(card);
        // Taken out of the hand here so the send-back below covers only the cards that stay.
        SelectedCardsList.pop_back();
    }
    if (!SelectedCardsList.empty()) BackToTheOriginalColumn(false);
    if (!fits) return false;

    StepAction step;
    step.From = from;
    step.To = toColumn;
    step.CardCount = 1;
    step.PreCardIsBack = underIsBack;
    RecordStep(step);
    ScoreChange(table::MovePoints(Scoring(), *source, target));
    RefreshCollectionListsCollider(toColumn);
    CheckLastCard();
    return true;
}

// Puts the hand back on the shown pile named by its front card. The model is not touched and no
// step is recorded, as the model kept the cards there all along. SelectedCardsList stays filled,
// so each caller has to clear it afterwards.
void GamePage::BackToTheOriginalColumn(bool quickSite) {
    if (SelectedCardsList.empty()) return;
    const int code = SelectedCardsList.front()->CardColumn;
    const float y = OpenCardLocalPositionY;

    if (code == -1) {
        // Only the front card is put back in this branch, so it relies on a waste hand being a
        // single card.
        PokerCard* card = SelectedCardsList.front();
        Unselect(*card);
        float x = initialCardsPosition.x;
        // In draw-three, the card goes 24 right of the top waste card, unless that card is within
        // half a unit of the first place. A top 24 from the start puts it at 48. The target
        // position is used because the top may still be flying.
        if (Draw() == table::DrawMode::Three && !OpenCardsList.empty()) {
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

    if (IsFoundationCode(code)) {
        PokerCard* card = SelectedCardsList.front();
        auto& foundation = CollectionCardsTotalList[code - 7];
        Unselect(*card);
        card->SetISSelectedScale(CollectFaceScale);
        const Vec3 place = EndPositionGet(code - 7);
        // Counted before the card is added: on three resting cards it gets 5 * 3 + 5 = 20.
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

    if (!IsColumnCode(code)) {
        engine::Log::Warning("GamePage: held cards from pile " + std::to_string(code) + " have no place to go back to");
        return;
    }
    auto& column = DealCardsTotalList[code];
    int indexBase = 0;
    int depthBase = 0;
    // Numbering continues from the card left on top. With CardIndex 3 and depth 20 there, two
    // returning cards get indexes 4 and 5 and depths 25 and 30. An empty column starts at index 0
    // and depth 5.
    if (!column.empty()) {
        PokerCard* top = column.back();
        indexBase = top->CardIndex + 1;
        depthBase = top->CurrentDepth();
    }
    // The held cards still count on this column, so its step is the one it had.
    const ColumnFan fan = FanOf(code);
    int n = 0;
    for (PokerCard* card : SelectedCardsList) {
        Unselect(*card);
        // column.size() grows with each card added below, so each pass gets the next place in the
        // fan.
        const Vec3 place = FanPlace(code, column.size(), fan);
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

// Looks at all the columns rather than just the last source, turns up each face-down top card and
// scores it. Empty columns and tops already face up are passed over.
void GamePage::CheckLastCard() {
    const int up = table::ScoresFor(Scoring()).turnUp;
    for (auto& column : DealCardsTotalList) {
        if (column.empty() || !column.back()->IsBack()) continue;
        PokerCard* top = column.back();
        // A check that comes while the card's flip is still running would turn and
        // score it a second time.
        if (top->IsTurning()) continue;
        top->BackToOpen(0.1f, 0.05f);
        ScoreChange(up);
    }
    // The step that uncovered a card turned it up in the model already.
    model_.TurnUpColumns();
}

Vec3 GamePage::EndPositionGet(int collectIndex) const {
    // An index outside 0 to 3 yields a default position instead of reading past the list.
    if (collectIndex < 0 || collectIndex > 3) return {};
    if (collectIndex < static_cast<int>(CollectPositions.size()) && CollectPositions[collectIndex])
        return CollectPositions[collectIndex]->LocalPosition();
    // Used when no node marks the place: indexes 0 to 3 give x = 142, 212, 282 and 352, the
    // middles of the drop bands.
    return {70.0f * static_cast<float>(collectIndex + 7) - 348.0f, 179.0f, 0};
}

void GamePage::RefreshCollectionListsCollider(int column) {
    if (!IsFoundationCode(column)) return;
    auto& foundation = CollectionCardsTotalList[column - 7];
    // Only the top card keeps its face button enabled. Comparing i + 1 with the size avoids
    // subtracting from an unsigned zero, and an empty foundation runs no pass.
    for (size_t i = 0; i < foundation.size(); ++i) foundation[i]->SetFaceButtonEnabled(i + 1 == foundation.size());
}
