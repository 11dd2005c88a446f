#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding). Decoding is strict: no
// whitespace, a length that is a multiple of 4, padding only at the end and
// zero bits under it, so a damaged value is noticed instead of half-read.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64 {
public:
    static constexpr std::string_view Alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

    static std::string Encode(std::span<const uint8_t> bytes);
    static std::string Encode(std::string_view bytes);
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text, std::string* error = nullptr);
};

} // namespace engine
