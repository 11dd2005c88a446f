#pragma once
// MD5 digests (for cache names and checks, never for secrecy).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Md5 {
public:
    using Digest = std::array<uint8_t, 16>;
    static Digest Hash(std::span<const uint8_t> bytes);
    static Digest Hash(std::string_view bytes);
    // 32 lower-case hexadecimal digits.
    static std::string Hex(std::string_view bytes);
    static std::string ToHex(const Digest& digest);
};

} // namespace engine
