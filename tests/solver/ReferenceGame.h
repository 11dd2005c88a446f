#pragma once
// A plain model of the game's table rules, written from the rules alone and kept
// apart from the solver, to replay solutions step by step: a drag is checked the
// way the game's release checks it (the whole face-up run is picked up, the
// target decides how much of it moves), draws and recycles as the stock does,
// and a draw that empties the stock must leave a move the game's own move search
// sees (else the game would declare the game lost).
#include <string>
#include <vector>

#include "solver/Deadlock.h"
#include "solver/Deal.h"
#include "solver/Position.h"
#include "solver/SolutionMove.h"

namespace reference {

struct Card {
    int number = 0; // 1..13
    int suit = 0;   // 0 Spade, 1 Heart, 2 Club, 3 Diamond
    bool back = true;
    std::string Colour() const { return suit == 1 || suit == 3 ? "Red" : "Black"; }
};

class Game {
public:
    // passes: 0 unlimited, else the passes through the stock allowed.
    Game(const solver::Deal& deal, int draw, int passes = 0);
    // A game under way; passes as the game keeps them (-1 unlimited, else left).
    explicit Game(const solver::Position& position);
    solver::Position ToPosition() const;

    // "" when the game accepts the step, else why it does not.
    std::string Apply(const solver::SolutionMove& move);
    int FoundationCards() const;
    // The top card of a pile by its game code, or null when it is empty.
    const Card* Top(int code) const;
    // The table in the solver's own form.
    void Layout(solver::TableColumn (&columns)[7], uint8_t (&found)[4]) const;

private:
    std::vector<Card>* Pile(int code);
    bool Fits(const Card& top, const std::vector<Card>& held) const;
    void TurnUpColumns();
    bool SearchFindsMove() const;
    static bool CheckCardsSuit(const Card& one, const Card& two);
    bool CardCanMove(const Card& card) const;

    int draw_;
    int flipCardCount_;
    std::vector<Card> stock_, waste_;
    std::vector<Card> columns_[7];
    std::vector<Card> foundations_[4];
};

} // namespace reference
