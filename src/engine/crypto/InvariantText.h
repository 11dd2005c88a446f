#pragma once
// Numbers and booleans as text, the same in every locale (never through the C locale).
// Parsing follows the lenient-but-exact rules of the platform the records come
// from: surrounding whitespace is allowed, the whole rest must be the number.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::InvariantText {

// Space, tab, CR, LF (also vertical tab and form feed for the non-XML readers).
std::string_view Trim(std::string_view text);

// Optional '+' or '-', then decimal digits; empty optional on anything else or overflow.
std::optional<int32_t> ParseInt32(std::string_view text);
// "True" or "False" in any letter case.
std::optional<bool> ParseBoolean(std::string_view text);
// Decimal or exponent form with '.'; "INF", "-INF" and "NaN" as XML writes them.
// Out-of-range values are refused rather than turned into infinity.
std::optional<float> ParseFloat(std::string_view text);

// Shortest text that reads back to the same float ("-312", "49.5", "1E-05").
std::string FormatFloat(float value);
// The same rule for either precision: shortest digits, decimal form for exponents
// -4..14 ("0.0001") and exponent form ("1E-05", "1E+15") beyond.
std::string ShortestText(double value, bool single);
const char* FormatBoolean(bool value); // "True" / "False"

} // namespace engine::InvariantText
