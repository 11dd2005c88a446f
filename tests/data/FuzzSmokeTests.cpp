// The fuzz entry over the fixtures and a few thousand deterministic mutations of them,
// so that every test run covers the load path's bad-input handling. fuzz/run.sh runs
// the same entry under libFuzzer for longer.
#include "RecordLoadFuzz.h"
#include "RecordTest.h"

#include "engine/core/Log.h"

namespace {
using Bytes = std::string;

std::vector<Bytes> Seeds() {
    auto read = [](const std::string& name) {
        return TempFolder::Read(std::filesystem::path(CARDMERE_SOURCE_DIR) / "tests/data/fixtures" / name);
    };
    std::vector<Bytes> seeds;
    const char* records[] = {"GameData", "PlayerData", "CommonSetting"};
    for (int i = 0; i < 3; ++i) {
        seeds.push_back(Bytes(1, static_cast<char>(RecordLoadFuzz::GameDataValue + i)) + read(std::string(records[i]) + ".value"));
        seeds.push_back(Bytes(1, static_cast<char>(RecordLoadFuzz::GameDataXml + i)) + read(std::string(records[i]) + ".xml"));
    }
    for (const char* text : {"2_5_3_True_False", "-2_-2_0_False", "12|Heart_1|Spade_7|Club", "3_1_12_4_False_-77.5_31_0",
                             "2024-03-09T18:45:12.5+01:00"})
        seeds.push_back(Bytes(1, static_cast<char>(RecordLoadFuzz::TextReaders)) + text);
    seeds.push_back(Bytes(1, static_cast<char>(RecordLoadFuzz::PrefsFile)) +
                    R"({"format": "cardmere-prefs", "version": 1, "strings": {"GameData": ")" + read("GameData.value") + "\"}}");
    return seeds;
}

// Values the records' readers must refuse or survive, put where a value stood.
const char* const Tokens[] = {"", "-1", "2147483648", "-2147483649", "99999999999999999999", "NaN", "INF", "1e39", "1,5",
                              "Joker", "Playing", "playing", "true", "True", "0001-01-01T00:00:00", "9999-12-31T23:59:59.9999999Z",
                              "&amp;", "&bogus;", "<x>", "</GameData>", "<![CDATA[1]]>", "\xFF\xFE", "\x01", "=", "A"};

Bytes Mutate(Bytes in, engine::RandomGenerator& r) {
    const int rounds = r.Range(1, 4);
    for (int k = 0; k < rounds && !in.empty(); ++k) {
        const std::size_t size = in.size();
        // Byte 0 chooses the mode; keep it most of the time so every mode is reached.
        const std::size_t at = size > 1 ? static_cast<std::size_t>(r.Range(1, static_cast<int>(size))) : 0;
        switch (r.Range(0, 7)) {
        case 0: in[at] = static_cast<char>(in[at] ^ (1 << r.Range(0, 8))); break;
        case 1: in.erase(at, static_cast<std::size_t>(r.Range(1, 17))); break;
        case 2: in.insert(at, Bytes(static_cast<std::size_t>(r.Range(1, 5)), static_cast<char>(r.Range(0, 256)))); break;
        case 3: in.resize(at); break;
        case 4: in.insert(at, in.substr(at, static_cast<std::size_t>(r.Range(1, 200)))); break;
        default: {
            // Swap the text of one element for a token.
            const std::size_t open = in.find('>', at);
            const std::size_t close = open == Bytes::npos ? Bytes::npos : in.find('<', open);
            if (close != Bytes::npos) in.replace(open + 1, close - open - 1, Tokens[r.Range(0, static_cast<int>(std::size(Tokens)))]);
            break;
        }
        }
    }
    return in;
}
}

using FuzzSmoke = RecordTest;

TEST_F(FuzzSmoke, SeedsAndMutationsKeepTheInvariants) {
    const auto seeds = Seeds();
    engine::LogCapture quiet;
    std::string why;
    for (const Bytes& seed : seeds) {
        ASSERT_TRUE(RecordLoadFuzz::Run(reinterpret_cast<const uint8_t*>(seed.data()), seed.size(), &why)) << why;
    }
    engine::RandomGenerator r(42);
    for (int i = 0; i < 3000; ++i) {
        const Bytes input = Mutate(seeds[static_cast<std::size_t>(r.Range(0, static_cast<int>(seeds.size())))], r);
        ASSERT_TRUE(RecordLoadFuzz::Run(reinterpret_cast<const uint8_t*>(input.data()), input.size(), &why))
            << why << " (mutation " << i << ")";
    }
}
