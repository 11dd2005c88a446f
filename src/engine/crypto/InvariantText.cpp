/*
 * Turns numbers and booleans into text and back through std::from_chars and std::to_chars, which
 * ignore the C locale. Each parser trims first, requires the value to fill all that remains, and
 * reports failure as an empty optional. Float output goes through ShortestText, which takes digits
 * and exponent from scientific notation and lays them out again.
 */
#include "engine/crypto/InvariantText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine::InvariantText {
namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
} // namespace

std::string_view Trim(std::string_view t) {
    while (!t.empty() && IsSpace(t.front())) t.remove_prefix(1);
    while (!t.empty() && IsSpace(t.back())) t.remove_suffix(1);
    return t;
}

std::optional<int32_t> ParseInt32(std::string_view text) {
    std::string_view t = Trim(text);
    // from_chars accepts a leading '-' but no '+', so the plus is dropped here. The check below it
    // keeps "+-5" from being read as -5.
    if (!t.empty() && t[0] == '+') {
        t.remove_prefix(1);
        if (!t.empty() && t[0] == '-') return std::nullopt;
    }
    if (t.empty() || (t[0] == '-' && t.size() == 1)) return std::nullopt;
    int32_t v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, 10);
    // Overflow sets ec, while trailing characters leave p short of the end: "12x" stops at the 'x'
    // and is refused.
    if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
    return v;
}

std::optional<bool> ParseBoolean(std::string_view text) {
    const std::string_view t = Trim(text);
    if (EqualsNoCase(t, "true")) return true;
    if (EqualsNoCase(t, "false")) return false;
    return std::nullopt;
}

std::optional<float> ParseFloat(std::string_view text) {
    std::string_view t = Trim(text);
    if (t == "INF") return INFINITY;
    if (t == "-INF") return -INFINITY;
    if (t == "NaN") return NAN;
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    const std::string_view body = !t.empty() && t[0] == '-' ? t.substr(1) : t;
    // from_chars would also take "inf"/"nan" spellings; only digits may start a number.
    if (body.empty() || !((body[0] >= '0' && body[0] <= '9') || body[0] == '.')) return std::nullopt;
    float v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
    return v;
}

std::string ShortestText(double value, bool single) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    char buf[64];
    // With no precision given, to_chars writes the fewest digits that read back to the same value.
    // The cast matters: 0.1f kept as a double would need many more digits than "1e-01".
    auto r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value), std::chars_format::scientific)
                    : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = sci.find('e');
    int exponent = 0;
    // from_chars refuses a '+', so it is stepped over: "1e+20" is read from the '2', "1e-05" from
    // the '-'.
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);
    const bool negative = sci[0] == '-';
    std::string digits;
    // negative doubles as an offset of 0 or 1 that skips the sign; "-3.12e+02" yields the digits
    // 312.
    for (char c : sci.substr(negative, e - negative))
        if (c != '.') digits.push_back(c);
    std::string out = negative ? "-" : "";
    if (exponent < -4 || exponent >= 15) {
        // Exponent form with the shortest digits: "1E-05", "3.5E+20".
        out += digits[0];
        if (digits.size() > 1) out += '.' + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        return out + exp;
    }
    // 0.00123 has digits 123 and exponent -3, so two zeros go between "0." and the digits.
    if (exponent < 0) return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    // Digits before the point: 49.5 is 4.95e+01, so two of 495 come first. 1500 has digits 15 and
    // whole 4, so two zeros are appended.
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + '.' + digits.substr(whole);
}

std::string FormatFloat(float value) { return ShortestText(value, true); }

const char* FormatBoolean(bool value) { return value ? "True" : "False"; }

} // namespace engine::InvariantText
