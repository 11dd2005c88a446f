/*
 * Converts a deal between its list form and card ids, and lays it out as a table. ParseDeal trims
 * the text, counts the entries, then checks them in order and stops at the first bad one, naming
 * its position in the error. DealOut reads the array from entry 51 down, so entry order decides
 * both the columns and the draw order.
 */
#include "solver/Deal.h"

#include "solver/Card.h"

namespace solver {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Decimal digits only; false on anything else or on more than 9 digits.
bool ParseDecimal(std::string_view s, int& value) {
    // Nine digits at most keep v below 1000000000, within a 32-bit int.
    if (s.empty() || s.size() > 9) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

} // namespace

DealParse ParseDeal(std::string_view text) {
    DealParse result;
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) {
        result.error = "deal text is empty";
        return result;
    }

    // The count must be right before the loop below runs: with fewer entries start would pass the
    // end of the text and substr would throw.
    size_t entries = 1;
    for (char c : text) entries += c == '_';
    if (entries != 52) {
        result.error = "deal has " + std::to_string(entries) + " entries, expected 52";
        return result;
    }

    std::array<int, 52> seenAt;
    seenAt.fill(-1);
    size_t start = 0;
    for (int k = 0; k < 52; ++k) {
        size_t end = text.find('_', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view entry = text.substr(start, end - start);
        start = end + 1;

        const std::string where = "entry " + std::to_string(k) + " " + QuotedInput(entry) + ": ";
        const size_t bar = entry.find('|');
        if (bar == std::string_view::npos) {
            result.error = where + "expected number|suit";
            return result;
        }
        int number = 0;
        if (!ParseDecimal(entry.substr(0, bar), number) || number < 1 || number > 13) {
            result.error = where + "number must be 1..13";
            return result;
        }
        const std::string_view suitText = entry.substr(bar + 1);
        int suit = -1;
        for (int s = 0; s < 4; ++s)
            if (suitText == SuitName(s)) suit = s;
        int value = 0;
        // A digit may stand for the suit: "12|1" is the same card as "12|Heart".
        if (suit < 0 && ParseDecimal(suitText, value) && value <= 3) suit = value;
        if (suit < 0) {
            result.error = where + "suit must be Spade, Heart, Club, Diamond or 0..3";
            return result;
        }
        const int card = MakeCard(suit, number);
        // Fifty-two entries without a repeat must hold the whole pack, so absent cards need no
        // check of their own.
        if (seenAt[card] >= 0) {
            result.error = where + "duplicate of entry " + std::to_string(seenAt[card]);
            return result;
        }
        seenAt[card] = k;
        result.deal.cards[k] = static_cast<uint8_t>(card);
    }
    result.ok = true;
    return result;
}

std::string FormatDeal(const Deal& deal) {
    std::string out;
    out.reserve(52 * 9);
    for (int k = 0; k < 52; ++k) {
        if (k) out += '_';
        out += CardText(deal.cards[k]);
    }
    return out;
}

DealtTable DealOut(const Deal& deal) {
    DealtTable table;
    int next = 51; // the stock's top is dealt first
    // Row 0 takes entries 51..45 for columns 0..6, row 1 entries 44..39 for columns 1..6; after 28
    // cards next is 23, the first stock card drawn.
    for (int row = 0; row < 7; ++row)
        for (int c = row; c < 7; ++c) table.column[c][row] = deal.cards[next--];
    for (int i = 0; i < 24; ++i) table.stockDrawOrder[i] = deal.cards[23 - i];
    return table;
}

} // namespace solver
