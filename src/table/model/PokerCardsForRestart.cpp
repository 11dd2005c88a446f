/*
 * Turns deal records into text and back, and tells whether a record is a whole deck. A card is
 * written as number, bar, suit, and a list joins its cards with underscores. Reading a list hands
 * each piece to the single-card reader, so one unreadable card fails the whole list. The list
 * reader checks neither length nor duplicates; the full-deck check does that.
 */
#include "table/model/PokerCardsForRestart.h"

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

std::optional<PokerCardsForRestart> PokerCardsForRestart::StringToPokerCardsForRestart(std::string_view text) {
    const std::size_t bar = text.find('|');
    if (bar == std::string_view::npos) return std::nullopt;
    std::string_view suitText = text.substr(bar + 1);
    // Text after a second bar is dropped: "12|1|x" reads as number 12 and suit text "1".
    suitText = suitText.substr(0, suitText.find('|'));
    const auto number = engine::InvariantText::ParseInt32(text.substr(0, bar));
    const auto suit = SuitFromText(suitText);
    if (!number || !suit) return std::nullopt;
    return PokerCardsForRestart(*suit, *number);
}

std::string PokerCardsForRestart::JoinList(std::span<const PokerCardsForRestart> record) {
    std::string s;
    s.reserve(record.size() * 9);
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (i) s += '_';
        s += record[i].ToString();
    }
    return s;
}

std::optional<std::vector<PokerCardsForRestart>> PokerCardsForRestart::SplitList(std::string_view text) {
    std::vector<PokerCardsForRestart> out;
    // Empty text is an empty list. Without this line the loop would read one empty entry, find no
    // bar and fail.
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
        // Each suit takes 13 bits: suit 2, number 5 gives 2 * 13 + 5 - 1 = 30. With 52 entries in
        // range and no bit hit twice, every card must be present.
        const std::size_t bit = static_cast<std::size_t>(suit * 13 + e.CardNumber - 1);
        if (seen.test(bit)) return false;
        seen.set(bit);
    }
    return true;
}
