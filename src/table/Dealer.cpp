// Shuffling, restarting and dealing the cards.
#include "table/Dealer.h"

#include <algorithm>

#include "card/object/PokerCard.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "table/GamePage.h"

using engine::Node;
using engine::Vec3;

namespace {
constexpr Suit kSuitOrder[] = {Suit::Spade, Suit::Heart, Suit::Club, Suit::Diamond};

} // namespace

// The record is cleared before the shuffle because WashCards appends to it and then builds the
// model from the whole of it; entries left from an earlier deal would end up in the new table.
void Dealer::InitCards() {
    GameData& gd = GameData::Instance();
    gd.Intial();
    gd.PokerCardsListForRestart.clear();
    InitialCards();
    if (gd.PokerCardsListForRestart.empty()) WashCards();
}

void Dealer::InitialCards() {
    int depth = 0;
    for (Suit suit : kSuitOrder) {
        for (int number = 1; number <= 13; ++number) {
            PokerCard* card = page_.MakeCard(suit, number, page_.washTransform);
            // Leaves a short pack behind. WashCards still shuffles what there is, but DealCards
            // deals only from a stock of exactly 52.
            if (!card) return;
            depth += 5;
            card->SetCurrentDepth(depth);
            card->SetCurrentAndTarget(page_.initialCardsPosition);
            page_.ConnectCard(*card);
            page_.initialCardsList.push_back(card);
        }
    }
}

void Dealer::WashCards() {
    auto& record = GameData::Instance().PokerCardsListForRestart;
    const int n = static_cast<int>(page_.initialCardsList.size());
    // Makes the topmost card end at depth 255 however many cards there are: 52 cards start at 0,
    // 50 cards start at 10.
    int depth = 260 - 5 * n;
    for (int k = 0; k < n; ++k) {
        // Draws from the cards not yet taken; the erase at the end of the pass removes the drawn
        // one, so each card reaches the stock once.
        const int i = engine::Random::Range(0, static_cast<int>(page_.initialCardsList.size()));
        PokerCard* card = page_.initialCardsList[i];
        card->SetCurrentDepth(depth);
        card->CardColumn = -2;
        card->CardIndex = static_cast<int>(page_.washedCardsList.size());
        page_.washedCardsList.push_back(card);
        // Measured after the push, so the count includes this card.
        const float o = StockWasteView::StockStep(page_.washedCardsList.size());
        card->SetCurrentAndTarget(card->CurentPosition() - Vec3{o, 0, 0});
        card->mTransform->SetAsLastSibling();
        // Written in stock order, bottom first. The last entry is therefore the first card dealt,
        // and InitialRestartCards gets the same deal by walking the record forwards.
        record.emplace_back(static_cast<Suit>(card->CardSuit), card->CardNumber);
        page_.initialCardsList.erase(page_.initialCardsList.begin() + i);
        depth += 5;
    }
    page_.model_ = table::TableModel::FromRecord(record);
}

void Dealer::InitialRestartCards() {
    const auto record = GameData::Instance().PokerCardsListForRestart;
    for (size_t k = 0; k < record.size(); ++k) {
        PokerCard* card = page_.MakeCard(record[k].CardSuit, record[k].CardNumber, page_.washTransform);
        if (!card) return;
        card->SetCurrentDepth(5 * static_cast<int>(k) + 5);
        card->SetCurrentAndTarget(page_.initialCardsPosition);
        card->CardColumn = -2;
        card->CardIndex = static_cast<int>(page_.washedCardsList.size());
        page_.ConnectCard(*card);
        page_.washedCardsList.push_back(card);
    }
    page_.model_ = table::TableModel::FromRecord(record);
}

void Dealer::RestartCards() {
    GameData& gd = GameData::Instance();
    // Stays on through the set-up; GameUpdate lifts it when the deal has run its time.
    page_.SetMaskForDealCard(true);
    page_.score = table::StartScore(gd.scoreMode).value_or(0);
    page_.ShowScore();
    page_.clockTime = 0;
    page_.CaculateTime(0);
    if (page_.stepText) page_.stepText->text = "0";
    const auto& record = gd.PokerCardsListForRestart;
    // The size alone is not enough: 52 entries with one card twice and another missing must also
    // fall through to a fresh shuffle.
    if (record.size() == 52 && PokerCardsForRestart::IsFullDeck(record)) {
        // The old card nodes go before the new ones are made, and the model is emptied with them.
        page_.ClearLists();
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

void Dealer::DealCards() {
    // GameUpdate calls this every frame while the state is Start. The first call leaves 24 cards
    // in the stock, so the later ones end here.
    if (page_.washedCardsList.size() != 52) return;
    float t = 0;
    for (int r = 0; r < 7; ++r) {
        // Row r starts at column r, so the rows take 7, 6, 5, 4, 3, 2 and 1 cards, 28 in all, and
        // column c ends with c + 1 cards.
        for (int c = r; c < 7; ++c) {
            PokerCard* card = page_.washedCardsList.back();
            card->CardColumn = c;
            card->CardIndex = r;
            card->SetBackButtonEnabled(false);
            card->IsInGamePool = true;
            card->SetDragIsEnable(false);
            card->DragOrNot = false;
            const Vec3 target{page_.dealCardsPosition.x + page_.dealcardAreaIntervalX * static_cast<float>(c),
                              page_.dealCardsPosition.y - GamePage::FaceDownSpacing * static_cast<float>(r), 0};
            // Runs from 745 in the first row down to 745 - 5 * 36 = 565 for the last card.
            card->SetCurrentDepth(745 - 5 * r * c);
            card->SetParent(page_.dealcardTransform);
            card->mTransform->SetAsFirstSibling();
            auto& column = page_.DealCardsTotalList[c];
            // Only the card with c == r is the last of its column and turns face up. The column's
            // size is read before the push, so the depths handed over are 5, 10, 15 and so on from
            // the bottom.
            card->DealCard(target, t, c == r, 5 * static_cast<int>(column.size()) + 5);
            column.push_back(card);
            page_.washedCardsList.pop_back();
            t += 0.03f;
        }
    }
    // After 28 steps of 0.03 s this is about 0.84 s, which GameUpdate counts down before it lets
    // the game begin.
    page_.dealCardTime = t;
    // The model deals all its cards in one call, while the loop above moved the nodes one by one;
    // both must hand out the cards in the same order, or the piles disagree from the start.
    page_.model_.Deal();
    GameData& gd = GameData::Instance();
    gd.IsContinue = false;
    gd.IsRestart = false;
    page_.stock().RefreshWashedCardListCollider();
}
