/*
 * Runs AES-128-CBC over a whole buffer through OpenSSL's EVP interface. Encrypt and Decrypt both
 * go through Run, which checks sizes, sets up a context, feeds the input in one update and lets
 * the final call deal with the padding. Each failure returns an empty optional; Encrypt passes no
 * error slot, so its reason is dropped.
 */
#include "engine/crypto/Aes128Cbc.h"

#include <climits>
#include <memory>
#include <openssl/evp.h>

namespace engine {
namespace {
// Lets the context be released on every return path.
struct CtxFree { void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); } };
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

void Fail(std::string* error, const char* why) { if (error) *error = why; }

std::optional<std::vector<uint8_t>> Run(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                        std::span<const uint8_t> in, std::string* error) {
    if (key.size() != Aes128Cbc::KeySize || iv.size() != Aes128Cbc::BlockSize) {
        Fail(error, "AES key and IV must be 16 bytes");
        return std::nullopt;
    }
    // EVP lengths are int, and keeping one block in reserve means n1 + n2 cannot overflow either.
    if (in.size() > static_cast<std::size_t>(INT_MAX) - Aes128Cbc::BlockSize) {
        Fail(error, "AES input too long");
        return std::nullopt;
    }
    // Padding always adds 1 to 16 bytes, so even an empty plain text encrypts to one block and
    // empty cipher text is never valid.
    if (!encrypt && (in.empty() || in.size() % Aes128Cbc::BlockSize != 0)) {
        Fail(error, "cipher text is not a whole number of AES blocks");
        return std::nullopt;
    }
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
        Fail(error, "AES cipher could not be set up");
        return std::nullopt;
    }
    // One spare block holds the padding: 20 bytes in give n1 = 16 and n2 = 16, and the 36-byte
    // buffer is then cut to 32.
    std::vector<uint8_t> out(in.size() + Aes128Cbc::BlockSize);
    int n1 = 0, n2 = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n1, in.data(), static_cast<int>(in.size())) != 1) {
        Fail(error, "AES cipher failed");
        return std::nullopt;
    }
    // When decrypting, the last block is held back until here so its padding can be checked and
    // removed. A wrong key usually shows up at this point.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + n1, &n2) != 1) {
        Fail(error, encrypt ? "AES cipher failed" : "AES padding is invalid");
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(n1 + n2));
    return out;
}
} // namespace

std::optional<std::vector<uint8_t>> Aes128Cbc::Encrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                                       std::span<const uint8_t> plain) {
    return Run(true, key, iv, plain, nullptr);
}

std::optional<std::vector<uint8_t>> Aes128Cbc::Decrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                                       std::span<const uint8_t> cipher, std::string* error) {
    return Run(false, key, iv, cipher, error);
}

} // namespace engine
