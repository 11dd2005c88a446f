#pragma once
// The whole table as values: the stock, the waste, seven columns and four foundations,
// each bottom card first. Held cards are not a pile here: until they are put down they
// still belong to the pile they were taken from.
//
// Applying a journal step and taking it back, by its piles:
//
//   | From      | To        | applied                          | taken back                        |
//   |-----------|-----------|----------------------------------|-----------------------------------|
//   | recycle (IsResetWashedList) | an empty stock takes the waste, | a stock with an empty waste     |
//   |           |           | its order reversed, face down    | turns back into the waste         |
//   | -2        | -1        | CardCount stock tops, face up    | the waste tops back (draw one: 1) |
//   | -1, 0..10 | 0..6      | the source's CardCount top cards | the column's top cards go back    |
//   | -1, 0..10 | 7..10     | the source's top card            | the foundation's top card back    |
//
// After a step is applied every face-down column top turns up; taking back a step with
// PreCardIsBack turns the source column's top face down again. A step that does not
// match the table (a pile too short, a card that would not fit back) changes nothing.
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "journal/StepAction.h"
#include "table/model/Card.h"
#include "table/model/Pile.h"
#include "table/values/Modes.h"
#include "table/values/PokerCardsForRestart.h"

namespace table {

class TableModel {
public:
    std::vector<Card> stock;  // face down; the top is drawn next
    std::vector<Card> waste;  // face up; only the top plays
    std::array<std::vector<Card>, Pile::Columns> columns;
    std::array<std::vector<Card>, Pile::Foundations> foundations;

    std::vector<Card>& Cards(Pile pile);
    const std::vector<Card>& Cards(Pile pile) const;
    // The top card of a pile, or null when it is empty.
    const Card* Top(Pile pile) const;

    // A stock in deal-record order (entry 0 at the bottom), face down; nothing else.
    static TableModel FromRecord(std::span<const PokerCardsForRestart> record);
    // Deals 28 cards from a full stock: row r of columns r..6, the last card of each
    // column face up. False (and nothing dealt) unless the stock holds 52 cards.
    bool Deal();

    // What the step did: false when it did not match the table and changed nothing.
    bool Apply(const StepAction& step, DrawMode draw);
    // Takes the step back. `turnedDown` tells whether a card the step had turned up
    // was turned face down again.
    bool TakeBack(const StepAction& step, DrawMode draw, bool* turnedDown = nullptr);
    // Turns up every face-down column top; how many turned.
    int TurnUpColumns();

    // Every foundation holds 13 cards.
    bool IsWon() const;
    std::size_t CardCount() const;
    // Each of the 52 cards exactly once.
    bool IsFullDeck() const;

    bool operator==(const TableModel&) const = default;
};

} // namespace table
