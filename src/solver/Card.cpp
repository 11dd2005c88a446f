/*
 * Turns card ids and refused input into text; CardText and ParseDeal share SuitName's spellings,
 * so one reads what the other writes.
 */
#include "solver/Card.h"

namespace solver {

const char* SuitName(int suit) {
    static const char* const names[] = {"Spade", "Heart", "Club", "Diamond"};
    return suit >= 0 && suit < 4 ? names[suit] : "?";
}

std::string CardText(int card) {
    return std::to_string(NumberOf(card)) + "|" + SuitName(SuitOf(card));
}

std::string QuotedInput(std::string_view text) {
    constexpr size_t kShown = 24;
    std::string out = "\"";
    // Each byte outside 32..126 becomes one '?'.
    for (char c : text.substr(0, kShown)) out += (c >= 32 && c < 127) ? c : '?';
    if (text.size() > kShown) out += "...";
    return out + "\"";
}

} // namespace solver
