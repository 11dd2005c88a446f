/*
 * Checks the Java interface in its two forms: the desktop default, where calls come back as failed
 * results, and the recording double, which answers from a script. A double installs itself behind
 * JavaInterop::Get() when constructed, so the tests call through the interface and then read the
 * double's own call list, labels and handle count. The installed interface is shared state, which
 * is why the fixture resets the engine on both sides of each test. Handles obtained through the
 * interface stay open until they are released.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/JavaInterop.h"
#include "engine/platform/RecordingJavaInterop.h"

using namespace engine;
using Kind = RecordingJavaInterop::CallKind;
using Reply = RecordingJavaInterop::Reply;

namespace {

struct JavaInteropTest : ::testing::Test {
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    // As a fixture member it is built before SetUp runs, so it is already in place when the test
    // body makes its first call.
    LogCapture log;
};

TEST_F(JavaInteropTest, DesktopHasNoJavaAndEveryCallFailsSoftly) {
    JavaInterop& java = JavaInterop::Get();
    EXPECT_FALSE(java.available());
    // The handles 7 and 12345 are invented, so a failure has to be reported without looking
    // anything up. The runnable's body would fail the test if it were ever run.
    const JavaResult results[] = {
        java.FindClass("com.quennutilites.AndroidPackageManager"),
        java.GetStaticField(JavaObject{7}, "currentActivity", JavaType::Object),
        java.CallStatic(JavaObject{}, "instance", {}, JavaType::Object),
        java.Call(JavaObject{12345}, "IsAppInstalled", {"com.x"}, JavaType::Bool),
        java.MakeRunnable([] { FAIL() << "never runs"; }),
    };
    for (const JavaResult& r : results) {
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.value.IsNull());
        EXPECT_FALSE(r.error.empty());
    }
    java.Release(JavaObject{99});
    // One Info line for each of the five results above. Release adds nothing to the count, even
    // for a handle nobody gave out.
    EXPECT_EQ(log.Count(LogType::Info), 5);
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0);
    log.Clear();
    EXPECT_FALSE(java.CurrentActivity());
    EXPECT_EQ(log.Lines().size(), 1u);  // stops at the missing player class
}

TEST_F(JavaInteropTest, ValuesKeepTheirJavaType) {
    // The expected text is the type name, a colon and the value. The recorded calls further down
    // show their arguments in the same form.
    struct Case { JavaValue v; JavaType type; std::string text; };
    // The plain literal row matters: in C++ a char pointer converts to bool more readily than to
    // std::string, so "app_icon" must be seen to arrive as a String and not as bool:true.
    const Case cases[] = {
        {JavaValue(), JavaType::Null, "null"},
        {nullptr, JavaType::Null, "null"},
        {true, JavaType::Bool, "bool:true"},
        {int32_t{1}, JavaType::Int, "int:1"},
        {int64_t{5000}, JavaType::Long, "long:5000"},
        {1.5f, JavaType::Float, "float:1.500000"},
        {2.5, JavaType::Double, "double:2.500000"},
        {"app_icon", JavaType::String, "string:\"app_icon\""},
        {std::string("x"), JavaType::String, "string:\"x\""},
        {JavaObject{3}, JavaType::Object, "object:#3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.v.type(), c.type) << c.text;
        EXPECT_EQ(Describe(c.v), c.text);
    }
    // Same number, different Java types: not equal.
    EXPECT_NE(JavaValue(int32_t{5}), JavaValue(int64_t{5}));
    EXPECT_EQ(JavaValue(int64_t{5}).AsLong(), 5);
    EXPECT_EQ(JavaValue(int64_t{5}).AsInt(), 0);  // no silent narrowing
}

TEST_F(JavaInteropTest, RecordingDoubleRecordsCallsAndAnswersFromItsScript) {
    RecordingJavaInterop java;
    ASSERT_EQ(&JavaInterop::Get(), &java);
    // A script entry is keyed by target and member. The target is a class name or the label of an
    // object handed out earlier: Reply::Object("pm") labels the instance, and the next two entries
    // use "pm" as their target.
    java.Script(std::string(JavaInterop::kPlayerClass), "currentActivity", Reply::Object("activity"));
    java.Script("com.quennutilites.AndroidPackageManager", "instance", Reply::Object("pm"));
    java.Script("pm", "IsAppInstalled", Reply::Value(true));
    java.Script("pm", "QuitGame", Reply::Throw("java.lang.SecurityException: no"));

    // What the bridge's installed-application test does, through the interface.
    JavaInterop& ji = JavaInterop::Get();
    // This one call makes three recorded ones: it finds the player class, reads the field and
    // releases the class again. Only the activity handle is left open.
    const JavaObject activity = ji.CurrentActivity();
    ASSERT_TRUE(activity);
    EXPECT_EQ(java.Label(activity), "activity");
    const JavaResult cls = ji.FindClass("com.quennutilites.AndroidPackageManager");
    const JavaResult pm = ji.CallStatic(cls.object(), "instance", {}, JavaType::Object);
    ASSERT_TRUE(pm.ok);
    EXPECT_TRUE(ji.Call(pm.object(), "setContext", {activity}, JavaType::Void).ok);
    const JavaResult installed = ji.Call(pm.object(), "IsAppInstalled", {"com.quenn.spider"}, JavaType::Bool);
    EXPECT_TRUE(installed.ok);
    EXPECT_TRUE(installed.value.AsBool());
    const JavaResult quit = ji.Call(pm.object(), "QuitGame", {}, JavaType::Void);
    EXPECT_FALSE(quit.ok);
    EXPECT_EQ(quit.error, "java.lang.SecurityException: no");
    // Unscripted members answer the zero of the asked type.
    const JavaResult count = ji.Call(pm.object(), "Unscripted", {}, JavaType::Int);
    EXPECT_TRUE(count.ok);
    EXPECT_EQ(count.value, JavaValue(int32_t{0}));

    std::vector<std::string> calls;
    for (const auto& r : java.Calls()) calls.push_back(r.ToString());
    // Order counts, and releases are recorded too, under the label of the handle. The activity's
    // number is taken from the handle itself, so the test does not depend on how the double
    // numbers its objects.
    EXPECT_EQ(calls, (std::vector<std::string>{
        "FindClass com.unity3d.player.UnityPlayer",
        "GetStaticField com.unity3d.player.UnityPlayer.currentActivity",
        "Release com.unity3d.player.UnityPlayer",
        "FindClass com.quennutilites.AndroidPackageManager",
        "CallStatic com.quennutilites.AndroidPackageManager.instance() -> object",
        "Call pm.setContext(object:#" + std::to_string(activity.id) + ") -> void",
        "Call pm.IsAppInstalled(string:\"com.quenn.spider\") -> bool",
        "Call pm.QuitGame() -> void",
        "Call pm.Unscripted() -> int",
    }));
    EXPECT_FALSE(java.CallsTo("IsAppInstalled")[0].isStatic);
    EXPECT_TRUE(java.CallsTo("instance")[0].isStatic);
    // Four handles were given out, and the player class has already been released. The QuitGame
    // call that threw and the int reply opened none.
    EXPECT_EQ(java.OpenHandles(), 3);  // activity, class, pm
    ji.Release(cls.object());
    ji.Release(pm.object());
    ji.Release(activity);
    EXPECT_EQ(java.OpenHandles(), 0);
}

TEST_F(JavaInteropTest, RecordingDoubleKeepsArgumentTypesInOrder) {
    RecordingJavaInterop java;
    JavaInterop& ji = JavaInterop::Get();
    const JavaObject cls = ji.FindClass("com.quennutilites.AndroidNativeNotification").object();
    // The explicit integer types choose the Java type. 90000 would fit an int as well, so only the
    // type check at index 2 shows that it stayed a long.
    const std::vector<JavaValue> args = {int32_t{7}, "com.example.Main", int64_t{90000}, "title", "msg", "msg",
                                         int32_t{1}, int32_t{0}, int32_t{1}, "big", "app_icon",
                                         int32_t{0x00123456}};
    ji.CallStatic(cls, "SetNotification", args, JavaType::Void);
    const auto rec = java.CallsTo("SetNotification");
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].args, args);
    EXPECT_EQ(rec[0].args[2].type(), JavaType::Long);
    EXPECT_EQ(rec[0].args[11].type(), JavaType::Int);
}

TEST_F(JavaInteropTest, RecordingDoubleRunnablesMissingClassesAndUninstall) {
    {
        // The inner block ends the double's life before the check after it, which needs the
        // default interface back.
        RecordingJavaInterop java;
        java.SetMissingClass("com.quennutilites.badge.Main");
        const JavaResult missing = JavaInterop::Get().FindClass("com.quennutilites.badge.Main");
        EXPECT_FALSE(missing.ok);
        EXPECT_NE(missing.error.find("ClassNotFoundException"), std::string::npos);

        int ran = 0;
        const JavaResult runnable = JavaInterop::Get().MakeRunnable([&] { ++ran; });
        ASSERT_TRUE(runnable.ok);
        EXPECT_EQ(java.Label(runnable.object()), "Runnable");
        EXPECT_EQ(ran, 0);  // only when Java runs it
        EXPECT_TRUE(java.RunRunnable(runnable.object()));
        EXPECT_EQ(ran, 1);
        // An id that was never handed out is refused by the return value, and the counter stays at
        // 1.
        EXPECT_FALSE(java.RunRunnable(JavaObject{999}));

        // A call on a handle it never gave out fails like a null object would.
        EXPECT_FALSE(JavaInterop::Get().Call(JavaObject{999}, "show", {"hi"}, JavaType::Void).ok);
    }
    EXPECT_FALSE(JavaInterop::Get().available());  // the double put the default back

    // Here the reset removes a double that is still alive. Its destructor runs only at the end of
    // the test, when the default is already installed.
    RecordingJavaInterop leaked;
    Engine::Reset();
    EXPECT_NE(&JavaInterop::Get(), &leaked);
}

} // namespace
