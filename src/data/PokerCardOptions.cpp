/*
 * Turns one card of the table snapshot into a line of eight fields joined by '_' and back. Both
 * directions rely on the same field order, in which the face-down flag stands before the position,
 * unlike in the class, so a change to one needs the same change in the other.
 */
#include "data/PokerCardOptions.h"

#include "engine/crypto/InvariantText.h"

#include <vector>

using namespace engine::InvariantText;

std::string PokerCardOptions::ToString() const {
    std::string s;
    s += std::to_string(Id) + '_';
    s += std::to_string(static_cast<int32_t>(CardSuit)) + '_';
    s += std::to_string(CardNumber) + '_';
    s += std::to_string(CardColumn) + '_';
    s += std::string(FormatBoolean(Isback)) + '_';
    s += FormatFloat(CardPosition.x) + '_';
    s += FormatFloat(CardPosition.y) + '_';
    s += FormatFloat(CardPosition.z);
    return s;
}

std::optional<PokerCardOptions> PokerCardOptions::StringToPokerCard(std::string_view text) {
    std::vector<std::string_view> f;
    // Splits at each '_' and keeps empty pieces, so a missing value shows up as an unreadable
    // field instead of shifting the later ones.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('_', start);
        f.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // Guards the indexes up to f[7]; fields after the eighth are ignored.
    if (f.size() < 8) return std::nullopt;
    const auto id = ParseInt32(f[0]), number = ParseInt32(f[2]), column = ParseInt32(f[3]);
    const auto suit = SuitFromText(f[1]);
    const auto back = ParseBoolean(f[4]);
    const auto x = ParseFloat(f[5]), y = ParseFloat(f[6]), z = ParseFloat(f[7]);
    if (!id || !suit || !number || !column || !back || !x || !y || !z) return std::nullopt;
    PokerCardOptions o;
    o.Id = *id;
    o.CardSuit = *suit;
    o.CardNumber = *number;
    o.CardColumn = *column;
    o.Isback = *back;
    o.CardPosition = {*x, *y, *z};
    return o;
}
