/*
 * Writes cards as short text, reads them back, singly and as lists, and tests lists for a full
 * deck. ToString and StringToPokerCardsForRestart handle one entry; the list methods join or split
 * at '_' and leave each piece to them. SplitList accepts a list of any length and does not check
 * card numbers, while ReadDeal insists on a full deck and words an error for the first thing that
 * stops it. A failed read gives an empty optional, not a partial list.
 */
#include "table/values/PokerCardsForRestart.h"

#include "engine/crypto/InvariantText.h"

#include <bitset>

std::string PokerCardsForRestart::ToString() const {
    std::string s = std::to_string(CardNumber);
    s += '|';
    const std::string_view name = EnumName(CardSuit);
    // A value outside the enumeration prints as its number, which reads back the same way.
    s += name.empty() ? std::to_string(static_cast<int32_t>(CardSuit)) : std::string(name);
    return s;
}

// The text before the first bar is the number and the piece up to the next bar is the suit, so
// "12|Heart|x" gives the same card as "12|Heart". The number's range is not checked here; a caller
// that needs 1 to 13 has to test it.
std::optional<PokerCardsForRestart> PokerCardsForRestart::StringToPokerCardsForRestart(std::string_view text) {
    const std::size_t bar = text.find('|');
    if (bar == std::string_view::npos) return std::nullopt;
    std::string_view suitText = text.substr(bar + 1);
    suitText = suitText.substr(0, suitText.find('|'));
    const auto number = engine::InvariantText::ParseInt32(text.substr(0, bar));
    const auto suit = SuitFromText(suitText);
    if (!number || !suit) return std::nullopt;
    return PokerCardsForRestart(*suit, *number);
}

std::string PokerCardsForRestart::JoinList(std::span<const PokerCardsForRestart> record) {
    std::string s;
    // Only a size hint: "12|Heart" with a separator takes 9 characters, "13|Diamond" takes 11, and
    // the string grows if it must.
    s.reserve(record.size() * 9);
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (i) s += '_';
        s += record[i].ToString();
    }
    return s;
}

std::optional<std::vector<PokerCardsForRestart>> PokerCardsForRestart::SplitList(std::string_view text) {
    std::vector<PokerCardsForRestart> out;
    // Caught before the loop, which would take the empty text for one unreadable piece.
    if (text.empty()) return out;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('_', start);
        const auto entry = StringToPokerCardsForRestart(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (!entry) return std::nullopt;
        out.push_back(*entry);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

bool PokerCardsForRestart::IsFullDeck(std::span<const PokerCardsForRestart> record) {
    if (record.size() != 52) return false;
    std::bitset<52> seen;
    for (const auto& e : record) {
        const auto suit = static_cast<int32_t>(e.CardSuit);
        if (suit < 0 || suit > 3 || e.CardNumber < 1 || e.CardNumber > 13) return false;
        // Suit and number map to one bit from 0 to 51: 1|Spade gives 0, 12|Heart gives 1 * 13 + 12
        // - 1 = 24, 13|Diamond gives 51. With 52 entries in range and no bit hit twice, no card
        // can be missing.
        const std::size_t bit = static_cast<std::size_t>(suit * 13 + e.CardNumber - 1);
        if (seen.test(bit)) return false;
        seen.set(bit);
    }
    return true;
}

namespace {
// A piece of outside text, cut short and with control characters shown as '?'.
std::string Quoted(std::string_view piece) {
    std::string out;
    for (char ch : piece.substr(0, 24)) out += ch >= 0x20 && ch < 0x7f ? ch : '?';
    if (piece.size() > 24) out += "...";
    return "\"" + out + "\"";
}
} // namespace

std::optional<std::vector<PokerCardsForRestart>> PokerCardsForRestart::ReadDeal(std::string_view text,
                                                                                std::string* error) {
    auto fail = [error](std::string message) -> std::optional<std::vector<PokerCardsForRestart>> {
        if (error) *error = "deal record: " + std::move(message);
        return std::nullopt;
    };
    const std::string_view record = engine::InvariantText::Trim(text);
    std::vector<PokerCardsForRestart> entries;
    // With <= the empty piece after a trailing '_', or that of an empty text, is still read and
    // reported. After the last piece start is one past record.size(), which ends the loop.
    for (std::size_t start = 0; start <= record.size();) {
        std::size_t end = record.find('_', start);
        if (end == std::string_view::npos) end = record.size();
        const std::string_view piece = record.substr(start, end - start);
        const auto entry = StringToPokerCardsForRestart(piece);
        if (!entry || entry->CardNumber < 1 || entry->CardNumber > 13)
            return fail("entry " + std::to_string(entries.size() + 1) + " " + Quoted(piece) +
                        " is not a card (number|suit, e.g. 12|Heart)");
        entries.push_back(*entry);
        // The 53rd entry settles that the list is too long, so the rest is not parsed.
        if (entries.size() > 52) break;
        start = end + 1;
    }
    if (entries.size() != 52)
        return fail((entries.size() > 52 ? std::string("more than 52") : std::to_string(entries.size())) +
                    " entries; it must list each of the 52 cards once");
    std::bitset<52> seen;
    for (const auto& entry : entries) {
        const auto suit = static_cast<int32_t>(entry.CardSuit);
        if (suit < 0 || suit > 3) return fail(entry.ToString() + " has no suit");
        const auto bit = static_cast<std::size_t>(suit * 13 + entry.CardNumber - 1);
        if (seen.test(bit)) return fail(entry.ToString() + " appears twice; it must list each of the 52 cards once");
        seen.set(bit);
    }
    return entries;
}
