// The start-up check, the downloads and the cache, against a real server.
#include "promo/catalogue/PromoFixture.h"

#include "engine/time/Time.h"
#include "promo/MoreGameLocalAdsList.h"

using namespace promo_test;

namespace {

// Own entry first, a server entry named like a built-in one, one plain game.
MoreGameConfig FirstCatalogue() {
    // Version 4, with 10001 as the game's own entry. The numbers after the names are the weights
    // for the random choice, and Spiderlane repeats the name of a built-in entry to test the
    // merge.
    return Catalogue(4, {Game(10001, "Cardmere", 50), Game(10002, "Alpha", 30, true), Game(10003, "Spiderlane", 20)});
}

// What the merge leaves of FirstCatalogue: the own entry is dropped, and a built-in entry is
// appended only when the server sent none of that name.
const std::vector<std::string> kFirstNames = {"Alpha", "Spiderlane", "FreecellCove"};

TEST_F(PromoTest, FirstStartDownloadsBothFilesAndCachesThem) {
    const auto config = FirstCatalogue();
    const std::string bundle = BundleFor(config);
    Serve(config);
    ServeBundle(bundle);

    auto& m = StartRun();
    // The configuration has to come first, since its version decides whether the bundle is fetched
    // at all.
    EXPECT_EQ(Requests(), (std::vector<std::string>{kConfigRequest, kBundleRequest}));

    // Cached exactly as downloaded, under fixed names only.
    EXPECT_EQ(Cached(MoreGameManager::ConfigKey), Reversed(config));
    EXPECT_EQ(Cached(MoreGameManager::BundleFileKey), bundle);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(data_.Path())) files.push_back(e.path().filename().string());
    // A directory iterator gives no fixed order, so the names are sorted before they are compared.
    // The exact list also shows that no temporary file is left behind.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"MoreGameAB", "MoreGameConfig", "prefs.json", "prefs.json.bak"}));

    // Throws away the values in memory, so the checks below see only what a later start would find
    // on disk.
    engine::PlayerPrefs::Reload();  // what was flushed
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MoreGameConfigVersion", -1), 4);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Kind1LunchCount", -1), 3);
    EXPECT_EQ(engine::PlayerPrefs::GetString("LastCheckVersionTime"), now_.ToRoundTripString());

    // The own entry is gone, the server's Spiderlane stands for the built-in one, the
    // other built-in entry is appended.
    EXPECT_EQ(Names(m), kFirstNames);
    // The ids tell the two sources apart: 10003 is the server's Spiderlane, while built-in entries
    // have ids from 20000 up.
    EXPECT_EQ(m.MoreGameItemList->at(1).Id, 10003);
    EXPECT_EQ(m.MoreGameItemList->at(2).Id, 20002);
    // One list with two owners, not a copy: a change made through the manager's list also shows in
    // the configuration.
    EXPECT_EQ(m.MoreGameItemList.get(), m.currenConfig->MoreGameList.get());
    EXPECT_EQ(m.AppNotInstalledIndex, (std::vector<int>{0, 1, 2}));
    // Alpha 30, Spiderlane 20 and the appended FreecellCove 50. The own entry's weight, also 50,
    // is not part of the sum.
    EXPECT_EQ(m.totalProbability, 30 + 20 + 50);

    const MoreGameItem& alpha = m.MoreGameItemList->at(0);
    EXPECT_EQ(m.GetMoreGameItemNameText(alpha), "Alpha full");
    EXPECT_EQ(m.GetMoreGameItemDescText(alpha), "Alpha description");
    auto icon = m.GetMoreGameItemIconSprite(alpha);  // found by base name, folder ignored
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->Size().x, 120);
    auto promo = m.GetMoreGameItemAdSprite(alpha);
    ASSERT_TRUE(promo);
    EXPECT_EQ(promo->Size().x, 400);
    EXPECT_EQ(log_.Count(engine::LogType::Warning), 0);
    EXPECT_EQ(log_.Count(engine::LogType::Error), 0);
}

TEST_F(PromoTest, AStartWithinTwoDaysWorksFromTheCacheWithoutARequest) {
    const auto config = FirstCatalogue();
    Serve(config);
    ServeBundle(BundleFor(config));
    StartRun();

    // Advance counts hours. 47 is the last whole hour before the two-day limit, and the test with
    // 48 covers the other side.
    Advance(47);
    auto& m = StartRun();
    // Requests() covers the latest start only; the two requests of the first start no longer show
    // here.
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Names(m), kFirstNames);
    // Text and icon can only come from the cached bundle now, which proves that it was opened
    // again and not just kept.
    EXPECT_EQ(m.GetMoreGameItemShortNameText(m.MoreGameItemList->at(0)), "Alpha short");
    ASSERT_TRUE(m.GetMoreGameItemIconSprite(m.MoreGameItemList->at(0)));
}

TEST_F(PromoTest, AStartAfterTwoDaysAsksAgainAndKeepsTheBundleOfTheSameVersion) {
    const auto config = FirstCatalogue();
    Serve(config);
    ServeBundle(BundleFor(config));
    StartRun();
    const std::string firstCheck = engine::PlayerPrefs::GetString("LastCheckVersionTime");

    // Same version, other text: the cached configuration is not rewritten.
    auto same = config;
    // The new count with an unchanged version tells the two stores apart: the preference takes the
    // 9 from the answer, while the cached file keeps the old text.
    same.Kind1LunchCount = 9;
    Serve(same);
    // Exactly two days is already late enough to ask, so the limit itself belongs to the asking
    // side.
    Advance(48);
    auto& m = StartRun();
    EXPECT_EQ(Requests(), std::vector<std::string>{kConfigRequest});
    EXPECT_EQ(Cached(MoreGameManager::ConfigKey), Reversed(config));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Kind1LunchCount"), 9);
    EXPECT_EQ(Names(m), kFirstNames);
    // Only a bundle download moves the check time, so the next start asks again.
    EXPECT_EQ(engine::PlayerPrefs::GetString("LastCheckVersionTime"), firstCheck);
    // Now 49 hours after the stored check time, which the previous start left alone. Had that
    // start moved it, only one hour would have passed and no request would go out.
    Advance(1);
    StartRun();
    EXPECT_EQ(Requests(), std::vector<std::string>{kConfigRequest});
}

TEST_F(PromoTest, AChangedVersionDownloadsAndReplacesTheBundle) {
    const auto config = FirstCatalogue();
    Serve(config);
    ServeBundle(BundleFor(config));
    StartRun();

    // Version 5 against the stored 4 is what triggers the bundle download; the rest of the
    // catalogue changes so that old and new content can be told apart.
    const auto next = Catalogue(5, {Game(10004, "Beta", 10)}, 7);
    const std::string nextBundle = BundleFor(next);
    Serve(next);
    ServeBundle(nextBundle);
    Advance(49);
    auto& m = StartRun();
    EXPECT_EQ(Requests(), (std::vector<std::string>{kConfigRequest, kBundleRequest}));
    EXPECT_EQ(Cached(MoreGameManager::ConfigKey), Reversed(next));
    EXPECT_EQ(Cached(MoreGameManager::BundleFileKey), nextBundle);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MoreGameConfigVersion"), 5);
    EXPECT_EQ(engine::PlayerPrefs::GetString("LastCheckVersionTime"), now_.ToRoundTripString());
    // The new catalogue has no Spiderlane of its own, so both built-in entries are appended this
    // time.
    EXPECT_EQ(Names(m), (std::vector<std::string>{"Beta", "Spiderlane", "FreecellCove"}));
    EXPECT_EQ(m.GetMoreGameItemNameText(m.MoreGameItemList->at(0)), "Beta full");
}

TEST_F(PromoTest, AFailingBundleDownloadIsTriedFiveTimesAFrameApartThenTheBuiltInsStand) {
    Serve(FirstCatalogue());
    StopServingBundle();  // 404

    // The manager is created and stepped by hand here, because the test has to look at its state
    // after each single frame.
    engine::Engine::Reset();
    auto& m = engine::Engine::Get().CreateNode("MoreGame")->AddComponent<MoreGameManager>();
    std::vector<int> failedAtFrame;  // frame of each counted failure
    int lastCount = 0;
    bool retryDue = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Runs until five failures are counted and no coroutine is left. The wall-clock bound keeps a
    // manager that never gives up from hanging the test.
    while (std::chrono::steady_clock::now() < deadline && (m.trydownload < 5 || m.RunningCoroutines() > 0)) {
        engine::Engine::Get().Step(1.0f / 60);
        // Set at the end of the frame that counted a failure and checked after the next step, so a
        // retry that came a frame late would be caught.
        if (retryDue) {
            // The frame after a failure sends the next request at once.
            EXPECT_EQ(m.RunningCoroutines(), 1) << "frame " << engine::Time::frameCount;
            retryDue = false;
        }
        if (m.trydownload != lastCount) {
            // The fifth failure is the last one and must not be followed by another request.
            retryDue = m.trydownload < 5;
            lastCount = m.trydownload;
            failedAtFrame.push_back(engine::Time::frameCount);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Half a second of further frames would bring out a sixth try, which the request list below
    // would then show.
    for (int i = 0; i < 30; ++i) engine::Engine::Get().Step(1.0f / 60);

    EXPECT_EQ(m.trydownload, 5);
    EXPECT_FALSE(m.canTryDownload);
    EXPECT_EQ(failedAtFrame.size(), 5u);
    EXPECT_EQ(Requests(), (std::vector<std::string>{kConfigRequest, kBundleRequest, kBundleRequest, kBundleRequest,
                                                    kBundleRequest, kBundleRequest}));
    // No catalogue: the views get the built-in entries, the getters the names.
    EXPECT_FALSE(m.MoreGameItemList);
    EXPECT_FALSE(m.moreGameBundle);
    const MoreGameItem pick = m.GetRandomMoreGameItem(1, true);
    // Ids from 20000 up belong to the built-in entries, so the pick did not come from the server's
    // list.
    EXPECT_GE(pick.Id, 20000);
    EXPECT_EQ(m.GetMoreGameItemNameText(pick), pick.Name);
    EXPECT_FALSE(m.GetMoreGameItemIconSprite(pick));
    // Nothing claims a bundle in the cache, so the next start tries again.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("LastCheckVersionTime"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("MoreGameConfigVersion"));
    EXPECT_FALSE(IsCached(MoreGameManager::BundleFileKey));
}

TEST_F(PromoTest, AMissingCachedBundleIsDownloadedAgain) {
    const auto config = FirstCatalogue();
    Serve(config);
    ServeBundle(BundleFor(config));
    StartRun();
    // Only the file goes; the stored version and check time still claim a complete cache. The
    // start has to look for the file itself.
    fs::remove(data_.Path() / MoreGameManager::BundleFileKey);

    Advance(1);
    auto& m = StartRun();
    // One hour on, the cached configuration is still good, so the bundle is the only thing asked
    // for.
    EXPECT_EQ(Requests(), std::vector<std::string>{kBundleRequest});
    EXPECT_EQ(Names(m), kFirstNames);
    EXPECT_TRUE(IsCached(MoreGameManager::BundleFileKey));
}

TEST_F(PromoTest, WhenTheServerFailsTheCachedConfigurationIsUsed) {
    const auto config = FirstCatalogue();
    Serve(config);
    ServeBundle(BundleFor(config));
    StartRun();

    // 72 hours is past the limit, and a failed check does not move the stored time, so both rounds
    // of the loop ask the server.
    Advance(72);
    for (const std::string& answer : {std::string("not xml at all"), std::string()}) {
        // The empty string is a marker for "no file at all", not an empty answer. It comes last
        // because it deletes the file that the first round served.
        if (answer.empty()) fs::remove(serverFolder_ / "Android/moregameconfig");  // 404
        else ServeText(answer);
        auto& m = StartRun();
        EXPECT_EQ(Requests(), std::vector<std::string>{kConfigRequest});
        EXPECT_EQ(Names(m), kFirstNames) << answer;
    }
}

// Bad answers and damaged caches: the game goes on with the fallbacks.
TEST_F(PromoTest, BadDataLeavesTheGameWorkingWithTheFallbacks) {
    const auto config = FirstCatalogue();
    Entries pictures;
    // One icon for each game and no text table, so each case below can add its own English file.
    for (const auto& g : *config.MoreGameList) pictures.emplace_back(g.Icon + ".svg", Svg(120, 120));

    struct Case {
        std::string what;
        std::string configText;   // reversed, as served
        std::string bundle;       // as served
        bool catalogue;           // assembled
        // No value means that no table was read at all, which is different from a table with no
        // members.
        std::optional<size_t> texts;  // members in the text table, when one was read
        bool bundleCached;
    };
    // Works on a copy of the pictures, so one case's text file does not end up in the next bundle.
    auto withEnglish = [&](const std::string& english) {
        Entries e = pictures;
        e.emplace_back("English.txt", english);
        return Zip(e);
    };
    // Whether the bundle is cached follows the catalogue column: a bundle that cannot be opened is
    // not kept, while one that opens is kept even if its texts are unusable.
    const std::vector<Case> cases = {
        {"configuration that does not parse", MoreGameManager::ReverseText("<MoreGameConfig><Version>x</Version>"),
         BundleFor(config), false, std::nullopt, false},
        {"configuration not reversed", QuennUtilities::SerializerHelper::Serialize(config), BundleFor(config), false,
         std::nullopt, false},
        {"bundle that is not a ZIP", Reversed(config), std::string(5000, 'z'), false, std::nullopt, false},
        {"ZIP without English", Reversed(config), Zip(pictures), true, std::nullopt, true},
        {"English that is not JSON", Reversed(config), withEnglish("{\"Alpha\": \"Alpha full\""), true,
         std::nullopt, true},
        {"English that is not an object", Reversed(config), withEnglish("[\"Alpha\"]"), true, std::nullopt, true},
        // The copy stops at the first member that is not a string.
        {"English with a number", Reversed(config),
         withEnglish("{\"Spiderlane\": \"S\", \"Alpha\": 5, \"AlphaShort\": \"A\"}"), true, 1u, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh installation each time.
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::Save();
        // The preferences alone are not enough: files left by the previous case could serve this
        // one from the cache and hide its bad answer.
        for (const char* f : {MoreGameManager::ConfigKey, MoreGameManager::BundleFileKey})
            fs::remove(data_.Path() / f);
        ServeText(c.configText);
        ServeBundle(c.bundle);

        auto& m = StartRun();
        EXPECT_EQ(static_cast<bool>(m.MoreGameItemList), c.catalogue);
        // Turns a missing table into no value, so it can be compared with the expected count. In
        // the last case Spiderlane is copied, the number at Alpha ends the copy and AlphaShort is
        // never reached, which leaves 1.
        EXPECT_EQ(m.textDictionary ? std::optional(m.textDictionary->size()) : std::nullopt, c.texts);
        EXPECT_EQ(IsCached(MoreGameManager::BundleFileKey), c.bundleCached);
        const MoreGameItem pick = m.GetRandomMoreGameItem(1, true);
        EXPECT_FALSE(pick.Name.empty());
        if (!c.catalogue) {
            EXPECT_GE(pick.Id, 20000);
        }
        // Without texts the getters answer with the entry's own name, so the views still have
        // something to show.
        if (!c.texts) {
            EXPECT_EQ(m.GetMoreGameItemNameText(pick), pick.Name);
            EXPECT_EQ(m.GetMoreGameItemDescText(pick), pick.Name);
        }
    }
}

TEST_F(PromoTest, ACachedBundleThatDoesNotLoadIsNotDownloadedAgain) {
    const auto config = FirstCatalogue();
    Serve(config);
    ServeBundle(BundleFor(config));
    StartRun();
    // The file is there but cannot be loaded, unlike in the test that removes it. Only a missing
    // file leads to a new download, so this start stays quiet and uses the built-in entries.
    WriteBytes(data_.Path() / MoreGameManager::BundleFileKey, "PK\x03\x04 damaged");

    Advance(1);
    auto& m = StartRun();
    EXPECT_TRUE(Requests().empty());
    EXPECT_FALSE(m.MoreGameItemList);
    EXPECT_GE(m.GetRandomMoreGameItem(1, false).Id, 20000);
}

TEST_F(PromoTest, ADamagedCachedConfigurationAsksTheServer) {
    const auto config = FirstCatalogue();
    Serve(config);
    ServeBundle(BundleFor(config));
    StartRun();
    // The check time is only an hour old at the next start, so the request can only come from the
    // configuration that does not parse.
    WriteBytes(data_.Path() / MoreGameManager::ConfigKey, "garbage");

    Advance(1);
    auto& m = StartRun();
    // The stored version still matches, so the cached bundle serves.
    EXPECT_EQ(Requests(), std::vector<std::string>{kConfigRequest});
    EXPECT_EQ(Names(m), kFirstNames);
}

TEST_F(PromoTest, ACheckTimeThatDoesNotParseAsksTheServer) {
    const auto config = FirstCatalogue();
    Serve(config);
    ServeBundle(BundleFor(config));
    StartRun();
    engine::PlayerPrefs::SetString("LastCheckVersionTime", "yesterday, roughly");
    engine::PlayerPrefs::Save();

    // The clock has not moved since the first start, which leaves the unreadable time as the only
    // reason to ask.
    StartRun();
    EXPECT_EQ(Requests(), std::vector<std::string>{kConfigRequest});
}

TEST_F(PromoTest, NoCatalogueAtAllWhenTheServerFailsOnAFirstStart) {
    auto& m = StartRun();  // nothing served: 404
    // One request in all: a failed configuration is not retried, and without one there is no
    // version to fetch a bundle for.
    EXPECT_EQ(Requests(), std::vector<std::string>{kConfigRequest});
    EXPECT_FALSE(m.currenConfig);
    EXPECT_FALSE(m.MoreGameItemList);
    EXPECT_FALSE(IsCached(MoreGameManager::ConfigKey));
    EXPECT_GE(m.GetRandomMoreGameItem(0, false).Id, 20000);
}

TEST_F(PromoTest, InstalledGamesStayInTheCatalogueButOutOfTheWeightedChoice) {
    const auto config = FirstCatalogue();
    Serve(config);
    ServeBundle(BundleFor(config));
    std::vector<std::string> asked;
    // Stands in for the platform's question about installed packages and records each name, so the
    // test can check what was asked as well as what came of it.
    MoreGameManager::isInstalled = [&](const std::string& package) {
        asked.push_back(package);
        return package == "com.example.Alpha" || package == "com.quenn.freecellcove";
    };
    auto& m = StartRun();
    EXPECT_EQ(Names(m), kFirstNames);
    // Each listed game is asked about once, in list order, and the own entry not at all, since it
    // was already dropped.
    EXPECT_EQ(asked, (std::vector<std::string>{"com.example.Alpha", "com.example.Spiderlane",
                                               "com.quenn.freecellcove"}));
    // Holds positions in the list, not ids. Position 1 is Spiderlane, the one game not installed,
    // so the total is its weight of 20 alone.
    EXPECT_EQ(m.AppNotInstalledIndex, std::vector<int>{1});
    EXPECT_EQ(m.totalProbability, 20);
}

TEST_F(PromoTest, TheAmazonBuildUsesItsOwnFolderAndPackages) {
    MoreGameManager::AmazonPlatform = true;
    const auto config = FirstCatalogue();
    // Written straight to the Amazon folder and nothing to the Android one, so a request to the
    // wrong store would fail.
    WriteBytes(serverFolder_ / "Amazon/moregameconfig", Reversed(config));
    WriteBytes(serverFolder_ / "Amazon/moregamedata", BundleFor(config));
    std::vector<std::string> asked;
    MoreGameManager::isInstalled = [&](const std::string& package) {
        asked.push_back(package);
        return false;
    };
    auto& m = StartRun();
    EXPECT_EQ(Requests(), (std::vector<std::string>{"GET /Amazon/moregameconfig", "GET /Amazon/moregamedata"}));
    EXPECT_EQ(Names(m), kFirstNames);
    // The package name must be the entry's Amazon one; with the other, installed games would not
    // be recognised on that store.
    EXPECT_EQ(asked.front(), "com.example.amazon.Alpha");
}

} // namespace

// Bundles that would unpack or decode into far more than a catalogue holds are
// refused whole from their headers: no catalogue, nothing cached, one line.
TEST_F(PromoTest, BundleBombsAreRefusedWithOneLine) {
    const auto config = FirstCatalogue();
    Entries many, zeros, huge;
    for (int i = 0; i < 300; ++i) many.emplace_back("e" + std::to_string(i) + ".txt", "x");
    // Five members of 900 KB make about 4.5 MB, just over the 4 MB limit, though no single member
    // reaches it. The limit therefore has to apply to the sum.
    for (int i = 0; i < 5; ++i) zeros.emplace_back("z" + std::to_string(i) + ".bin", std::string(900u << 10, '\0'));
    // These files are tiny as text; the cost lies in the 8192 x 8192 pixels they would take once
    // drawn.
    for (const auto& g : *config.MoreGameList) huge.emplace_back(g.Icon + ".svg", Svg(8192, 8192));
    huge.emplace_back("English.json", TextTable({"Alpha"}));
    const struct {
        const char* what;
        std::string bundle;
        const char* says;
    } cases[] = {
        {"300 entries", Zip(many), "300 entries"},
        {"4.5 MB of zeros", Zip(zeros), "unpack to more than 4 MB"},
        {"pictures of 8192 x 8192", Zip(huge), "8192 x 8192 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes sure that the size limit on the download cannot be what refuses these bundles.
        ASSERT_LT(c.bundle.size(), 100000u);  // small on the wire
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::Save();
        for (const char* f : {MoreGameManager::ConfigKey, MoreGameManager::BundleFileKey}) fs::remove(data_.Path() / f);
        Serve(config);
        ServeBundle(c.bundle);
        // A new capture for each case, so the count of exactly one line does not include lines
        // from earlier cases.
        engine::LogCapture log;
        auto& m = StartRun();
        EXPECT_FALSE(m.MoreGameItemList);
        EXPECT_FALSE(IsCached(MoreGameManager::BundleFileKey));
        EXPECT_GE(m.GetRandomMoreGameItem(1, true).Id, 20000);
        ASSERT_EQ(log.Count(engine::LogType::Warning) + log.Count(engine::LogType::Error), 1);
        EXPECT_TRUE(log.Contains(c.says));
    }
    // A bundle file larger than any catalogue is not taken in: each try fails with one line.
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    // The bundle needs no removing here, since none of the cases above left one in the cache.
    fs::remove(data_.Path() / MoreGameManager::ConfigKey);
    Serve(config);
    // One byte over the limit, the smallest size that must be refused.
    ServeBundle(std::string(MoreGameManager::MaxBundleBytes + 1, 'z'));
    engine::LogCapture log;
    auto& m = StartRun();
    EXPECT_FALSE(m.MoreGameItemList);
    int bundleRequests = 0;
    // Adds 1 for each request that names the bundle, so the configuration request is left out of
    // the count.
    for (const auto& r : server_->Requests()) bundleRequests += r.find("moregamedata") != std::string::npos;
    EXPECT_EQ(bundleRequests, MoreGameManager::TryDownloadMaxCount);
    // Comparing with the number of tries checks both ways: no try fails silently, and none writes
    // a second line.
    EXPECT_EQ(log.Count(engine::LogType::Warning) + log.Count(engine::LogType::Error), bundleRequests);
    EXPECT_TRUE(log.Contains("exceeds"));
}
