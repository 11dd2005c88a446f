/*
 * Computes MD5 digests with OpenSSL's one-shot EVP_Digest and writes them as hexadecimal text. The
 * string forms pass their bytes, unchanged, to the span version of Hash.
 */
#include "engine/crypto/Md5.h"

#include <openssl/evp.h>

namespace engine {

Md5::Digest Md5::Hash(std::span<const uint8_t> bytes) {
    Digest d{};
    unsigned int len = 0;
    // EVP_Digest only fails on allocation failure; the zero digest is then returned.
    EVP_Digest(bytes.data(), bytes.size(), d.data(), &len, EVP_md5(), nullptr);
    return d;
}

Md5::Digest Md5::Hash(std::string_view bytes) {
    return Hash(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string Md5::ToHex(const Digest& digest) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string s;
    s.reserve(32);
    for (uint8_t b : digest) {
        // High half first, so byte 0x0F becomes "0f" and 16 bytes fill the 32 reserved characters.
        s.push_back(hex[b >> 4]);
        s.push_back(hex[b & 15]);
    }
    return s;
}

std::string Md5::Hex(std::string_view bytes) { return ToHex(Hash(bytes)); }

} // namespace engine
