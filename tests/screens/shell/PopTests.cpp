// Dialogs, the alert, the loading panel and the open effect.
#include "ShellFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/AlertPanel.h"
#include "screens/LoadPanel.h"
#include "screens/PanelOpenEffect.h"

namespace shelltest {
namespace {

using PopTest = ShellTest;
using Keys_ = std::vector<std::string>;

TEST_F(PopTest, CreationRegistersTheBackKeyAndTheStartStepShows) {
    Pop::PopPanel("PopA");
    TestPop* a = TestPop::Instance;
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsInitialize);
    EXPECT_TRUE(a->bound);
    EXPECT_EQ(a->UIParent, a->node()->Find("panel"));
    EXPECT_EQ(StackKeys(), Keys_{"PopA"});
    EXPECT_TRUE(OpenPops().empty());  // not shown before its start step
    Step();
    EXPECT_EQ(OpenPops(), Keys_{"PopA"});
    EXPECT_TRUE(a->_autoClose);
}

TEST_F(PopTest, ShowingClosesTheOthersNewestFirst) {
    // Created in one handler, shown in creation order: each show closes what came before.
    Pop::PopPanel("PopA");
    Step();
    // Showing without auto-close keeps the others: build a list of two by hand.
    Pop::PopPanel("PopB");
    TestPop* b = TestPop::Instance;
    b->Showup(false);
    EXPECT_EQ(OpenPops(), (Keys_{"PopA", "PopB"}));
    b->Showup(false);  // showing again moves it to the end, never twice in the list
    EXPECT_EQ(OpenPops(), (Keys_{"PopA", "PopB"}));
    Step();  // B's start step: Show(true) closes A; B stays
    EXPECT_EQ(OpenPops(), Keys_{"PopB"});

    Journal().clear();
    engine::Node* bNode = b->node();
    Pop::PopPanel("PopA");
    TestPop::Instance->Showup(false);
    Pop::PopPanel("PopC");
    TestPop::Instance->Show(true);
    EXPECT_EQ(Journal(), (Keys_{"close PopA", "close PopB"}));
    EXPECT_EQ(OpenPops(), Keys_{"PopC"});
    EXPECT_FALSE(bNode->ActiveSelf());
    EXPECT_TRUE(bNode->IsDestroying());
    EXPECT_EQ(StackKeys(), Keys_{"PopC"});
    Step();
    EXPECT_EQ(Find("PopB"), nullptr);
    EXPECT_EQ(StackKeys(), Keys_{"PopC"});
}

TEST_F(PopTest, TheBackKeyClosesOnlyTheTopDialog) {
    std::vector<std::string> pageCalls;
    Keys().ReceiveDelegateArgsFunc("GamePage", [&](const std::string& k) {
        pageCalls.push_back(k);
        return false;
    });
    Pop::PopPanel("PopA");
    Step();
    Back();
    EXPECT_EQ(Journal(), (Keys_{"back PopA", "close PopA"}));
    EXPECT_TRUE(pageCalls.empty());
    EXPECT_TRUE(OpenPops().empty());
    Step();
    EXPECT_EQ(Find("PopA"), nullptr);
    Back();
    EXPECT_EQ(pageCalls, Keys_{"GamePage"});
}

TEST_F(PopTest, DestroyedWithTheSceneOrDirectlyLeavesNoTrace) {
    TestPop::autoCloseOnStart = false;
    Pop::PopPanel("PopA");
    Pop::PopPanel("PopB");
    Step();
    EXPECT_EQ(OpenPops(), (Keys_{"PopA", "PopB"}));
    EXPECT_EQ(StackKeys(), (Keys_{"PopA", "PopB"}));
    LoadScene("Empty");
    EXPECT_TRUE(Pop::PopList.empty());
    EXPECT_TRUE(StackKeys().empty());
    EXPECT_EQ(TestPop::Instance, nullptr);
    EXPECT_TRUE(Journal().empty());  // teardown is not Close

    Pop::PopPanel("PopC");
    Step();
    engine::Node::Destroy(Find("PopC"));
    Step();
    EXPECT_TRUE(Pop::PopList.empty());
    EXPECT_TRUE(StackKeys().empty());
}

TEST_F(PopTest, ADialogWhoseNameIsTakenFailsToInitialiseWithoutThrowing) {
    Pop::PopPanel("PopA");
    TestPop* first = TestPop::Instance;
    Step();
    engine::LogCapture log;
    Pop::PopPanel("PopA");
    TestPop* second = TestPop::Instance;
    ASSERT_NE(second, first);
    EXPECT_FALSE(second->bound);  // the class part of Initialize was skipped
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("PopA"));
    EXPECT_EQ(StackKeys(), Keys_{"PopA"});
    Step();  // it still shows, closing the first
    EXPECT_EQ(OpenPops(), Keys_{"PopA"});
    EXPECT_EQ(Pop::PopList.front(), second);
    // The first one's entry went with it; the refused one never owned one.
    EXPECT_TRUE(StackKeys().empty());
    second->Close();
    Step();
    EXPECT_TRUE(StackKeys().empty());
}

TEST_F(PopTest, AClosedDialogsTeardownLeavesANewOneOfTheSameNameAlone) {
    Pop::PopPanel("PopA");
    Step();
    TestPop::Instance->Close();
    Pop::PopPanel("PopA");  // same frame: the old node is destroyed only at its end
    Step();
    EXPECT_EQ(StackKeys(), Keys_{"PopA"});
    EXPECT_EQ(OpenPops(), Keys_{"PopA"});
}

TEST_F(PopTest, MissingTemplatesLogAndCreateNothing) {
    engine::LogCapture log;
    Pop::PopPanel("NoSuchPop");
    EXPECT_EQ(Pop::CreatePanel("../Scenes/Startup"), nullptr);
    EXPECT_GE(log.Count(engine::LogType::Error), 2);
    Step();
    EXPECT_TRUE(StackKeys().empty());
}

TEST_F(PopTest, TheAlertStaysOverADialogAndTakesTheBackKey) {
    Pop::PopPanel("PopA");
    Step();
    ASSERT_NE(Pop::CreatePanel("AlertPanel"), nullptr);
    AlertPanel* alert = AlertPanel::Instance;
    ASSERT_NE(alert, nullptr);
    alert->Show("Only the king card can be moved to the empty pile.");  // before its start step
    Step();
    EXPECT_EQ(alert->descShowText->text, "Only the king card can be moved to the empty pile.");
    EXPECT_EQ(StackKeys(), (Keys_{"PopA", "AlertPanel"}));
    EXPECT_EQ(OpenPops(), Keys_{"PopA"});

    Back();
    EXPECT_EQ(Find("AlertPanel"), nullptr);
    EXPECT_EQ(AlertPanel::Instance, nullptr);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(OpenPops(), Keys_{"PopA"});
    EXPECT_EQ(StackKeys(), Keys_{"PopA"});
}

TEST_F(PopTest, ADialogShownUnderAnAlertLeavesItOpen) {
    Pop::CreatePanel("AlertPanel");
    Step();
    Pop::PopPanel("PopB");
    Step();
    EXPECT_EQ(OpenPops(), Keys_{"PopB"});
    EXPECT_NE(Find("AlertPanel"), nullptr);
    // The dialog came later: it is drawn on top and gets the key first.
    EXPECT_EQ(StackKeys(), (Keys_{"AlertPanel", "PopB"}));
    Back();
    EXPECT_EQ(Journal(), (Keys_{"back PopB", "close PopB"}));
    EXPECT_NE(Find("AlertPanel"), nullptr);
    Back();
    EXPECT_EQ(Find("AlertPanel"), nullptr);
    EXPECT_TRUE(StackKeys().empty());
}

TEST_F(PopTest, TheAlertKeepsItsTemplateTextAndClosesFromItsButton) {
    Pop::CreatePanel("AlertPanel");
    Step(2);
    auto* desc = Find("AlertPanel/title/desc")->GetComponent<engine::Text>();
    EXPECT_EQ(desc->text, AlertPanel::DefaultText);
    auto* button = Find("AlertPanel/title/btnPlay")->GetComponent<engine::Button>();
    EXPECT_EQ(button->onClick.Count(), 1);
    Step(40);  // past the open effect
    std::string error;
    ASSERT_TRUE(backend.Tap("AlertPanel/title/btnPlay", &error)) << error;
    EXPECT_EQ(Find("AlertPanel"), nullptr);
    EXPECT_TRUE(StackKeys().empty());
}

TEST_F(PopTest, TheLoadingPanelSwallowsTheKeyAndSpinsOnRealTime) {
    std::vector<std::string> calls;
    Pop::PopPanel("PopA");
    Step();
    ASSERT_NE(Pop::CreatePanel("LoadPanel"), nullptr);
    LoadPanel* panel = LoadPanel::Instance;
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->LoadingTranform, nullptr);
    panel->StartLoading();
    EXPECT_EQ(StackKeys(), (Keys_{"PopA", "LoadingPanel"}));

    engine::Time::timeScale = 0;
    Back();
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(OpenPops(), Keys_{"PopA"});

    const float before = panel->LoadingTranform->LocalEulerAngles().z;
    Step(15);  // a quarter of a second of real time, game time stopped
    EXPECT_NEAR(panel->LoadingTranform->LocalEulerAngles().z - before, -90, 0.5);
    Step(60);  // it keeps turning past a full turn
    EXPECT_NEAR(panel->LoadingTranform->LocalEulerAngles().z - before, -450, 0.5);

    engine::Node* spinner = panel->LoadingTranform;
    panel->EndLoading();
    EXPECT_FALSE(engine::Tweens::IsTweening(spinner));
    EXPECT_EQ(StackKeys(), Keys_{"PopA"});
    Step();
    EXPECT_EQ(Find("LoadPanel"), nullptr);
    EXPECT_EQ(LoadPanel::Instance, nullptr);
    Back();
    EXPECT_EQ(Journal(), (Keys_{"back PopA", "close PopA"}));
}

TEST_F(PopTest, TheOpenEffectStartsAtNothingAndIsFullSizeAfterHalfASecond) {
    engine::Node* canvas = engine::Engine::Get().CreateNode("Canvas");
    engine::Node* panel = canvas->CreateChild("panel");
    panel->AddComponent<PanelOpenEffect>();
    engine::Time::timeScale = 0;  // real time: a paused game does not hold it
    Step();
    EXPECT_EQ(panel->LocalScale().x, 0);
    EXPECT_EQ(panel->LocalScale().y, 0);
    bool overshot = false;
    for (int i = 0; i < 29; ++i) {
        Step();
        overshot = overshot || panel->LocalScale().x > 1.001f;
    }
    EXPECT_TRUE(overshot);
    Step(2);
    EXPECT_EQ(panel->LocalScale().x, 1);
    EXPECT_EQ(panel->LocalScale().y, 1);
    EXPECT_EQ(panel->LocalScale().z, 1);
}

} // namespace
} // namespace shelltest
