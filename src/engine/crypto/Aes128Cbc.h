#pragma once
// AES-128 in CBC mode with PKCS#7 padding (OpenSSL's libcrypto underneath).
// Key and IV are 16 bytes each; anything else is refused rather than padded.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Aes128Cbc {
public:
    static constexpr std::size_t KeySize = 16;
    static constexpr std::size_t BlockSize = 16;

    // Empty optional when key or IV is not 16 bytes or the cipher cannot run.
    static std::optional<std::vector<uint8_t>> Encrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                                       std::span<const uint8_t> plain);
    // Empty optional (and a reason in *error) on a bad key/IV, a length that is not a
    // whole number of blocks, or invalid padding.
    static std::optional<std::vector<uint8_t>> Decrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                                       std::span<const uint8_t> cipher, std::string* error = nullptr);
};

} // namespace engine
