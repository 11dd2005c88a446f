/*
 * Checks AES-128-CBC, Base64, MD5, UTF-8 repair and locale-free number text against published
 * vectors and chosen edge cases. The tests are independent of each other and share only two
 * helpers that turn hex digits or characters into bytes. Decoding and parsing give an optional
 * result, so a plain false check means that the input was refused.
 */
#include "engine/crypto/Aes128Cbc.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/InvariantText.h"
#include "engine/crypto/Md5.h"
#include "engine/crypto/Utf8.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace engine;

namespace {
std::vector<uint8_t> Hex(std::string_view hex) {
    std::vector<uint8_t> out;
    // Reads two digits per byte, so "2b" becomes 43. A single digit left at the end is dropped,
    // and std::stoi throws on a pair that does not start with a hex digit.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }
}

// The CBC-AES128 example of NIST SP 800-38A (F.2.1), plus the full PKCS#7 block that
// a whole-block input gets.
TEST(Aes128Cbc, MatchesTheNistVectorAndPadsWholeBlocks) {
    const auto key = Hex("2b7e151628aed2a6abf7158809cf4f3c");
    const auto iv = Hex("000102030405060708090a0b0c0d0e0f");
    const auto plain = Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    const auto cipher = Aes128Cbc::Encrypt(key, iv, plain);
    ASSERT_TRUE(cipher);
    // The 32 input bytes fill two blocks, and padding adds a third: 32 + 16 = 48. Only the first
    // 32 are compared with the published result.
    ASSERT_EQ(cipher->size(), 48u);
    EXPECT_EQ(std::vector<uint8_t>(cipher->begin(), cipher->begin() + 32),
              Hex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"));
    EXPECT_EQ(Aes128Cbc::Decrypt(key, iv, *cipher), plain);
}

TEST(Aes128Cbc, RefusesBadKeysLengthsAndPadding) {
    const auto key = Bytes("0123456789abcdef");
    std::string error;
    EXPECT_FALSE(Aes128Cbc::Encrypt(Bytes("short"), key, Bytes("x")));
    EXPECT_FALSE(Aes128Cbc::Decrypt(key, Bytes("short"), std::vector<uint8_t>(16), &error));
    EXPECT_FALSE(Aes128Cbc::Decrypt(key, key, {}, &error));
    // 17 bytes is one more than a block. The message checked next comes from this last call.
    EXPECT_FALSE(Aes128Cbc::Decrypt(key, key, std::vector<uint8_t>(17), &error));
    EXPECT_NE(error.find("block"), std::string::npos);

    // Five bytes of text take eleven bytes of padding, so the cipher is a single block. Key and
    // text are fixed, which makes the damaged result the same on every run.
    auto cipher = *Aes128Cbc::Encrypt(key, key, Bytes("hello"));
    cipher.back() ^= 0x5A; // lands in the padding byte after decryption
    EXPECT_FALSE(Aes128Cbc::Decrypt(key, key, cipher, &error));
    EXPECT_NE(error.find("padding"), std::string::npos);
}

TEST(Base64, EncodesTheRfcVectorsAndReadsThemBack) {
    // The lengths 0 to 6 cover each remainder by three: one byte left over ends in two padding
    // signs, two bytes in one.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (auto [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(std::string_view(plain)), encoded);
        EXPECT_EQ(Base64::Decode(encoded), Bytes(plain)) << encoded;
    }
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
}

TEST(Base64, RejectsMalformedText) {
    // Two cases look well formed but carry stray bits. In "Zh==" the h is 33, whose low four bits
    // should be zero as in "Zg==", and in "Zm9=" the 9 is 61, where the low two bits should be
    // zero.
    for (const char* bad : {"Zg=", "Zg", "Z===", "====", "Zg==Zg==", "Zm9v\n", "Zm 9", "Zm9*", "Zh==", "Zm9=", "=Zm9"}) {
        std::string error;
        EXPECT_FALSE(Base64::Decode(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(Md5, MatchesTheRfcVectors) {
    EXPECT_EQ(Md5::Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5::Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5::Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(Utf8, ReplacesEachInvalidSequenceOnce) {
    // Bytes that begin a valid sequence are replaced together, so E2 82 gives one mark. ED cannot
    // be followed by A0, so each of those three bytes gets its own. Some literals are split so
    // that a following letter is not read as part of the hex escape.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
        {"\xE2\x82", "\xEF\xBF\xBD"},                         // truncated three-byte sequence
        {"\xE2\x82" "A", "\xEF\xBF\xBD" "A"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // surrogate: not a prefix of anything valid
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},             // overlong
        {"\xF0\x9F\x83\x81", "\xF0\x9F\x83\x81"},
    };
    for (const auto& [in, out] : cases) {
        // Ties the two functions together: text is valid exactly when repair leaves it unchanged.
        EXPECT_EQ(Utf8::IsValid(in), in == out);
        EXPECT_EQ(Utf8::Sanitize(in), out);
    }
}

TEST(InvariantText, ParsesLikeTheRecordsExpect) {
    using namespace InvariantText;
    EXPECT_EQ(ParseInt32(" -52 "), -52);
    EXPECT_EQ(ParseInt32("+7"), 7);
    EXPECT_EQ(ParseInt32("2147483647"), 2147483647);
    // 2147483648 is one above the largest value and is refused, not wrapped round.
    for (const char* bad : {"", "-", "+", "2147483648", "1.0", "12a", "0x10", "+-1", "99999999999999999999"})
        EXPECT_FALSE(ParseInt32(bad)) << bad;
    EXPECT_EQ(ParseBoolean("tRuE"), true);
    // Compared with false on purpose: a refused text would also count as false in a plain check.
    EXPECT_EQ(ParseBoolean("False"), false);
    EXPECT_FALSE(ParseBoolean("1"));
    EXPECT_FALSE(ParseBoolean("yes"));
    for (const char* bad : {"", "inf", "nan", "1e999", "1,5", "abc", "1.5x"}) EXPECT_FALSE(ParseFloat(bad)) << bad;
}

TEST(InvariantText, FloatsReadBackExactly) {
    using namespace InvariantText;
    EXPECT_EQ(FormatFloat(-312.0f), "-312");
    EXPECT_EQ(FormatFloat(49.5f), "49.5");
    EXPECT_EQ(FormatFloat(0.1f), "0.1");
    // The exponent form starts below 0.0001 and has at least two exponent digits.
    EXPECT_EQ(FormatFloat(1e-5f), "1E-05");
    EXPECT_EQ(FormatFloat(1e-4f), "0.0001");
    // The nearest float is really 100000000376832; the text holds only the digits needed to read
    // the same float back.
    EXPECT_EQ(FormatFloat(1e14f), "100000000000000");
    EXPECT_EQ(FormatFloat(3e20f), "3E+20");
    for (float f : {0.1f, -163.37f, 1.0f / 3.0f, 1e-7f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, -0.0f, 123456789.0f}) {
        const auto back = ParseFloat(FormatFloat(f));
        ASSERT_TRUE(back) << FormatFloat(f);
        // Compares bits because -0.0f equals 0.0f under ==, so a lost sign would go unnoticed.
        EXPECT_EQ(std::memcmp(&*back, &f, sizeof f), 0) << FormatFloat(f);
    }
}
