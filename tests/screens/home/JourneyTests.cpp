// Journeys through the real screens, driven by taps as a player would.
#include "HomeFixture.h"

namespace hometest {
namespace {

using Journey = HomeTest;

// Frames until the play scene's deal is over and the game is on.
bool UntilPlaying(app::HeadlessSession& session) {
    for (int i = 0; i < 600; ++i) {
        auto state = nlohmann::json::parse(session.Execute("state"));
        if (state["ok"] == true && state["stateName"] == "Playing") return true;
        session.Backend().Step();
    }
    return false;
}

TEST_F(Journey, HomeToModeSelectionToANewGameWithTheChosenModes) {
    StartHome();
    TapOpen("HomePage/btnMenu");
    Tap("ModeSelectPop/panel/draw3");
    Tap("ModeSelectPop/panel/scoremode/score2");
    Tap("ModeSelectPop/panel/btnPlay");
    Step(2);
    ASSERT_EQ(Scene(), "playScene");
    EXPECT_EQ(HomePage::Instance, nullptr);
    EXPECT_EQ(ModeSelectPop::Instance, nullptr);
    ASSERT_TRUE(UntilPlaying(*session));
    auto state = Run("state");
    EXPECT_EQ(state["cardMode"], 3);
    EXPECT_EQ(state["scoreMode"], 3);
    EXPECT_EQ(state["score"], -52);  // Vegas starts in debt
    EXPECT_EQ(state["stock"].size(), 24u);
    EXPECT_EQ(PlayerData::Instance().ThreeCardsPlayCounts, 1);
    EXPECT_EQ(StackKeys(), std::vector<std::string>{"GamePage"});
}

TEST_F(Journey, ContinueFromTheHomePageRestoresTheTable) {
    StartHome();
    TapOpen("HomePage/btnMenu");
    Tap("ModeSelectPop/panel/btnPlay");
    Step(2);
    ASSERT_TRUE(UntilPlaying(*session));
    auto before = Run("state");

    // Going to the background saves the game to continue; then back to the home page.
    Run("pause");
    Run("resume");
    EXPECT_TRUE(GameData::Instance().IsContinue);
    size_t stored = 0;
    for (const auto& pile : GameData::Instance().PokerCardOptionsLists) stored += pile.size();
    ASSERT_EQ(stored, 52u) << "the saved game holds every card";
    engine::Engine::Get().RequestScene("homeScene");
    Step(2);
    ASSERT_NE(HomePage::Instance, nullptr);
    EXPECT_TRUE(Active("HomePage/btnContinue"));
    EXPECT_FLOAT_EQ(Find("HomePage/btnMenu")->LocalPosition().y, 70.f);

    Tap("HomePage/btnContinue");
    Step(2);
    ASSERT_EQ(Scene(), "playScene");
    Seconds(1);
    auto after = Run("state");
    for (const char* key : {"stock", "waste", "columns", "foundations", "cardMode", "scoreMode", "score"})
        EXPECT_EQ(after[key], before[key]) << key;
    EXPECT_EQ(PlayerData::Instance().OneCardPlayCounts, 1);  // continuing is no new game
}

} // namespace
} // namespace hometest
