/*
 * Converts between bytes and padded Base64 text, three bytes to four digits. Encoding handles full
 * groups first and then a tail of one or two bytes. Decoding is strict: it looks each character up
 * in a table built at compile time, treats the last group separately because only that one may be
 * padded, and returns nothing at the first fault.
 */
#include "engine/crypto/Base64.h"

#include <array>
#include <cstring>

namespace engine {
namespace {
// Characters outside the alphabet map to -1. The cast to uint8_t keeps the index from going
// negative where char is signed.
constexpr std::array<int8_t, 256> MakeTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = -1;
    for (std::size_t i = 0; i < Base64::Alphabet.size(); ++i) t[static_cast<uint8_t>(Base64::Alphabet[i])] = static_cast<int8_t>(i);
    return t;
}
constexpr auto Table = MakeTable();

void Fail(std::string* error, const char* why) { if (error) *error = why; }
} // namespace

std::string Base64::Encode(std::span<const uint8_t> in) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.resize((in.size() + 2) / 3 * 4);
    std::size_t o = 0, i = 0;
    for (; i + 3 <= in.size(); i += 3) {
        const uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        out[o++] = Alphabet[(v >> 18) & 63];
        out[o++] = Alphabet[(v >> 12) & 63];
        out[o++] = Alphabet[(v >> 6) & 63];
        out[o++] = Alphabet[v & 63];
    }
    const std::size_t rest = in.size() - i;
    // One leftover byte becomes two digits and "==", two become three digits and "=". The byte
    // 0x4D gives v = 0x4D0000, hence digits 19 and 16.
    if (rest) {
        uint32_t v = uint32_t(in[i]) << 16;
        if (rest == 2) v |= uint32_t(in[i + 1]) << 8;
        out[o++] = Alphabet[(v >> 18) & 63];
        out[o++] = Alphabet[(v >> 12) & 63];
        out[o++] = rest == 2 ? Alphabet[(v >> 6) & 63] : '=';
        out[o++] = '=';
    }
    return out;
}

std::string Base64::Encode(std::string_view bytes) {
    return Encode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text, std::string* error) {
    if (text.size() % 4 != 0) {
        Fail(error, "Base64 length is not a multiple of 4");
        return std::nullopt;
    }
    if (text.empty()) return std::vector<uint8_t>();
    std::size_t pad = 0;
    // Reading the second-last character is in range because the text holds at least 4 characters
    // here.
    if (text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<uint8_t> out(text.size() / 4 * 3 - pad);
    const auto* in = reinterpret_cast<const uint8_t*>(text.data());
    const std::size_t groups = text.size() / 4;
    std::size_t o = 0;
    for (std::size_t g = 0; g + 1 < groups; ++g, in += 4) {
        const int a = Table[in[0]], b = Table[in[1]], c = Table[in[2]], d = Table[in[3]];
        // A single -1 makes the combined value negative, so one test covers all four digits.
        if ((a | b | c | d) < 0) {
            Fail(error, std::memchr(in, '=', 4) ? "Base64 padding in the middle" : "Base64 text holds a character outside the alphabet");
            return std::nullopt;
        }
        const uint32_t v = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | uint32_t(d);
        out[o++] = static_cast<uint8_t>(v >> 16);
        out[o++] = static_cast<uint8_t>(v >> 8);
        out[o++] = static_cast<uint8_t>(v);
    }
    // The last group may end in padding, and the bits under it must be zero.
    const std::size_t digits = 4 - pad;
    uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        v <<= 6;
        // The shift above still runs for padded places, so the digits end up at the same bit
        // positions as in a full group.
        if (k >= digits) continue;
        const int d = Table[in[k]];
        if (d < 0) {
            Fail(error, in[k] == '=' ? "Base64 padding in the middle" : "Base64 text holds a character outside the alphabet");
            return std::nullopt;
        }
        v |= static_cast<uint32_t>(d);
    }
    // Two digits carry 12 bits but only one byte, so the low 16 bits of v must be zero; with three
    // digits it is the low 8. Digits 19 and 17 give 0x4D1000, which is refused, while 19 and 16
    // give 0x4D0000 and pass. Each byte sequence therefore has just one accepted spelling.
    if (digits < 4 && (v & (digits == 2 ? 0xFFFFu : 0xFFu)) != 0) {
        Fail(error, "Base64 padding covers non-zero bits");
        return std::nullopt;
    }
    out[o++] = static_cast<uint8_t>(v >> 16);
    if (digits >= 3) out[o++] = static_cast<uint8_t>(v >> 8);
    if (digits == 4) out[o++] = static_cast<uint8_t>(v);
    return out;
}

} // namespace engine
