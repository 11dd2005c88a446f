// Both panels build without a complaint over the real home page, and look right
// (pictures in <build>/promo-shots for review).
#include "ViewsFixture.h"

#include "promo/MoreGamePanel.h"
#include "promo/QuitPanel.h"

namespace viewstest {
namespace {

using Looks = ViewsTest;

TEST_F(Looks, QuitPanelWithTheNativeTestAd) {
    StartHome();
    // Starts after the home page is up, so the counts cover the panel alone.
    engine::LogCapture log;
    Back();
    Seconds(0.7f);
    ASSERT_NE(QuitPanel::Instance, nullptr);
    EXPECT_TRUE(Active("QuitPanel/panel/top/ad"));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
    Shot("QuitPanel_ad");
}

TEST_F(Looks, QuitPanelWithEachPromotedGame) {
    // Without an ad to show, the panel fills its top with a promoted game, the "prize" part.
    StartHome(engine::sdk::LoadOutcome::NoFill);
    // A copy, so the loop does not depend on what the manager does with its list.
    const auto games = *MoreGameManager::Instance->MoreGameItemList;
    for (int i = 0; i < static_cast<int>(games.size()); ++i) {
        SCOPED_TRACE(games[static_cast<size_t>(i)].Name);
        // Ignores the bounds and returns i. The quit panel draws uniformly over the whole
        // catalogue, so this selects game i.
        MoreGameManager::RandomRange = [i](int, int) { return i; };
        engine::LogCapture log;
        Back();
        Seconds(0.7f);
        ASSERT_NE(QuitPanel::Instance, nullptr);
        EXPECT_TRUE(Active("QuitPanel/panel/top/prize"));
        EXPECT_EQ(log.Count(engine::LogType::Error), 0);
        EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
        Shot("QuitPanel_" + games[static_cast<size_t>(i)].Name);
        // The second Back closes the panel. It must be gone before the next round, whose first
        // Back has to open a new one.
        Back();
        Seconds(0.7f);
        ASSERT_EQ(Find("QuitPanel"), nullptr);
    }
}

TEST_F(Looks, MoreGamesList) {
    StartHome();
    engine::LogCapture log;
    Tap("HomePage/btnMoreGame");
    Seconds(0.6f);
    ASSERT_NE(MoreGamePanel::Instance, nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
    Shot("MoreGamePanel");
    MoreGamePanel::Instance->SetScroll(60);
    // The new scroll position gets a frame before the picture is taken.
    Step();
    Shot("MoreGamePanel_scrolled");
    MoreGamePanel::Instance->SetScroll(1000);
    Step();
    Shot("MoreGamePanel_end");
}

} // namespace
} // namespace viewstest
