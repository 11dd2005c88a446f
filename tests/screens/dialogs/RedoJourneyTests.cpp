// Undo and redo through the real headless application and its line protocol: draws by
// presses on the stock, Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z and the redo button, compared by
// the `state` answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "AppJourney.h"
#include "app/App.h"
#include "app/HeadlessSession.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "engine/sdk/StandInSettings.h"

namespace dialogtest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class RedoJourney : public testsupport::AppJourney {
protected:
    void SetUp() override {
        app::App::Shutdown();
        PrepareFolder("cardmere_redo_");
        options.seed = 11;
        options.scene = "playScene";
        StartApp("2.5");
    }
    // The table without the clock and the move counter.
    json Table() {
        json s = Run("state");
        s.erase("ok");
        s.erase("clock");
        s.erase("steps");
        s.erase("analysis");  // the watcher counts what it was given: not part of the table
        return s;
    }
    int Steps() { return Run("state")["steps"].get<int>(); }
    bool RedoShown() {
        const json a = json::parse(session->Execute("node Canvas/GamePage/btnRedo"));
        return a.value("ok", false) && a.value("active", false);
    }
    void Draw() {
        Run("down -312 -80");
        Run("step 0.02");
        Run("up -312 -80");
        Run("step 0.4");
    }
    void Key(const std::string& key) {
        Run("key " + key);
        Run("step 0.4");
    }

};

TEST_F(RedoJourney, KeysAndTheButtonUndoAndRedoDrawsToTheSameTable) {
    ASSERT_EQ(Run("state")["stateName"], "Playing");
    const json start = Table();
    Draw();
    const json one = Table();
    Draw();
    Draw();
    const json three = Table();
    ASSERT_EQ(three["journal"].size(), 3u);
    EXPECT_FALSE(RedoShown());

    Key("Z ctrl");
    Key("Z ctrl");
    EXPECT_EQ(Table(), one);
    EXPECT_TRUE(RedoShown());
    Key("Z ctrl");
    EXPECT_EQ(Table(), start);
    EXPECT_EQ(Steps(), 6);

    Key("Y ctrl");
    EXPECT_EQ(Table(), one);
    Key("Z ctrl+shift");
    Run("tap Canvas/GamePage/btnRedo");
    Run("step 0.4");
    EXPECT_EQ(Table(), three);
    EXPECT_EQ(Steps(), 9);
    EXPECT_FALSE(RedoShown());

    // A new draw after an undo: nothing is left to redo, and the keys change nothing.
    Key("Z ctrl");
    EXPECT_TRUE(RedoShown());
    Draw();
    EXPECT_FALSE(RedoShown());
    const json drawn = Table();
    Key("Y ctrl");
    EXPECT_EQ(Table(), drawn);
}

} // namespace
} // namespace dialogtest
