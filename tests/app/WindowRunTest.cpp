// What the window run keeps between starts: its placement under a key of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/App.h"
#include "app/WindowRun.h"
#include "engine/backend/sdl/WindowPlacement.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {

// Boots the whole app on a private data directory for each test, since WindowRun reads and writes
// through PlayerPrefs.
struct WindowRunTest : ::testing::Test {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's data.
    fs::path dir = fs::path(::testing::TempDir()) / ("cardmere_winrun_" + std::to_string(::getpid()));
    app::Options options;
    void SetUp() override {
        fs::create_directories(dir);
        options.dataDir = dir.string();
        std::string error;
        ASSERT_TRUE(app::App::Boot(options, error)) << error;
    }
    // The app goes down first, while its data directory still exists.
    void TearDown() override {
        app::App::Shutdown();
        fs::remove_all(dir);
    }
};

TEST_F(WindowRunTest, APlacementIsKeptAndASizeFromTheCommandLineWins) {
    engine::WindowPlacement p;
    p.x = 50;
    p.y = 60;
    p.w = 900;
    p.h = 600;
    p.fullscreen = true;
    app::WindowRun::StorePlacement(p);
    engine::PlayerPrefs::Reload();  // as the next start reads it
    EXPECT_EQ(app::WindowRun::LoadPlacement(options).ToText(), p.ToText());

    // The placement stored above is still in force here. A size in the options replaces w and h
    // and drops the stored position, but the fullscreen flag survives.
    app::Options sized = options;
    sized.width = 1024;
    sized.height = 640;
    const engine::WindowPlacement q = app::WindowRun::LoadPlacement(sized);
    EXPECT_EQ(q.w, 1024);
    EXPECT_EQ(q.h, 640);
    EXPECT_FALSE(q.x);
    EXPECT_TRUE(q.fullscreen);
}

TEST_F(WindowRunTest, ADamagedPlacementFallsBackToTheDefaultWithOneLine) {
    // Written straight under the key, because StorePlacement only takes a well-formed placement.
    engine::PlayerPrefs::SetString(app::WindowRun::kPlacementKey, "v1 12 oops");
    // Capturing starts after the write, so the single line counted below comes from the load.
    engine::LogCapture log;
    const engine::WindowPlacement p = app::WindowRun::LoadPlacement(options);
    EXPECT_EQ(p.ToText(), engine::WindowPlacement{}.ToText());
    EXPECT_FALSE(p.x);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("window placement"));
}

} // namespace
