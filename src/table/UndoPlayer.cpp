// Undo: the button with its cool-down, and taking each kind of record back.
//
// The piles change at once; the cards fly back over 0.1 s (0.1 s later when a card has
// to be turned face down first). Every accepted press counts as a move.
#include "table/UndoPlayer.h"

#include "card/object/PokerCard.h"
#include "data/GameData.h"
#include "diagnostics/Debugger.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "journal/StepAction.h"
#include "table/ColumnFan.h"
#include "table/GamePage.h"
#include "table/StockWasteView.h"
#include "table/model/Scoring.h"

using engine::Node;
using engine::Vec3;

namespace {

// Seconds put into popStepTime by an accepted press; further presses undo nothing while it is
// above zero.
constexpr float kCoolDown = 0.15f;
// Covers the longer undo: 0.1 s for the card turning down, then 0.1 s for the flight that waits
// for it.
constexpr float kCoolDownAfterTurn = 0.2f;
constexpr float kTurnTime = 0.1f;

using table::IsColumnCode;
using table::IsFoundationCode;
using table::Pile;

// Looked up on each call, so it follows the scoring mode in force. The undo functions pass these
// values negated to ScoreChange.
const table::ScoreTable& Points() { return table::ScoresFor(GamePage::Scoring()); }

// A card still flying or turning from an earlier step ends that first, so the step back
// starts from where the card rests and no late landing undoes it.
void Settle(PokerCard* card) {
    if (card && card->mTransform) engine::Tweens::Complete(card->mTransform);
}

// Changes x only, which makes the face look as if it turns about its upright axis.
void SetWidth(Node* n, float width) {
    Vec3 s = n->LocalScale();
    s.x = width;
    n->SetLocalScale(s);
}

// Face down for the rules at once, while the face still narrows away over `time`. A
// card that became face down only at the end of its turn would, for that time, be a
// face-up card under the run coming back onto it, and a move in between would leave it
// face down on top of its column.
void TurnDownNow(PokerCard& card, float time) {
    Settle(&card);
    card.SetIsBack(true);
    card.SetBackButtonEnabled(false);
    Node* face = card.Content;
    // With a time of 0 the card is simply face down now, with no animation.
    if (!face || !card.mTransform || time <= 0) return;
    // The front has to be visible while it narrows; the end of the tween hides it. The tween runs
    // on mTransform, so a later Settle on this card finishes it.
    card.SetActiveFront(true);
    engine::Tweens::Float(card.mTransform, 1, 0, time, [face](float v) { SetWidth(face, v); })
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .OnComplete([c = &card, face] {
            // The width returns to 1 so the face is whole the next time it shows. The front is
            // hidden only if the card is still face down, since it may have been turned up again
            // meanwhile.
            SetWidth(face, 1);
            if (c->IsBack()) c->SetActiveFront(false);
        });
}

void DevLog(const char* prefix, int score) {
    QuennUtilities::Debugger::Debug("{0}{1}", prefix, score);
}

// --- one function per kind of record ----------------------------------------------------------

bool UndoDraw(const StepAction& step, GamePage& page) {
    // Takes cards off the waste's top one by one, so the order reverses: with A, B, C on top of
    // the waste (C uppermost), the stock receives C, B, A and A is its top again.
    auto& waste = page.OpenCardsList;
    auto& stock = page.washedCardsList;
    const bool drawThree = GamePage::Draw() == table::DrawMode::Three;
    // The record's own count is used in draw-three, because a draw near the end of the stock can
    // bring fewer than three cards.
    const int count = drawThree ? step.CardCount : 1;
    for (int i = 0; i < count && !waste.empty(); ++i) {
        PokerCard* card = waste.back();
        Settle(card);
        // Size before the card joins: with 20 cards in the stock it lands at depth 5 * 20 + 5 =
        // 105, at the offset for 21 cards.
        const size_t n = stock.size();
        card->IsInGamePool = false;
        // Lifted above the piles for the flight; in draw-three each further card flies 5 higher
        // than the one before.
        card->SetCurrentDepth(GamePage::LiftDepth + (drawThree ? 5 * i : 0));
        card->CardColumn = -2;
        card->OpenToBack(page.initialCardsPosition - Vec3{StockWasteView::StockStep(n + 1), 0, 0}, 5 * static_cast<int>(n) + 5,
                         GamePage::MoveTime, 0, nullptr);
        stock.push_back(card);
        waste.pop_back();
    }
    // The shorter waste has to be laid out again in draw-three. In draw-one its cards share a
    // single slot, and with more than 10 of them only the top one is put there.
    if (drawThree) {
        page.stock().RefreshOpenListCollider();
        page.stock().ResetOpenlistCardsPosition();
    } else {
        const Vec3 slot{page.initialCardsPosition.x, page.OpenCardLocalPositionY, 0};
        if (waste.size() > 10) waste.back()->SetCurrentAndTarget(slot);
        else
            for (PokerCard* card : waste) card->SetCurrentAndTarget(slot);
        page.stock().RefreshOpenListCollider();
    }
    // The stock has a new top card, and only the top may take a press.
    page.stock().RefreshWashedCardListCollider();
    return true;
}

// Reads column.back() without a check: UodoStep comes here only after the model has accepted the
// record, so the card to return is the column's top.
bool UndoWasteFromColumn(const StepAction& step, GamePage& page) {
    auto& column = page.DealCardsTotalList[step.To];
    auto& waste = page.OpenCardsList;
    PokerCard* card = column.back();
    Settle(card);
    // Worked out before the card joins the waste: with 4 cards there it lands at 5 * 4 + 5 = 25,
    // one step above the present top.
    const int depth = 5 * static_cast<int>(waste.size()) + 5;
    card->CardColumn = -1;
    card->SetCurrentDepth(GamePage::LiftDepth);
    card->SetParent(page.openTransform);
    column.pop_back();
    waste.push_back(card);
    const float y = page.OpenCardLocalPositionY;
    // In draw-three the landing place depends on how the waste is fanned, so ReturnPlace is asked
    // after the card has joined the list; draw-one has one fixed slot.
    if (GamePage::Draw() == table::DrawMode::Three) card->MoveTo({page.stock().ReturnPlace(), y, 0}, depth, GamePage::MoveTime, 0, true);
    else card->MoveTo({page.initialCardsPosition.x, y, 0}, depth, GamePage::MoveTime, 0, false);
    page.stock().RefreshOpenListCollider();
    page.ScoreChange(-Points().wasteToColumn);
    return true;
}

bool UndoWasteFromFoundation(const StepAction& step, GamePage& page) {
    // Foundation codes are 7..10 and the list is indexed 0..3, so code 9 is index 2.
    auto& foundation = page.CollectionCardsTotalList[step.To - 7];
    auto& waste = page.OpenCardsList;
    PokerCard* card = foundation.back();
    Settle(card);
    const int depth = 5 * static_cast<int>(waste.size()) + 5;
    card->CardColumn = -1;
    card->SetCurrentDepth(GamePage::LiftDepth);
    // Foundation cards are shown at CollectFaceScale; away from there the card needs its full size
    // again.
    card->SetISSelectedScale(1);
    card->SetParent(page.selectTransform);
    foundation.pop_back();
    waste.push_back(card);
    const float x = GamePage::Draw() == table::DrawMode::Three ? page.stock().ReturnPlace() : page.initialCardsPosition.x;
    card->MoveTo({x, page.OpenCardLocalPositionY, 0}, depth, GamePage::MoveTime, 0, true);
    page.stock().RefreshOpenListCollider();
    page.RefreshCollectionListsCollider(step.To);
    page.ScoreChange(-Points().toFoundation);
    if (GamePage::Draw() == table::DrawMode::One && GamePage::Scoring() != table::ScoreMode::None)
        DevLog("abs:", page.score);
    return true;
}

// Returns the top CardCount cards of column To to column From, keeping their order. The move
// itself changes no points; only a turned-up card's points are taken back.
bool UndoRun(const StepAction& step, GamePage& page) {
    auto& to = page.DealCardsTotalList[step.To];
    auto& from = page.DealCardsTotalList[step.From];
    const size_t n = static_cast<size_t>(step.CardCount);
    // A copy of the pointers, lowest card first, used while `to` still holds them. With 6 cards
    // and a count of 2 it holds those at indexes 4 and 5.
    const std::vector<PokerCard*> run(to.end() - static_cast<std::ptrdiff_t>(n), to.end());
    for (PokerCard* card : run) Settle(card);

    // An empty source column has no card to turn down, so the run starts at place 0 and lands at
    // depths 5, 10, 15 and so on.
    if (from.empty()) {
        const ColumnFan fan = page.FanOf(step.From, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) {
            PokerCard* card = run[i];
            card->SetCurrentDepth(505 + 5 * static_cast<int>(i));
            card->SetParent(page.selectTransform);
            card->MoveTo(page.FanPlace(step.From, i, fan), 5 + 5 * static_cast<int>(i), GamePage::MoveTime, 0, true);
            card->CardColumn = step.From;
            card->CardIndex = static_cast<int>(from.size());
            from.push_back(card);
        }
    } else {
        PokerCard* top = from.back();
        // Size before the run returns. With k = 3, the run's second card (j = 1) lands at depth 15
        // + 5 + 5 = 25.
        const int k = static_cast<int>(from.size());
        float delay = 0;
        // The move had turned up the card it uncovered. That card goes face down first, its points
        // are taken back, and the run waits out the turn before flying.
        if (step.PreCardIsBack) {
            TurnDownNow(*top, kTurnTime);
            page.ScoreChange(-Points().turnUp);
            delay = kTurnTime;
        }
        // The column as it is shown with the run back on it (a long one draws closer).
        const ColumnFan fan = page.FanOf(step.From, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) {
            PokerCard* card = run[i];
            const int j = static_cast<int>(i);
            card->SetCurrentDepth(GamePage::LiftDepth + 5 * k + 5 * j);
            card->SetParent(page.selectTransform);
            // from.size() grows with each push, so it is this card's own place in the column,
            // while `fan` stays fixed for the whole run.
            card->MoveTo(page.FanPlace(step.From, from.size(), fan), 5 * k + 5 * j + 5, GamePage::MoveTime, delay, true);
            card->CardColumn = step.From;
            card->CardIndex = static_cast<int>(from.size());
            from.push_back(card);
        }
    }
    // Removed last, in one cut; the cards themselves live on in `from`.
    to.erase(to.end() - static_cast<std::ptrdiff_t>(n), to.end());
    return true;
}

// Returns a foundation's top card to the column it left. Here step.To is the foundation and
// step.From the column.
bool UndoColumnFromFoundation(const StepAction& step, GamePage& page) {
    auto& foundation = page.CollectionCardsTotalList[step.To - 7];
    auto& column = page.DealCardsTotalList[step.From];
    PokerCard* card = foundation.back();
    Settle(card);
    card->SetCurrentDepth(GamePage::LiftDepth);
    card->SetISSelectedScale(1);
    card->CardColumn = step.From;
    card->SetParent(page.selectTransform);
    if (column.empty()) {
        card->MoveTo(page.ColumnBase(step.From), 5, GamePage::MoveTime, 0, true);
    } else {
        PokerCard* top = column.back();
        if (step.PreCardIsBack) {
            // Turned down without animation, so unlike in UndoRun the returning card starts at
            // once.
            TurnDownNow(*top, 0);
            page.ScoreChange(-Points().turnUp);
        }
        // The column is not yet extended, so its size is the returning card's place, and the fan
        // is asked for one card more.
        card->MoveTo(page.FanPlace(step.From, column.size(), page.FanOf(step.From, 1)), top->CurrentDepth() + 5,
                     GamePage::MoveTime, 0, true);
        if (GamePage::Scoring() != table::ScoreMode::None) DevLog("azxsb:", page.score);
    }
    // Set before the push: in a column of 4 cards the returning one gets index 4.
    card->CardIndex = static_cast<int>(column.size());
    column.push_back(card);
    foundation.pop_back();
    page.ScoreChange(-Points().toFoundation);
    // After the pop, so that the card now on top of the foundation is the one that takes a press.
    page.RefreshCollectionListsCollider(step.To);
    return true;
}

// The reverse case: the card had come down from a foundation, so step.From is the foundation and
// the card is the column's top.
bool UndoFoundationFromColumn(const StepAction& step, GamePage& page) {
    auto& column = page.DealCardsTotalList[step.To];
    auto& foundation = page.CollectionCardsTotalList[step.From - 7];
    PokerCard* card = column.back();
    Settle(card);
    card->SetCurrentDepth(GamePage::LiftDepth);
    // The card takes the smaller or larger foundation size before it flies, matching the cards it
    // lands on.
    card->SetISSelectedScale(GamePage::CollectFaceScale);
    card->CardColumn = step.From;
    card->SetParent(page.selectTransform);
    // Depth from the size before the push: on 3 cards it lands at 5 * 3 + 5 = 20.
    card->MoveTo(page.EndPositionGet(step.From - 7), 5 * static_cast<int>(foundation.size()) + 5, GamePage::MoveTime, 0,
                 true);
    foundation.push_back(card);
    column.pop_back();
    // Back on the foundation: the points the move onto the column took are given back.
    page.ScoreChange(-Points().foundationToColumn);
    if (GamePage::Scoring() != table::ScoreMode::None) DevLog("d:", page.score);
    page.RefreshCollectionListsCollider(step.From);
    return true;
}

// An Ace carried from one empty foundation to another goes back; it earned nothing.
bool UndoAceBetweenFoundations(const StepAction& step, GamePage& page) {
    auto& now = page.CollectionCardsTotalList[step.To - 7];
    auto& before = page.CollectionCardsTotalList[step.From - 7];
    PokerCard* card = now.back();
    Settle(card);
    card->SetCurrentDepth(GamePage::LiftDepth);
    card->CardColumn = step.From;
    card->SetParent(page.selectTransform);
    // The foundation it left was empty, so it lands at the lowest card depth, 5.
    card->MoveTo(page.EndPositionGet(step.From - 7), 5, GamePage::MoveTime, 0, true);
    before.push_back(card);
    now.pop_back();
    // Both foundations have changed their top card, so both are refreshed.
    page.RefreshCollectionListsCollider(step.To);
    page.RefreshCollectionListsCollider(step.From);
    return true;
}

} // namespace

// Takes back a recycle: the cards move from the stock to the waste. The stock's top goes first and
// becomes the waste's bottom, so a stock of A, B, C (C on top) becomes a waste of C, B, A at
// depths 5, 10, 15. Cards are placed directly, without a flight.
bool UndoPlayer::PutAllOpenToWashed(const StepAction&) {
    auto& waste = page_.OpenCardsList;
    auto& stock = page_.washedCardsList;
    const float y = page_.OpenCardLocalPositionY;
    for (int j = 0; !stock.empty(); ++j) {
        PokerCard* card = stock.back();
        Settle(card);
        card->IsInGamePool = true;
        card->SetIsBack(false);
        card->SetCurrentAndTarget({-312, y, 0});
        card->SetCurrentDepth(5 + 5 * j);
        card->CardColumn = -1;
        card->SetParent(page_.openTransform);
        waste.push_back(card);
        stock.pop_back();
    }
    // Runs once the waste is complete, because the loop has put all the cards on one spot.
    page_.stock().FanRestoredWaste();
    page_.stock().RefreshOpenListCollider();
    return true;
}

// Returns false with the cards untouched when the model refuses the record. Otherwise the model is
// already changed, and the chosen function must bring the page's lists to the same state.
bool UndoPlayer::UodoStep(const StepAction& step) {
    GamePage& page = page_;
    // The model decides whether the record matches the table; the cards then follow.
    if (!page.TakeBackFromModel(step)) return false;
    // Tested before From and To are read, since a recycle moves a whole pile and needs neither
    // code here.
    if (step.IsResetWashedList) return PutAllOpenToWashed(step);
    const auto from = *Pile::FromCode(step.From);
    const auto to = *Pile::FromCode(step.To);
    // The record describes the original move, so From is where the cards return to: From 3 and To
    // 8 sends a foundation's top card back to column 3.
    if (from.IsStock()) return UndoDraw(step, page);
    if (from.IsWaste()) return to.IsColumn() ? UndoWasteFromColumn(step, page) : UndoWasteFromFoundation(step, page);
    if (from.IsColumn()) return to.IsColumn() ? UndoRun(step, page) : UndoColumnFromFoundation(step, page);
    return to.IsColumn() ? UndoFoundationFromColumn(step, page) : UndoAceBetweenFoundations(step, page);
}

bool UodoStep(const StepAction& step, GamePage& page) { return page.undo().UodoStep(step); }

bool PutAllOpenToWashed(const StepAction& step, GamePage& page) { return page.undo().PutAllOpenToWashed(step); }

// Effects are cleared and held cards put back even when the cool-down then rejects the press, so
// undo works on piles with nothing in the hand.
void UndoPlayer::OnPopStepRelease() {
    page_.CheckEffectSetFalse();
    page_.CancelSelectCardList(true);
    if (page_.popStepTime > 0) return;
    page_.popStepTime = kCoolDown;
    GameData& gd = GameData::Instance();
    if (!page_.StepActions->empty()) {
        // A copy, because the journal entry is popped below.
        const StepAction step = page_.StepActions->back();
        if (step.PreCardIsBack) page_.popStepTime = kCoolDownAfterTurn;
        // UodoStep runs before RememberUndone is entered, which receives its result. The record
        // leaves the journal whichever result that is.
        page_.redo().RememberUndone(step, UodoStep(step));
        const int passes = table::PassesAfterRecycleUndo(gd.flipCardCount, GamePage::Scoring());
        // Taking back a recycle can also give back a pass. Only when the count really changes are
        // the reset button shown and its disabled picture hidden.
        if (step.IsResetWashedList && passes != gd.flipCardCount) {
            if (page_.btnResetBackCards) page_.btnResetBackCards->SetActive(true);
            if (page_.unenableSpritebg) page_.unenableSpritebg->SetActive(false);
            gd.flipCardCount = passes;
        }
        page_.StepActions->pop_back();
        // An undo adds to the move counter and does not lower it; with an empty journal nothing is
        // counted, though the cool-down has started.
        gd.AddStep();
        page_.ShowSteps();
    }
    // An empty stock may allow auto-complete, so that is checked again. With cards in the stock, a
    // button standing at height 50 or more is sent back down to -63.
    if (page_.washedCardsList.empty()) {
        page_.CheckCanAutoCollect();
    } else if (page_.AutoCompleteHeight() >= 50) {
        // A slide still running is finished first, so the way down starts from its end position
        // and the two do not compete.
        if (page_.btnAutoComplete) engine::Tweens::Complete(page_.btnAutoComplete);
        page_.SlideAutoComplete(-63);
    }
}
