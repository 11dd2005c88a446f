/*
 * Tests how GameHelper sets up and uses an Android plugin object. On first use it fetches the
 * current activity, obtains the plugin through its static instance method and hands it the
 * activity; later calls reuse both handles. Any failure along that path must come out as false
 * without a log line, and must leave the set-up open for another attempt. Replies are scripted
 * before the helper is called, since set-up happens inside the first call.
 */
#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "platform/GameHelper.h"

using namespace bridge_test;

namespace {

constexpr const char* kPm = "com.quennutilites.AndroidPackageManager";

struct GameHelperAndroidTest : BridgeTest {
    // Scripts what a successful set-up needs, an activity and a plugin object. It also switches
    // the platform to Android, so a test for another platform must set its own afterwards.
    void ScriptPlugin() {
        OnAndroid();
        java->Script(kPm, "instance", Reply::Object("pm"));
    }
};

TEST_F(GameHelperAndroidTest, OffAndroidNothingTouchesTheInterop) {
    ScriptPlugin();
    // Everything is scripted to succeed, so a false answer in the loop can come only from the
    // platform check.
    java->Script("pm", "IsAppInstalled", Reply::Value(true));
    for (auto p : {engine::RuntimePlatform::LinuxPlayer, engine::RuntimePlatform::WindowsEditor,
                   engine::RuntimePlatform::IPhonePlayer}) {
        engine::Application::platform = p;
        EXPECT_FALSE(GameHelper::initContext());
        EXPECT_FALSE(GameHelper::CheckAppInstalled("com.quenn.spider"));
        GameHelper::QuitGame();
    }
    EXPECT_TRUE(java->Calls().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GameHelperAndroidTest, SetsThePluginUpOnceThenAsksIt) {
    ScriptPlugin();
    java->Script("pm", "IsAppInstalled", Reply::Value(true));
    EXPECT_TRUE(GameHelper::CheckAppInstalled("com.quenn.spider"));
    EXPECT_TRUE(GameHelper::CheckAppInstalled("com.quenn.freecell"));
    GameHelper::QuitGame();
    EXPECT_EQ(Invocations(), (std::vector<std::string>{
        std::string(kPm) + ".instance()",
        "pm.setContext(activity)",
        "pm.IsAppInstalled(string:\"com.quenn.spider\")",
        "pm.IsAppInstalled(string:\"com.quenn.freecell\")",
        "pm.QuitGame()",
    }));
    EXPECT_EQ(java->OpenHandles(), 2);  // the plugin and the activity, kept for the process

    // The reply changes after two true answers: the plugin handle is kept, but the answer is asked
    // for anew each time.
    java->Script("pm", "IsAppInstalled", Reply::Value(false));
    EXPECT_FALSE(GameHelper::CheckAppInstalled("com.quenn.spider"));
}

TEST_F(GameHelperAndroidTest, EveryFailureIsFalseAndSilent) {
    struct Case {
        const char* name;
        void (*script)(engine::RecordingJavaInterop&);
    };
    // Each case breaks one step of the working script, roughly in the order the steps run.
    const Case cases[] = {
        {"no activity", [](engine::RecordingJavaInterop& j) {
             j.Script(std::string(engine::JavaInterop::kPlayerClass), "currentActivity", Reply{});
         }},
        {"missing class", [](engine::RecordingJavaInterop& j) { j.SetMissingClass(kPm); }},
        {"instance throws", [](engine::RecordingJavaInterop& j) { j.Script(kPm, "instance", Reply::Throw("x")); }},
        {"instance is null", [](engine::RecordingJavaInterop& j) { j.Script(kPm, "instance", Reply{}); }},
        {"setContext throws", [](engine::RecordingJavaInterop& j) { j.Script("pm", "setContext", Reply::Throw("x")); }},
        {"IsAppInstalled throws",
         [](engine::RecordingJavaInterop& j) { j.Script("pm", "IsAppInstalled", Reply::Throw("x")); }},
        {"interop unavailable", [](engine::RecordingJavaInterop& j) { j.SetAvailable(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is rebuilt by hand for each case because a kept plugin handle would let
        // later cases skip the set-up they are meant to break.
        TearDown();
        SetUp();
        ScriptPlugin();
        // This must follow ScriptPlugin, as the case overrides one of the replies just scripted.
        c.script(*java);
        EXPECT_FALSE(GameHelper::CheckAppInstalled("com.quenn.spider"));
        GameHelper::QuitGame();
        // SetUp does not rebuild the log capture, so this total also includes the cases before.
        EXPECT_EQ(log.Count(engine::LogType::Warning) + log.Count(engine::LogType::Error), 0);
        EXPECT_LE(java->OpenHandles(), 2);  // nothing beyond the kept activity and plugin
    }
}

TEST_F(GameHelperAndroidTest, AFailedSetUpIsTriedAgain) {
    ScriptPlugin();
    java->Script("pm", "setContext", Reply::Throw("java.lang.IllegalStateException"));
    java->Script("pm", "IsAppInstalled", Reply::Value(true));
    EXPECT_FALSE(GameHelper::CheckAppInstalled("com.quenn.spider"));
    // The one handle left is the activity; it is kept even though the set-up failed.
    EXPECT_EQ(java->OpenHandles(), 1);  // the failed plugin object was let go
    java->Script("pm", "setContext", Reply{});
    EXPECT_TRUE(GameHelper::CheckAppInstalled("com.quenn.spider"));
    // One call to instance belongs to the failed attempt and one to the retry. A remembered
    // failure would leave the count at 1.
    EXPECT_EQ(java->CallsTo("instance").size(), 2u);
}

} // namespace
