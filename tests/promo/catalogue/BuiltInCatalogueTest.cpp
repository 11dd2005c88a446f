// The catalogue shipped in the built-in file server tree (file URLs, no network), and the
// tool that builds it.
#include "promo/catalogue/PromoFixture.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Assets.h"
#include "promo/MoreGameLocalAdsList.h"

// POSIX leaves it to the program to declare this variable. It hands the test's own environment to
// the child process, including the PATH seen by python3.
extern char** environ;

using namespace promo_test;

namespace {

// The source tree's path comes in as a build definition, so the tests do not depend on the working
// directory.
const fs::path kSource = CARDMERE_SOURCE_DIR;

// Points the asset root at the source tree and goes back to the built-in server configuration. The
// root is process-wide, so the old one is saved and restored, or later tests would read the wrong
// assets.
class BuiltInCatalogueTest : public PromoTest {
protected:
    void SetUp() override {
        PromoTest::SetUp();
        savedRoot_ = engine::Assets::Root();
        engine::Assets::SetRoot((kSource / "assets").string());
        Config::Reset();  // the built-in tree
    }
    void TearDown() override {
        engine::Assets::SetRoot(savedRoot_);
        PromoTest::TearDown();
    }
    std::string savedRoot_;
};

TEST_F(BuiltInCatalogueTest, OutOfTheBoxTheCatalogueShowsRealGames) {
    for (const bool amazon : {false, true}) {
        SCOPED_TRACE(amazon ? "Amazon" : "Google Play");
        MoreGameManager::AmazonPlatform = amazon;
        // Wipes the stored version and check time, so the second store also goes through a first
        // start instead of trusting what the first one left.
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::Save();
        ASSERT_TRUE(Config::UsesBuiltInServer());
        ASSERT_EQ(MoreGameManager::ConfigUrl().rfind("file://", 0), 0u);

        auto& m = StartRun();
        // The test server is running but must see nothing, because the catalogue is read through
        // file URLs.
        EXPECT_TRUE(server_->Requests().empty());
        EXPECT_EQ(Names(m), (std::vector<std::string>{"PyramidDawn", "GolfOrchard", "Spiderlane", "FreecellCove"}));
        EXPECT_EQ(engine::PlayerPrefs::GetInt("MoreGameConfigVersion", -1), m.currenConfig->Version);
        EXPECT_TRUE(IsCached(MoreGameManager::BundleFileKey));

        for (const MoreGameItem& g : *m.MoreGameItemList) {
            SCOPED_TRACE(g.Name);
            if (g.IsBuiltIn()) continue;  // the views draw these from the game's own pictures
            auto icon = m.GetMoreGameItemIconSprite(g);
            auto promo = m.GetMoreGameItemAdSprite(g);
            ASSERT_TRUE(icon && promo);
            EXPECT_EQ(icon->Size().x, 120);
            EXPECT_EQ(icon->Size().y, 120);
            EXPECT_EQ(promo->Size().x, 400);
            EXPECT_EQ(promo->Size().y, 200);
            // The getters fall back to the plain name when a text is missing, so a result that
            // differs from it proves that the text was found.
            EXPECT_NE(m.GetMoreGameItemNameText(g), g.Name);
            EXPECT_NE(m.GetMoreGameItemShortNameText(g), g.Name);
            EXPECT_NE(m.GetMoreGameItemDescText(g), g.Name);
            EXPECT_NE(m.GetMoreGameItemShortDescText(g), g.Name);
        }
        EXPECT_TRUE(m.MoreGameItemList->at(0).IsHot);
        EXPECT_EQ(m.GetMoreGameItemNameText(m.MoreGameItemList->at(0)), "Pyramid Dawn Solitaire");
        EXPECT_EQ(log_.Count(engine::LogType::Warning), 0);
        EXPECT_EQ(log_.Count(engine::LogType::Error), 0);
    }
}

TEST_F(BuiltInCatalogueTest, BuiltInEntriesHaveTheirPicturesInTheGame) {
    for (const MoreGameItem& g : MoreGameLocalAdsList::MoreGameAds) {
        EXPECT_TRUE(fs::exists(kSource / "assets/Textures/Moregame" / (g.Icon + ".svg"))) << g.Icon;
        EXPECT_TRUE(fs::exists(kSource / "assets/Textures/RecommendGame" / (g.DescIcon + ".svg"))) << g.DescIcon;
    }
}

// The committed catalogue is what the tool builds from its sources, byte for byte.
TEST(CatalogueTool, CommittedOutputIsUpToDateAndReproducible) {
    char pattern[] = "/tmp/cardmere-catalogue-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path out = pattern;
    // argv below points into these strings, so args must neither grow nor go away before the
    // spawn. The list ends with a null pointer, as exec-style calls require.
    std::vector<std::string> args = {"python3", (kSource / "tools/catalogue/catalogue.py").string(),
                                     "--repo", kSource.string(), "--out", out.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp returns the error number itself, with 0 for success.
    ASSERT_EQ(posix_spawnp(&pid, "python3", nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The exit code means something only after a normal exit, so WIFEXITED is tested first; a
    // child killed by a signal fails here too.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    for (const char* store : {"Android", "Amazon"})
        for (const char* file : {"moregameconfig", "moregamedata"}) {
            SCOPED_TRACE(std::string(store) + "/" + file);
            const std::string built = ReadBytes(out / store / file);
            // Two empty results would compare equal, so the built file must hold something before
            // the comparison counts.
            EXPECT_FALSE(built.empty());
            EXPECT_EQ(built, ReadBytes(kSource / "assets/server" / store / file))
                << "run `make catalogue` and commit assets/server";
        }
    std::error_code ec;
    fs::remove_all(out, ec);
}

} // namespace
