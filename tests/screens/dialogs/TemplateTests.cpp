// Every dialog template builds without a complaint, finds all its controls, and looks
// right over the real table (pictures in <build>/dialog-shots for review).
#include "DialogFixture.h"

#include "screens/RatePop.h"
#include "screens/WinPop.h"

namespace dialogtest {
namespace {

using Templates = DialogTest;

TEST_F(Templates, EachDialogBuildsCleanlyOverTheTable) {
    BootTable();
    const std::filesystem::path shots = std::filesystem::path(CARDMERE_BINARY_DIR) / "dialog-shots";
    std::filesystem::create_directories(shots);
    GameData& game = GameData::Instance();
    game.scoreMode = 2;
    game.score = 905;
    game.playTotalTime = 347;  // the running clock overwrites it
    game.playTimeShow = "00:05:47";
    for (const char* name : {"PausePop", "NewGamePop", "GameOverPop", "ResetPop", "RatePop", "WinPop"}) {
        SCOPED_TRACE(name);
        log->Clear();
        NextRollAtLeast(80);
        Pop::CreatePanel(name);
        Step(40);
        EXPECT_EQ(log->Count(engine::LogType::Error), 0) << (log->Lines().empty() ? "" : log->Lines()[0].text);
        EXPECT_EQ(log->Count(engine::LogType::Warning), 0);
        ASSERT_NE(Find(name), nullptr);
        std::string error;
        EXPECT_TRUE(backend.Screenshot((shots / (std::string(name) + ".png")).string(), &error)) << error;
        // Away again through its own back key.
        Back();
        if (std::string(name) == "WinPop") Step();  // Close destroys at the end of the frame
        EXPECT_EQ(Find(name), nullptr);
        // The pause dialog comes back after the confirmation closes; and the menu button
        // of the win dialog asks for the home scene.
        if (Find("PausePop")) Back();
    }
}

TEST_F(Templates, TheNewRecordMarkerOverTheTable) {
    BootTable();
    GameData& game = GameData::Instance();
    game.scoreMode = 3;
    game.cardMode = 1;
    game.score = 48;
    game.playTimeShow = "00:04:12";
    NextRollAtLeast(80);
    Pop::PopPanel("WinPop");
    Step(40);
    std::string error;
    const std::filesystem::path shots = std::filesystem::path(CARDMERE_BINARY_DIR) / "dialog-shots";
    std::filesystem::create_directories(shots);
    EXPECT_TRUE(backend.Screenshot((shots / "WinPop_record.png").string(), &error)) << error;
    EXPECT_TRUE(Find("WinPop/panel/NewScore")->ActiveSelf());
}

} // namespace
} // namespace dialogtest
