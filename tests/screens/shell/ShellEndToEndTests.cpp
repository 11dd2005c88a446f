// From the start-up scene through a page, dialogs and an alert, driven like the game.
#include "ShellFixture.h"

#include "card/effects/CardEffects.h"
#include "card/object/CardComponents.h"
#include "engine/core/Log.h"
#include "screens/AlertPanel.h"
#include "screens/LoadPanel.h"
#include "table/GamePage.h"
#include "table/TableState.h"

namespace shelltest {
namespace {

using ShellEndToEnd = ShellTest;
using Lines = std::vector<std::string>;

TEST_F(ShellEndToEnd, TheBackKeyReachesOnlyWhatIsOnTop) {
    Boot();
    LoadScene("Empty");
    ASSERT_NE(Pop::CreatePanel("TestPage"), nullptr);
    Step();
    Back();
    EXPECT_EQ(Journal(), Lines{"back TestPage"});

    // A dialog over the page takes the key; once it is gone the page has it again.
    Journal().clear();
    Pop::PopPanel("PopA");
    Step();
    Back();
    Back();
    EXPECT_EQ(Journal(), (Lines{"back PopA", "close PopA", "back TestPage"}));

    // Two dialogs opened by one handler: the later one shows last and closes the first.
    Journal().clear();
    Pop::PopPanel("PopA");
    Pop::PopPanel("PopB");
    Step();
    EXPECT_EQ(Journal(), Lines{"close PopA"});
    EXPECT_EQ(OpenPops(), Lines{"PopB"});
    EXPECT_EQ(StackKeys(), (Lines{"TestPage", "PopB"}));

    // An alert over the dialog: dismissed first, the dialog stays.
    Journal().clear();
    Pop::CreatePanel("AlertPanel");
    Step();
    Back();
    EXPECT_EQ(Find("AlertPanel"), nullptr);
    EXPECT_EQ(OpenPops(), Lines{"PopB"});
    EXPECT_TRUE(Journal().empty());
    Back();
    Back();
    EXPECT_EQ(Journal(), (Lines{"back PopB", "close PopB", "back TestPage"}));

    // Leaving the scene takes the page and any dialog off the stack.
    Pop::PopPanel("PopC");
    Step();
    LoadScene("Empty");
    EXPECT_TRUE(StackKeys().empty());
    EXPECT_TRUE(Pop::PopList.empty());
    EXPECT_NE(GameRoot::Instance, nullptr);
    EXPECT_NE(BackKeyManager::Init, nullptr);
}

TEST_F(ShellEndToEnd, ThePanelTemplatesBuildCleanly) {
    Boot();
    LoadScene("Empty");
    engine::LogCapture log;
    ASSERT_NE(Pop::CreatePanel("AlertPanel"), nullptr);
    ASSERT_NE(Pop::CreatePanel("LoadPanel"), nullptr);
    LoadPanel::Instance->StartLoading();
    Step(40);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
    const std::string shot = (data_.Path() / "panels.png").string();
    std::string error;
    EXPECT_TRUE(backend.Screenshot(shot, &error)) << error;
    LoadPanel::Instance->EndLoading();
    Step();
    EXPECT_EQ(StackKeys(), Lines{"AlertPanel"});
}

TEST_F(ShellEndToEnd, OnTheGamePageADialogTakesTheKeyAndTheBackgroundKeepsTheGame) {
    RegisterCardEffects();
    RegisterCardComponents();
    RegisterTableComponents();
    Boot();
    engine::Engine::Get().RequestScene(GameRoot::PlayScene);
    Step();
    ASSERT_NE(GamePage::Instance, nullptr);
    for (int i = 0; i < 600 && GameData::Instance().state != GameState::Playing; ++i) Step();
    ASSERT_EQ(GameData::Instance().state, GameState::Playing);

    Pop::PopPanel("PopA");
    Step();
    Back();
    EXPECT_EQ(Journal(), (Lines{"back PopA", "close PopA"}));
    EXPECT_TRUE(GamePage::Instance->RequestedDialogs.empty());
    Back();  // now the page: it asks for the pause dialog
    EXPECT_EQ(GamePage::Instance->RequestedDialogs, Lines{"PausePop"});

    ASSERT_TRUE(GamePage::IsGamePageShow);
    backend.Pause(true);
    engine::PlayerPrefs::Reload();
    GameData::ResetInstance();
    EXPECT_TRUE(GameData::Instance().IsContinue);
    EXPECT_EQ(GameData::Instance().state, GameState::Playing);
}

} // namespace
} // namespace shelltest
