#pragma once
// The deal of the game page: a new shuffle (its deal record written into GameData), a
// replay of GameData's deal record, and the deal itself onto the seven columns, with the
// model set to match each. The cards are the page's (MakeCard, initialCardsList,
// washedCardsList, the columns); the deal record's format is PokerCardsForRestart's.
class GamePage;

class Dealer {
public:
    explicit Dealer(GamePage& page) : page_(page) {}
    Dealer(const Dealer&) = delete;
    Dealer& operator=(const Dealer&) = delete;

    // A new game: GameData reset, fresh cards shuffled onto the stock.
    void InitCards();
    // The 52 fresh cards in suit order, on the stock's place.
    void InitialCards();
    // The fresh cards onto the stock in random order, written into the deal record.
    void WashCards();
    // The stock rebuilt in the deal record's order.
    void InitialRestartCards();
    // The restart set-up: replays GameData's deal record (a full deck) or shuffles afresh.
    void RestartCards();
    // Deals a full stock onto the columns (28 cards, each column's last face up).
    void DealCards();

private:
    GamePage& page_;
};
