// The application root: start-up, one-shot sounds, the save sequence and the resume rule.
#include "ShellFixture.h"

#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "table/GamePage.h"

namespace shelltest {
namespace {

// Drives the application root through a headless start-up, one-shot sounds, pausing, resuming and
// quitting. A typical test boots, changes the shared records in memory, triggers a save, then
// drops those records and reads them back, so the closing assertions see only what was stored.
// Time comes from a fixture field that each test moves by hand and that the root reads through its
// clock hook.
DateTime At(int day, int hour, int minute, int second, int64_t ticks = 0) {
    return *DateTime::FromParts(2024, 3, day, hour, minute, second, ticks, DateTimeKind::Local, 60);
}

class GameRootTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        now = At(9, 12, 0, 0);
        // The base SetUp clears Clock, so this comes after it. The lambda reads the field at each
        // call, so a later assignment to now takes effect without installing the hook again.
        GameRoot::Clock = [this] { return now; };
    }
    void TearDown() override {
        // A test may have pointed Instance at a page on its own stack, and the base TearDown
        // resets only IsGamePageShow.
        GamePage::Instance = nullptr;
        ShellTest::TearDown();
    }
    // What the preferences file holds, read as a fresh process would.
    static void Restart() {
        // Stored preferences are reloaded first, then the records are dropped, so the next
        // Instance() call builds from what was saved and unsaved changes vanish.
        engine::PlayerPrefs::Reload();
        GameData::ResetInstance();
        PlayerData::ResetInstance();
        CommonSetting::ResetInstance();
    }
    DateTime now;
};

TEST_F(GameRootTest, StartUpBuildsTheRootAndGoesHome) {
    Boot();
    ASSERT_NE(GameRoot::Instance, nullptr);
    EXPECT_EQ(engine::Engine::Get().CurrentScene(), "homeScene");
    EXPECT_EQ(engine::Time::targetFrameRate, 60);
    engine::Node* root = GameRoot::Instance->node();
    EXPECT_TRUE(root->IsPersistent());
    engine::Node* audioNode = root->Find("AudioManager");
    ASSERT_NE(audioNode, nullptr);
    EXPECT_EQ(audioNode->tag, "Game");
    EXPECT_EQ(audioNode->layer, root->layer);
    EXPECT_EQ(GameRoot::Instance->AudioSound, audioNode->GetComponent<engine::AudioSource>());
    ASSERT_NE(BackKeyManager::Init, nullptr);
    EXPECT_TRUE(BackKeyManager::Init->node()->IsPersistent());
    EXPECT_EQ(CommonSetting::Instance().LaunchCount, 1);
    EXPECT_EQ(CommonSetting::Instance().OpenGameTime, now);

    // The counter is stored by the next save and carried into the next launch.
    backend.Pause(true);
    // The pause has to save before this point. After the reset and Restart, a count of 2 can only
    // be the stored 1 plus the second launch.
    engine::Engine::Reset();
    Restart();
    now = At(10, 8, 0, 0);
    Boot();
    EXPECT_EQ(CommonSetting::Instance().LaunchCount, 2);
    EXPECT_EQ(CommonSetting::Instance().OpenGameTime, now);
}

TEST_F(GameRootTest, OneShotsFollowTheSoundSetting) {
    Boot();
    GameRoot& root = *GameRoot::Instance;
    CommonSetting::Instance().IsSound = true;
    root.PlayButtonClick();
    root.PlayOneShot("wingame");
    root.PlayOneShot("wingame");  // shots overlap
    EXPECT_EQ(audio->Count("buttonclick"), 1);
    EXPECT_EQ(audio->Count("wingame"), 2);
    for (auto& p : audio->Played()) EXPECT_TRUE(p.oneShot);

    CommonSetting::Instance().IsSound = false;
    root.PlayButtonClick();
    root.PlayOneShot("lostgame");
    // One click and two wins make 3; the two calls made with sound off never reach the device.
    EXPECT_EQ(audio->Played().size(), 3u);

    CommonSetting::Instance().IsSound = true;
    engine::LogCapture log;
    // Sound is on again, so the unknown name itself is what stops playback: one error is logged
    // and the count stays at 3.
    root.PlayOneShot("nosuchsound");
    EXPECT_EQ(audio->Played().size(), 3u);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST_F(GameRootTest, BackgroundOnTheHomePageSavesEverythingAsItIs) {
    Boot();
    PlayerData::Instance().OneCardPlayCounts = 7;
    GameData::Instance().score = 42;
    GameData::Instance().state = GameState::Playing;  // left over; no game page shows
    CommonSetting::Instance().WinCount = 2;
    backend.Pause(true);
    Restart();
    EXPECT_EQ(PlayerData::Instance().OneCardPlayCounts, 7);
    EXPECT_EQ(GameData::Instance().score, 42);
    EXPECT_FALSE(GameData::Instance().IsContinue);
    EXPECT_EQ(CommonSetting::Instance().WinCount, 2);
    EXPECT_EQ(CommonSetting::Instance().LaunchCount, 1);
}

TEST_F(GameRootTest, TheTableIsMarkedToContinueOnlyWhilePlayingOnTheGamePage) {
    struct Case {
        const char* what;
        bool pageShows;
        bool pageExists;
        GameState state;
        bool continues;
    };
    // Continuing needs all three: the page showing, a page instance and the Playing state. The
    // first row meets them, and each later row breaks exactly one.
    const Case cases[] = {
        {"mid-game", true, true, GameState::Playing, true},
        {"while dealing", true, true, GameState::Start, false},
        {"set up, not dealt", true, true, GameState::LevelClear, false},
        {"page hidden behind a dialog", false, true, GameState::Playing, false},
        {"no page", true, false, GameState::Playing, false},
    };
    Boot();
    GamePage page;  // never attached: only its save of the table is used
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // The mid-game row stores true, which Restart would carry into the next row. Clearing it
        // here means a true result can only come from this row's DataSave.
        GameData::Instance().IsContinue = false;
        GameData::Instance().state = c.state;
        GamePage::IsGamePageShow = c.pageShows;
        GamePage::Instance = c.pageExists ? &page : nullptr;
        GameRoot::Instance->DataSave();
        EXPECT_EQ(GameData::Instance().IsContinue, c.continues);
        Restart();  // and it reached the stored record, flushed
        EXPECT_EQ(GameData::Instance().IsContinue, c.continues);
        EXPECT_EQ(GameData::Instance().state, c.state);
    }
    GamePage::Instance = nullptr;
}

TEST_F(GameRootTest, QuittingSaves) {
    Boot();
    PlayerData::Instance().ThreeCardsWonCounts = 3;
    backend.Quit();
    Restart();
    EXPECT_EQ(PlayerData::Instance().ThreeCardsWonCounts, 3);
}

TEST_F(GameRootTest, ResumingMoreThanADayAfterTheLaunchReArmsTheVideo) {
    Boot();
    // Copied because now moves on below, while OpenGameTime must still equal the launch time.
    const DateTime launch = now;
    CommonSetting& setting = CommonSetting::Instance();
    setting.PlayVungle = true;

    // The limit is strict: from noon on the 9th to noon on the 10th changes nothing, and one tick
    // more clears PlayVungle and moves OpenGameTime to the resume.
    now = At(10, 12, 0, 0);  // exactly one day
    backend.Pause(false);
    EXPECT_TRUE(setting.PlayVungle);
    EXPECT_EQ(setting.OpenGameTime, launch);

    now = At(10, 12, 0, 0, 1);  // a moment later
    backend.Pause(false);
    EXPECT_FALSE(setting.PlayVungle);
    EXPECT_EQ(setting.OpenGameTime, now);

    // Nothing is stored by a resume.
    Restart();
    // Boot raised the count to 1 in memory only; a save during either resume would make this read
    // 1.
    EXPECT_EQ(CommonSetting::Instance().LaunchCount, 0);
}

} // namespace
} // namespace shelltest
