#pragma once
// The scrambled form of a stored record. Given a text X and a fresh 16-character key R
// drawn from KeySeed:
//     B = Base64(AES-128-CBC-PKCS#7(UTF-8 of X, key = iv = UTF-8 of R))
//     stored = B[0, p) + R + B[p, end)   with p = length(B) mod 16 (0, 4, 8 or 12)
// The key travels inside the value on purpose: this keeps casual edits out of the
// saved game, it is not secrecy, and other builds of the game read the same form.
// Neither the key nor the plain text is ever logged.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace QuennUtilities::Security {

class Security {
public:
    static constexpr std::string_view KeySeed = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    static constexpr std::size_t KeyLength = 16;

    static std::string Encrypt(std::string_view text);
    // Empty (with the reason in *error) when the value is too short, the rest is not
    // Base64 or the padding is wrong. Bytes that are not UTF-8 become U+FFFD.
    static std::optional<std::string> Decrypt(std::string_view value, std::string* error = nullptr);

    // 16 characters, each uniform over KeySeed, from the shared random generator.
    static std::string RandomKey();
    // Encrypt with a given key (16 KeySeed characters); Encrypt is this with RandomKey().
    static std::string EncryptWithKey(std::string_view text, std::string_view key);
};

// The same cipher over bytes: key and IV are both the UTF-8 bytes of the key text,
// which must therefore be 16 bytes long. Failures come back as an empty optional.
class Cryptography {
public:
    static std::optional<std::vector<uint8_t>> AesEncrypt(std::string_view key, std::span<const uint8_t> bytes);
    static std::optional<std::vector<uint8_t>> AesDecrypt(std::string_view key, std::span<const uint8_t> bytes,
                                                          std::string* error = nullptr);
};

} // namespace QuennUtilities::Security
