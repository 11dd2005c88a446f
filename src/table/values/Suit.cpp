/*
 * Converts suits to and from text through one name table that is indexed by the enum's values.
 */
#include "table/values/Suit.h"

#include "engine/crypto/InvariantText.h"

namespace {
// The order has to follow the values of Suit, as indexes are cast both ways: "Club" at 2 is
// Suit::Club.
constexpr std::string_view SuitNames[] = {"Spade", "Heart", "Club", "Diamond"};
}

std::string_view EnumName(Suit suit) {
    const auto i = static_cast<int32_t>(suit);
    return i >= 0 && i < 4 ? SuitNames[i] : std::string_view();
}

bool EnumFromName(std::string_view name, Suit& out) {
    for (int32_t i = 0; i < 4; ++i)
        if (name == SuitNames[i]) { out = static_cast<Suit>(i); return true; }
    return false;
}

std::optional<Suit> SuitFromText(std::string_view text) {
    const std::string_view t = engine::InvariantText::Trim(text);
    Suit s;
    if (EnumFromName(t, s)) return s;
    const auto n = engine::InvariantText::ParseInt32(t);
    if (n && *n >= 0 && *n < 4) return static_cast<Suit>(*n);
    return std::nullopt;
}
