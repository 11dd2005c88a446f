/*
 * Checks the stored form of a record, which is AES ciphertext in Base64 with its 16-character key
 * inserted at an offset that follows from the length. Encrypt() draws a new key from the shared
 * random state, so tests calling it seed that state first, while EncryptWithKey() takes a given
 * key and allows exact comparison. Decrypt() returns an empty result on failure and can fill in a
 * reason. One test takes the layout apart by hand and has the openssl command decode it, which is
 * what the process helpers are for.
 */
#include "data/Security.h"

#include "TempFolder.h"
#include "engine/core/Random.h"
#include "engine/crypto/Base64.h"

#include <gtest/gtest.h>
#include <set>
#include <spawn.h>
#include <sys/wait.h>

using QuennUtilities::Security::Cryptography;
using QuennUtilities::Security::Security;

extern char** environ;

namespace {
std::string HexOf(std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    // The unsigned type matters: a negative char shifted right would give a negative index. Each
    // byte yields two digits, so K (0x4B) becomes 4b.
    for (unsigned char c : s) {
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 15]);
    }
    return out;
}

// Runs a program with fixed arguments (no shell); true when it exits with status 0.
bool RunTool(std::vector<std::string> args) {
    // These pointers lead into args, which is held by value and so stays alive and writable
    // through the spawn. The list must end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    // The exit status has a meaning only after a normal exit, so a tool ended by a signal counts
    // as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
// Also false when the program cannot be started, which lets the test below skip.
bool HaveOpenssl() { return RunTool({"openssl", "version"}); }
}

TEST(Security, EveryValueHasAFreshKeyAtItsPlace) {
    engine::Random::InitState(7);
    std::set<std::string> keys;
    // Lengths 0..80 give every Base64 length mod 16 (0, 4, 8, 12).
    std::set<std::size_t> places;
    for (std::size_t n = 0; n <= 80; ++n) {
        const std::string text(n, 'x');
        const std::string a = Security::Encrypt(text), b = Security::Encrypt(text);
        EXPECT_NE(a, b);
        // Removing the 16 key characters leaves the Base64 length, whose remainder is the key's
        // offset. Empty text pads to one block of 16 bytes, or 24 Base64 characters, so the key
        // stands at 24 % 16 = 8.
        const std::size_t p = (a.size() - 16) % 16;
        places.insert(p);
        EXPECT_EQ((a.size() - 16) % 4, 0u);
        const std::string key = a.substr(p, 16);
        keys.insert(key);
        EXPECT_EQ(key.find_first_not_of(Security::KeySeed), std::string::npos);
        // Key and Base64 share one alphabet, with only the padding sign added.
        EXPECT_EQ(a.find_first_not_of(Security::KeySeed.data() + std::string("=")), std::string::npos);
        EXPECT_EQ(Security::Decrypt(a), text);
        EXPECT_EQ(Security::Decrypt(b), text);
    }
    // Whole AES blocks make a Base64 length of 24, 44 or 64 mod 64, so 4 never occurs.
    EXPECT_EQ(places, (std::set<std::size_t>{0, 8, 12}));
    // One key per length from 0 to 80, with no repeats.
    EXPECT_EQ(keys.size(), 81u);
}

TEST(Security, EncryptWithKeyIsTheDocumentedLayout) {
    const std::string key = "Kx9+Qr/2LmZa07Tb";
    const std::string value = Security::EncryptWithKey("<GameData />", key);
    const auto cipher = Cryptography::AesEncrypt(key, std::vector<uint8_t>{'<', 'G', 'a', 'm', 'e', 'D', 'a', 't', 'a', ' ', '/', '>'});
    ASSERT_TRUE(cipher);
    const std::string b = engine::Base64::Encode(*cipher);
    // The 12 characters fill one padded block, so b has 24 characters: 8 stand before the key and
    // 16 after it.
    EXPECT_EQ(value, b.substr(0, b.size() % 16) + key + b.substr(b.size() % 16));
}

TEST(Security, DamagedValuesFailWithAReason) {
    engine::Random::InitState(8);
    // These 43 characters pad to 48 bytes and 64 Base64 characters. As 64 % 16 is 0, the key
    // stands first in this value.
    const std::string good = Security::Encrypt("<PlayerData><Coins>200</Coins></PlayerData>");
    std::string wrongKey = good;
    const std::size_t p = (good.size() - 16) % 16;
    // Choosing between A and B guarantees that the character really changes.
    wrongKey[p] = wrongKey[p] == 'A' ? 'B' : 'A';
    std::string lastBlock = good;
    lastBlock[lastBlock.size() - 4] = lastBlock[lastBlock.size() - 4] == 'A' ? 'B' : 'A';
    // The two short values are 15 characters, less than a key, and 16, a key with no ciphertext
    // behind it.
    const struct { const char* why; std::string value; } cases[] = {
        {"one character removed", good.substr(0, 20) + good.substr(21)},
        {"truncated", good.substr(0, good.size() - 4)},
        {"too short", "ABCDEFGHIJKLMNO"},
        {"key only", "ABCDEFGHIJKLMNOP"},
        {"not Base64", std::string(good.size(), '%')},
        {"padding in the middle", good.substr(0, 16) + std::string(4, '=') + good.substr(20)},
        {"wrong key", wrongKey},
        {"damaged last block", lastBlock},
        {"plain XML", "<?xml version=\"1.0\"?><GameData />"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto text = Security::Decrypt(c.value, &error);
        // A damaged value almost always fails; when the padding happens to come out
        // right the text is garbage that the XML reader then refuses.
        if (text) {
            EXPECT_NE(*text, "<PlayerData><Coins>200</Coins></PlayerData>") << c.why;
        } else {
            EXPECT_FALSE(error.empty()) << c.why;
        }
    }
    // Must fail outright, unlike the loop's cases: 63 characters remain beside the key, which is
    // not a multiple of 4.
    EXPECT_FALSE(Security::Decrypt(good.substr(0, 20) + good.substr(21)));
    EXPECT_FALSE(Security::Decrypt(""));
}

TEST(Security, InvalidUtf8InThePlainTextBecomesReplacementCharacters) {
    // The literal is split because the hex escape would otherwise take the b as another digit.
    const std::string value = Security::EncryptWithKey("a\xFF" "b", "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Security::Decrypt(value), "a\xEF\xBF\xBD" "b");
}

TEST(Cryptography, KeyMustBeSixteenBytes) {
    const std::vector<uint8_t> data{1, 2, 3};
    EXPECT_FALSE(Cryptography::AesEncrypt("short", data));
    EXPECT_FALSE(Cryptography::AesEncrypt("seventeen chars!!", data));
    const auto c = Cryptography::AesEncrypt("0123456789abcdef", data);
    ASSERT_TRUE(c);
    EXPECT_EQ(Cryptography::AesDecrypt("0123456789abcdef", *c), data);
    const auto wrong = Cryptography::AesDecrypt("0123456789abcdeF", *c);
    // A wrong key may fail on the padding or yield other bytes, so both outcomes are accepted.
    EXPECT_TRUE(!wrong || *wrong != data);
}

// What the game writes decodes with the standard tools, for every key place.
TEST(Security, StandardToolsDecodeWhatTheGameWrites) {
    if (!HaveOpenssl()) GTEST_SKIP() << "openssl not installed";
    TempFolder folder;
    engine::Random::InitState(9);
    // The text is 83 + n bytes long, which puts the key at 0, 8, 12, 0 and 8 in turn.
    for (std::size_t n : {10u, 25u, 40u, 60u, 500u}) {
        std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<PlayerData>\n  <Name>";
        text += std::string(n, 'n') + "\xC3\xA9</Name>\n</PlayerData>";
        const std::string value = Security::Encrypt(text);
        // The key's own 16 characters do not change the remainder, so the full length gives the
        // offset directly.
        const std::size_t p = value.size() % 16;
        const std::string key = value.substr(p, 16);
        const std::string b64 = value.substr(0, p) + value.substr(p + 16);
        const auto in = folder.Path() / "value.b64", out = folder.Path() / "plain.xml";
        TempFolder::Write(in, b64 + "\n");
        // The key also serves as the initialization vector, and openssl expects both in hex. -A
        // makes it read the Base64 as one line.
        ASSERT_TRUE(RunTool({"openssl", "enc", "-d", "-aes-128-cbc", "-K", HexOf(key), "-iv", HexOf(key), "-a", "-A",
                             "-in", in.string(), "-out", out.string()}));
        EXPECT_EQ(TempFolder::Read(out), text) << n;
    }
}
