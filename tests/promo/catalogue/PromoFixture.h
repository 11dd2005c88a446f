/*
 * Builds a game catalogue in the form the manager downloads, serves it over HTTP and drives the
 * manager until it is idle. A test first places its files with Serve and ServeBundle, then calls
 * StartRun, which performs the downloads before it returns, and then looks at Names, Requests and
 * the cached files. The server and its folder are shared by the tests of a suite, so SetUp empties
 * the platform folders each time. The data folder belongs to one test and survives its runs, which
 * is how caching between runs can be checked.
 */
#pragma once
// Shared set-up of the catalogue tests: a fresh data folder, a real HTTP server on
// 127.0.0.1 serving a folder the test fills with a catalogue, an injected clock, and
// "runs" of the game (a new manager after Engine::Reset and a reload of the
// preferences, as a restart would give).
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/DateTime.h"
#include "data/SerializerHelper.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/TempFolder.h"
#include "promo/MoreGameManager.h"
#include "resources/Config.h"
#include "servers/TestServer.h"

namespace promo_test {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so use IsCached to tell a missing file from
// an empty one.
inline std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The parent folder is created because SetUp removes it before each test. The stream is a
// temporary that closes at the end of the statement, so the bytes are on disk before the server is
// asked for them.
inline void WriteBytes(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string Svg(int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
           "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"#c42\"/></svg>";
}

// Icon and DescIcon must agree with the entry names BundleFor writes: "Alpha" gives
// icons/Alpha.svg and AlphaPromo.svg.
inline MoreGameItem Game(int id, const std::string& name, int weight, bool hot = false) {
    MoreGameItem g;
    g.Id = id;
    g.Name = name;
    g.Icon = name;
    g.DescIcon = name + "Promo";
    g.LinkAndroid = "com.example." + name;
    g.LinkAmazon = "com.example.amazon." + name;
    g.Probability = weight;
    g.IsHot = hot;
    return g;
}

inline MoreGameConfig Catalogue(int version, std::vector<MoreGameItem> games, int kind1 = 3) {
    MoreGameConfig c;
    c.Version = version;
    c.Kind1LunchCount = kind1;
    c.Kind0DayCount = 2;
    *c.MoreGameList = std::move(games);
    return c;
}

// The server's form: the XML text with its characters reversed.
inline std::string Reversed(const MoreGameConfig& c) {
    return MoreGameManager::ReverseText(QuennUtilities::SerializerHelper::Serialize(c));
}

// The four text-table keys of each name.
inline std::string TextTable(const std::vector<std::string>& names) {
    // Names go into the JSON without escaping, so they must not contain quotes or backslashes.
    std::string json = "{";
    for (const auto& n : names) {
        // A size above 1 means that an entry already follows the opening brace, so the first name
        // gets no comma.
        if (json.size() > 1) json += ",";
        json += "\"" + n + "\":\"" + n + " full\",\"" + n + "Short\":\"" + n + " short\",\"" + n +
                "Desc\":\"" + n + " description\",\"" + n + "ShortDesc\":\"" + n + " in brief\"";
    }
    return json + "}";
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// A ZIP archive of the entries, through libzip.
inline std::string Zip(const Entries& entries) {
    // An empty result means that the archive could not be made.
    char pattern[] = "/tmp/cardmere-zip-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) return {};
    close(fd);
    int error = 0;
    zip_t* za = zip_open(pattern, ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za) return {};
    for (const auto& [name, bytes] : entries) {
        // The final 0 leaves ownership of the bytes with the caller. libzip reads them when the
        // archive is closed, so the entries must live until zip_close.
        zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
        // A successful zip_file_add takes over the source, so it is freed here on failure only.
        if (!src || zip_file_add(za, name.c_str(), src, ZIP_FL_OVERWRITE) < 0) zip_source_free(src);
    }
    // The archive is written at this point, so the file must not be read earlier.
    zip_close(za);
    std::string out = ReadBytes(pattern);
    fs::remove(pattern);
    return out;
}

// Pictures for every game and the text table of their names.
inline std::string BundleFor(const MoreGameConfig& c, const std::string& english = "") {
    // A non-empty english replaces the generated text table, which lets a test serve a table of
    // its own.
    Entries entries;
    std::vector<std::string> names;
    for (const auto& g : *c.MoreGameList) {
        names.push_back(g.Name);
        entries.emplace_back("icons/" + g.Icon + ".svg", Svg(120, 120));
        entries.emplace_back(g.DescIcon + ".svg", Svg(400, 200));
    }
    entries.emplace_back("English.json", english.empty() ? TextTable(names) : english);
    return Zip(entries);
}

// A time in March 2025 at a fixed offset of 60 minutes, so results do not depend on the machine's
// time zone. The day must exist, as the result is dereferenced unchecked.
inline DateTime LocalTime(int day, int hour, int minute = 0) {
    return *DateTime::FromParts(2025, 3, day, hour, minute, 0, 0, DateTimeKind::Local, 60);
}

class PromoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/cardmere-promo-XXXXXX";
        // mkdtemp writes the final name into the array. If it fails, server_ stays null and SetUp
        // stops each test with a message.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        serverFolder_ = pattern;
        server_ = new cardmere::testing::TestServer(serverFolder_);
    }
    static void TearDownTestSuite() {
        // The server goes before the folder it serves.
        delete server_;
        server_ = nullptr;
        std::error_code ec;
        fs::remove_all(serverFolder_, ec);
    }

    void SetUp() override {
        ASSERT_TRUE(server_ && server_->Running()) << "test server did not start";
        std::error_code ec;
        fs::remove_all(serverFolder_ / "Android", ec);
        fs::remove_all(serverFolder_ / "Amazon", ec);
        engine::Engine::Reset();
        Config::Reset();
        // Has to follow Config::Reset so that the test server's address is the one in force.
        Config::SetServerBaseUrl(server_->Url());
        engine::PlayerPrefs::Reload();
        now_ = LocalTime(1, 12);
        // Reads now_ at every call, so Advance also takes effect on a manager that already exists.
        MoreGameManager::Clock = [this] { return now_; };
        MoreGameManager::isInstalled = nullptr;
        MoreGameManager::RandomRange = nullptr;
        MoreGameManager::AmazonPlatform = false;
        server_->ClearRequests();
    }
    void TearDown() override {
        engine::Engine::Reset();
        Config::Reset();
        // The clock refers to this fixture and must not outlive it.
        MoreGameManager::Clock = nullptr;
        MoreGameManager::isInstalled = nullptr;
        MoreGameManager::RandomRange = nullptr;
        MoreGameManager::AmazonPlatform = false;
    }

    void Serve(const MoreGameConfig& c) { WriteBytes(serverFolder_ / "Android/moregameconfig", Reversed(c)); }
    void ServeText(const std::string& reversedConfig) {
        WriteBytes(serverFolder_ / "Android/moregameconfig", reversedConfig);
    }
    void ServeBundle(const std::string& bytes) { WriteBytes(serverFolder_ / "Android/moregamedata", bytes); }
    void StopServingBundle() {
        std::error_code ec;
        fs::remove(serverFolder_ / "Android/moregamedata", ec);
    }
    // Moves the wall time and keeps the offset: 24 hours after 1 March 12:00 is 2 March 12:00.
    void Advance(int64_t hours) {
        now_ = *DateTime::FromTicks(now_.WallTicks() + hours * 3600 * DateTime::TicksPerSecond, DateTimeKind::Local,
                                    now_.OffsetMinutes());
    }

    // A new run of the game: everything in memory is gone, the data folder stays.
    // Steps frames until the manager has nothing left to do.
    MoreGameManager& StartRun(int minFrames = 2) {
        engine::Engine::Reset();
        engine::PlayerPrefs::Reload();
        // Requests() then reports this run alone.
        server_->ClearRequests();
        auto* node = engine::Engine::Get().CreateNode("MoreGame");
        // The node owns the manager, so the returned reference must not be used after the next
        // StartRun or Engine::Reset.
        auto& m = node->AddComponent<MoreGameManager>();
        RunUntilIdle(m, minFrames);
        return m;
    }
    static void RunUntilIdle(MoreGameManager& m, int minFrames = 2) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int frame = 0; std::chrono::steady_clock::now() < deadline; ++frame) {
            engine::Engine::Get().Step(1.0f / 60);
            // A manager that has not started its work also has no coroutines, hence the minimum:
            // with 2, the earliest return is after the third step, frame 2.
            if (frame >= minFrames && m.RunningCoroutines() == 0 && !m.canTryDownload) return;
            // Gives the server's thread time to answer; the deadline above is in real time for the
            // same reason.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "the catalogue manager did not settle";
    }

    // The server's log with the random "t" values cut off ("GET /Android/moregameconfig").
    std::vector<std::string> Requests() const {
        std::vector<std::string> out;
        for (auto line : server_->Requests()) {
            const auto q = line.find("?t=");
            if (q != std::string::npos) {
                // Skips the three characters of "?t=". The value must be a number from 1 to 9999.
                const int t = std::stoi(line.substr(q + 3));
                EXPECT_TRUE(t >= 1 && t <= 9999) << line;
                line.erase(q);
            }
            out.push_back(line);
        }
        return out;
    }

    static std::vector<std::string> Names(const MoreGameManager& m) {
        std::vector<std::string> names;
        // No catalogue and an empty one both give an empty list.
        if (m.MoreGameItemList)
            for (const auto& g : *m.MoreGameItemList) names.push_back(g.Name);
        return names;
    }
    std::string Cached(const std::string& name) const { return ReadBytes(data_.Path() / name); }
    bool IsCached(const std::string& name) const { return fs::exists(data_.Path() / name); }

    static inline fs::path serverFolder_;
    static inline cardmere::testing::TestServer* server_ = nullptr;
    TempFolder data_;
    DateTime now_;
    engine::LogCapture log_;
};

// Written as Requests() returns them, without the "t" value.
inline const std::string kConfigRequest = "GET /Android/moregameconfig";
inline const std::string kBundleRequest = "GET /Android/moregamedata";

} // namespace promo_test
