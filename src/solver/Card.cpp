#include "solver/Card.h"

namespace solver {

const char* SuitName(int suit) {
    static const char* const names[] = {"Spade", "Heart", "Club", "Diamond"};
    return suit >= 0 && suit < 4 ? names[suit] : "?";
}

std::string CardText(int card) {
    return std::to_string(NumberOf(card)) + "|" + SuitName(SuitOf(card));
}

} // namespace solver
