#include "engine/crypto/Utf8.h"

#include <cstdint>
#include <cstring>

namespace engine {
namespace {
// Length of the valid sequence starting at i, or 0 with `bad` set to the number of
// bytes that form the maximal invalid subpart (at least 1).
std::size_t SequenceAt(std::string_view s, std::size_t i, std::size_t& bad) {
    const auto b = [&](std::size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t c = b(i);
    bad = 1;
    if (c < 0x80) return 1;
    std::size_t need;
    uint8_t lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) need = 1;
    else if (c == 0xE0) { need = 2; lo = 0xA0; }
    else if (c >= 0xE1 && c <= 0xEC) need = 2;
    else if (c == 0xED) { need = 2; hi = 0x9F; }
    else if (c >= 0xEE && c <= 0xEF) need = 2;
    else if (c == 0xF0) { need = 3; lo = 0x90; }
    else if (c >= 0xF1 && c <= 0xF3) need = 3;
    else if (c == 0xF4) { need = 3; hi = 0x8F; }
    else return 0;
    for (std::size_t k = 1; k <= need; ++k) {
        if (i + k >= s.size()) { bad = k; return 0; }
        const uint8_t t = b(i + k);
        const uint8_t l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
        if (t < l || t > h) { bad = k; return 0; }
    }
    return need + 1;
}
} // namespace

bool Utf8::IsValid(std::string_view s) {
    std::size_t bad;
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        // Stored records are nearly all ASCII: skip it eight bytes at a time.
        while (i + 8 <= n) {
            uint64_t w;
            std::memcpy(&w, s.data() + i, 8);
            if (w & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= n) break;
        if (static_cast<uint8_t>(s[i]) < 0x80) { ++i; continue; }
        const std::size_t len = SequenceAt(s, i, bad);
        if (!len) return false;
        i += len;
    }
    return true;
}

std::string Utf8::Sanitize(std::string_view s) {
    if (IsValid(s)) return std::string(s);
    std::string out;
    out.reserve(s.size() + 8);
    std::size_t bad;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = SequenceAt(s, i, bad);
        if (n) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            out.append("\xEF\xBF\xBD");
            i += bad;
        }
    }
    return out;
}

} // namespace engine
