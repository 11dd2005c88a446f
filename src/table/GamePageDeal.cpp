// Making, shuffling, restarting and dealing the cards.
#include <algorithm>

#include "card/object/PokerCard.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "table/GamePage.h"

using engine::Node;
using engine::Vec3;

namespace {
constexpr const char* kCardTemplate = "PokerCard";
constexpr Suit kSuitOrder[] = {Suit::Spade, Suit::Heart, Suit::Club, Suit::Diamond};

} // namespace

// Returns null when the template cannot be loaded or its node carries no PokerCard; in the second
// case the half-built node is destroyed, so nothing stays under the parent. Callers stop building
// on null.
PokerCard* GamePage::MakeCard(Suit suit, int number, Node* parent) {
    auto tpl = engine::Templates::Load(kCardTemplate);
    Node* n = tpl ? tpl->Instantiate(parent) : nullptr;
    PokerCard* card = n ? n->GetComponent<PokerCard>() : nullptr;
    if (!card) {
        engine::Log::Error("GamePage: the card template \"PokerCard\" cannot be built");
        if (n) Node::Destroy(n);
        return nullptr;
    }
    card->table = this;
    card->Initialize(suit, number);
    return card;
}

void GamePage::ConnectCard(PokerCard& card) {
    card.OnCardBackPressAction = [this](PokerCard* c) { ClickCardBackToOpen(c); };
    card.OnCardSelectedAction = [this](PokerCard* c) {
        // The double click is asked first, so a press that sends the card home does not also pick
        // it up.
        if (!SendHomeOnDoubleClick(c)) OnPlayerSelected(c);
    };
    card.OnCardReleaseAction = [this](PokerCard* c) {
        // A card sent home by a double click may still be dragged by that press: it
        // carried nothing, and its next pick-up is a tap again.
        if (c && !c->IsSelecting()) c->DragOrNot = false;
        OnPlayerRelease(c);
    };
}

void GamePage::InitCards() {
    GameData& gd = GameData::Instance();
    gd.Intial();
    // Emptied before the cards are built, because the test below shuffles only when no record is
    // present.
    gd.PokerCardsListForRestart.clear();
    InitialCards();
    if (gd.PokerCardsListForRestart.empty()) WashCards();
}

void GamePage::InitialCards() {
    int depth = 0;
    for (Suit suit : kSuitOrder) {
        for (int number = 1; number <= 13; ++number) {
            PokerCard* card = MakeCard(suit, number, washTransform);
            // Leaves a partial deck behind. WashCards can still shuffle it, but DealCards refuses
            // any stock that is not 52 cards.
            if (!card) return;
            depth += 5;
            card->SetCurrentDepth(depth);
            card->SetCurrentAndTarget(initialCardsPosition);
            ConnectCard(*card);
            initialCardsList.push_back(card);
        }
    }
}

// Shuffles by moving a random card from those left in initialCardsList to the end of the stock,
// until none are left. The order drawn is recorded, so a restart can lay out the same stock again.
void GamePage::WashCards() {
    auto& record = GameData::Instance().PokerCardsListForRestart;
    // Fixed before the loop, since initialCardsList shrinks with each card taken.
    const int n = static_cast<int>(initialCardsList.size());
    // Chosen so that the last card ends at depth 255 whatever the count: 52 cards run from 0 to
    // 255, 10 cards from 210 to 255.
    int depth = 260 - 5 * n;
    for (int k = 0; k < n; ++k) {
        const int i = engine::Random::Range(0, static_cast<int>(initialCardsList.size()));
        PokerCard* card = initialCardsList[i];
        card->SetCurrentDepth(depth);
        card->CardColumn = -2;
        // Read before the push, so the index counts from 0, while StockStep below gets the count
        // with this card included.
        card->CardIndex = static_cast<int>(washedCardsList.size());
        washedCardsList.push_back(card);
        const float o = StockWasteView::StockStep(washedCardsList.size());
        card->SetCurrentAndTarget(card->CurentPosition() - Vec3{o, 0, 0});
        card->mTransform->SetAsLastSibling();
        record.emplace_back(static_cast<Suit>(card->CardSuit), card->CardNumber);
        initialCardsList.erase(initialCardsList.begin() + i);
        depth += 5;
    }
    // Built from the same record as the nodes, so both hold the same stock order.
    model_ = table::TableModel::FromRecord(record);
}

void GamePage::InitialRestartCards() {
    // A copy, so the loop does not depend on GameData's list staying unchanged while cards are
    // made. Unlike WashCards it keeps the record's order, which brings back the same deal.
    const auto record = GameData::Instance().PokerCardsListForRestart;
    for (size_t k = 0; k < record.size(); ++k) {
        PokerCard* card = MakeCard(record[k].CardSuit, record[k].CardNumber, washTransform);
        if (!card) return;
        card->SetCurrentDepth(5 * static_cast<int>(k) + 5);
        card->SetCurrentAndTarget(initialCardsPosition);
        card->CardColumn = -2;
        card->CardIndex = static_cast<int>(washedCardsList.size());
        ConnectCard(*card);
        washedCardsList.push_back(card);
    }
    model_ = table::TableModel::FromRecord(record);
}

void GamePage::RestartCards() {
    GameData& gd = GameData::Instance();
    SetMaskForDealCard(true);
    score = table::StartScore(gd.scoreMode).value_or(0);
    ShowScore();
    clockTime = 0;
    CaculateTime(0);
    if (stepText) stepText->text = "0";
    const auto& record = gd.PokerCardsListForRestart;
    if (record.size() == 52 && PokerCardsForRestart::IsFullDeck(record)) {
        // Has to come before the rebuild: it destroys the old cards and also resets the model that
        // InitialRestartCards then fills.
        ClearLists();
        InitialRestartCards();
        gd.Intial();
    } else {
        // Dealing a record with a card twice would put two identical cards on the table.
        if (record.size() == 52)
            engine::Log::Warning("GamePage: the deal record does not hold each of the 52 cards once; dealing a fresh shuffle");
        else
            engine::Log::Warning("GamePage: the deal record holds " + std::to_string(record.size()) +
                                 " entries, not 52; dealing a fresh shuffle");
        InitCards();
    }
    gd.IsRestart = false;
}

void GamePage::DealCards() {
    if (washedCardsList.size() != 52) return;
    float t = 0;
    for (int r = 0; r < 7; ++r) {
        // Row r reaches columns r to 6, so column c ends with c + 1 cards: 28 in all, leaving 24
        // in the stock. c == r holds for the last card of each column.
        for (int c = r; c < 7; ++c) {
            PokerCard* card = washedCardsList.back();
            card->CardColumn = c;
            card->CardIndex = r;
            card->SetBackButtonEnabled(false);
            card->IsInGamePool = true;
            card->SetDragIsEnable(false);
            card->DragOrNot = false;
            const Vec3 target{dealCardsPosition.x + dealcardAreaIntervalX * static_cast<float>(c),
                              dealCardsPosition.y - FaceDownSpacing * static_cast<float>(r), 0};
            // The depth for the flight, from 745 in the first row down to 565 for the last card,
            // is above every resting depth. Those are passed to DealCard below and run from 5 to
            // 35, read from the column's size before the card is added.
            card->SetCurrentDepth(745 - 5 * r * c);
            card->SetParent(dealcardTransform);
            card->mTransform->SetAsFirstSibling();
            auto& column = DealCardsTotalList[c];
            card->DealCard(target, t, c == r, 5 * static_cast<int>(column.size()) + 5);
            column.push_back(card);
            washedCardsList.pop_back();
            t += 0.03f;
        }
    }
    // 28 steps of 0.03, about 0.84.
    dealCardTime = t;
    // The model makes the same deal on its own stock, so it must still match washedCardsList as it
    // was when the loop began.
    model_.Deal();
    GameData& gd = GameData::Instance();
    gd.IsContinue = false;
    gd.IsRestart = false;
    RefreshWashedCardListCollider();
}

void GamePage::ClearLists() {
    auto destroyAll = [](std::vector<PokerCard*>& pile) {
        for (PokerCard* card : pile)
            if (card && card->mTransform) Node::Destroy(card->mTransform);
        pile.clear();
    };
    destroyAll(washedCardsList);
    destroyAll(SelectedCardsList);
    destroyAll(OpenCardsList);
    for (auto& column : DealCardsTotalList) destroyAll(column);
    for (auto& foundation : CollectionCardsTotalList) destroyAll(foundation);
    // Fresh cards never shuffled and the hint's list only point at cards gone now.
    destroyAll(initialCardsList);
    hint_.checkedCardsList.clear();
    // Would otherwise still point at a destroyed card's node.
    SelectedCardTransform = nullptr;
    model_ = {};
}
