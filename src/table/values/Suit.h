#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

enum class Suit : int32_t { Spade = 0, Heart = 1, Club = 2, Diamond = 3 };

// Member name ("Spade"), or empty for a value that is not a member.
std::string_view EnumName(Suit suit);
// Exact member name, or a member's decimal value ("2" is Club).
std::optional<Suit> SuitFromText(std::string_view text);
// Exact member name only (the stored XML form).
bool EnumFromName(std::string_view name, Suit& out);
