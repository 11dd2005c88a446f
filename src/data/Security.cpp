/*
 * Scrambles a record's text for storage and restores it. Encrypt draws a fresh key, encrypts,
 * encodes as Base64 and inserts the key at a place that depends only on the length. Decrypt works
 * that place out again, lifts the key out and runs the steps backwards, giving the reason when one
 * of them fails.
 */
#include "data/Security.h"

#include "engine/core/Random.h"
#include "engine/crypto/Aes128Cbc.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Utf8.h"

#include <cassert>

namespace QuennUtilities::Security {
namespace {
// A view, not a copy: the text must outlive the span.
std::span<const uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }
}

std::string Security::RandomKey() {
    std::string key(KeyLength, 'A');
    // KeySeed has 64 characters, so the valid indexes are 0 to 63.
    for (char& c : key) c = KeySeed[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(KeySeed.size())))];
    return key;
}

std::string Security::Encrypt(std::string_view text) { return EncryptWithKey(text, RandomKey()); }

std::string Security::EncryptWithKey(std::string_view text, std::string_view key) {
    assert(key.size() == KeyLength);
    const auto cipher = Cryptography::AesEncrypt(key, Bytes(text));
    if (!cipher) return {}; // only a malformed key gets here; an empty value reads as "nothing stored"
    std::string b = engine::Base64::Encode(*cipher);
    // Inserting 16 characters leaves the length mod 16 unchanged, which is how Decrypt finds p
    // again. A 5-byte text pads to 16 cipher bytes and 24 Base64 characters, so p = 8; the stored
    // 40 characters give 8 too.
    const std::size_t p = b.size() % KeyLength;
    b.insert(p, key);
    return b;
}

std::optional<std::string> Security::Decrypt(std::string_view value, std::string* error) {
    const std::size_t p = value.size() % KeyLength;
    // True exactly for values under 16 characters, the empty one included: with 15, p is 15 and 31
    // would be needed. Past this check both substr calls stay in range.
    if (value.size() < p + KeyLength) {
        if (error) *error = "stored value is too short";
        return std::nullopt;
    }
    const std::string_view key = value.substr(p, KeyLength);
    std::string b;
    b.reserve(value.size() - KeyLength);
    b.append(value.substr(0, p));
    b.append(value.substr(p + KeyLength));
    std::string why;
    const auto cipher = engine::Base64::Decode(b, &why);
    if (!cipher) {
        if (error) *error = "stored value is not Base64: " + why;
        return std::nullopt;
    }
    const auto plain = Cryptography::AesDecrypt(key, *cipher, &why);
    if (!plain) {
        if (error) *error = "stored value does not decrypt: " + why;
        return std::nullopt;
    }
    return engine::Utf8::Sanitize(std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()));
}

std::optional<std::vector<uint8_t>> Cryptography::AesEncrypt(std::string_view key, std::span<const uint8_t> bytes) {
    return engine::Aes128Cbc::Encrypt(Bytes(key), Bytes(key), bytes);
}

// Key and IV must be the same pair that AesEncrypt used, hence the key text for both.
std::optional<std::vector<uint8_t>> Cryptography::AesDecrypt(std::string_view key, std::span<const uint8_t> bytes,
                                                             std::string* error) {
    return engine::Aes128Cbc::Decrypt(Bytes(key), Bytes(key), bytes, error);
}

} // namespace QuennUtilities::Security
