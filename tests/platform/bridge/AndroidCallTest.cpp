/*
 * Checks the AndroidCall helpers by scripting replies on a recording interop and comparing the
 * calls that reach it. The instance form goes from class to static field to method, the activity
 * form does the same with the player class and its current activity, and the static form calls on
 * the class itself. Results come back as a JavaResult carrying success, value and error text. Most
 * tests end by requiring zero open handles, since each call must release what it acquired whether
 * or not it succeeded.
 */
#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "platform/AndroidCall.h"

using namespace bridge_test;
using engine::JavaType;
using QuennUtilities::Android::AndroidCall;

namespace {

using AndroidCallTest = BridgeTest;

TEST_F(AndroidCallTest, CallsTheObjectOfAStaticFieldAndReleasesEveryHandle) {
    java->Script("com.x.Holder", "sInstance", Reply::Object("holder"));
    java->Script("holder", "getName", Reply::Value("abc"));
    // The argument type is spelled out because it decides the Java type that is passed: the
    // int32_t 4 is recorded as "int:4".
    const engine::JavaResult r = AndroidCall::JavaCall("com.x.Holder", "sInstance", "getName", {int32_t{4}},
                                                       JavaType::String);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.value.AsString(), "abc");
    // Handles go back in reverse order of acquisition: the object first, then the class it was
    // read from.
    EXPECT_EQ(Trace(), (std::vector<std::string>{
        "FindClass com.x.Holder",
        "GetStaticField com.x.Holder.sInstance",
        "Call holder.getName(int:4) -> string",
        "Release holder",
        "Release com.x.Holder",
    }));
    EXPECT_EQ(java->OpenHandles(), 0);
}

TEST_F(AndroidCallTest, AMissingStaticObjectIsLoggedAndNothingIsCalled) {
    // Nothing is scripted for sInstance, so the field yields no object. The call stops there, and
    // the value reads as the default 0.
    const engine::JavaResult r = AndroidCall::JavaCall("com.x.Holder", "sInstance", "getCount", {}, JavaType::Int);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.value.AsInt(), 0);
    EXPECT_TRUE(java->CallsTo("getCount").empty());
    ASSERT_EQ(Errors(), 1);
    EXPECT_EQ(log.Lines().back().text, "获得不到Java对象");  // the platform's log, not the maker's
    EXPECT_EQ(java->OpenHandles(), 0);
}

TEST_F(AndroidCallTest, AJavaErrorIsPassedOnAfterTheHandlesAreReleased) {
    java->Script("com.x.Holder", "sInstance", Reply::Object("holder"));
    java->Script("holder", "explode", Reply::Throw("java.lang.IllegalStateException: boom"));
    java->Script("com.x.Util", "fail", Reply::Throw("java.lang.RuntimeException: static"));
    // The return type is left out in these calls; only the error matters. The three failures are a
    // throwing instance method, a throwing static method and a class that cannot be found.
    const engine::JavaResult a = AndroidCall::JavaCall("com.x.Holder", "sInstance", "explode", {});
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.error, "java.lang.IllegalStateException: boom");
    const engine::JavaResult b = AndroidCall::JavaStaticCall("com.x.Util", "fail", {});
    EXPECT_EQ(b.error, "java.lang.RuntimeException: static");
    java->SetMissingClass("com.x.Gone");
    const engine::JavaResult c = AndroidCall::JavaStaticCall("com.x.Gone", "any", {});
    EXPECT_NE(c.error.find("ClassNotFoundException"), std::string::npos);
    // One count covers all three failures, so a handle leaked on any of these paths shows up here.
    EXPECT_EQ(java->OpenHandles(), 0);
}

TEST_F(AndroidCallTest, ActivityFormAndStaticForm) {
    OnAndroid();
    java->Script("activity", "getPackageName", Reply::Value("com.quenn.cardmere"));
    java->Script("com.x.Util", "twice", Reply::Value(int64_t{84}));
    // With no class or field named, the method is called on the current activity, which OnAndroid
    // scripted.
    EXPECT_EQ(AndroidCall::JavaCall("getPackageName", {}, JavaType::String).value.AsString(), "com.quenn.cardmere");
    // The int64_t argument is recorded as "long:42". The 84 is simply the scripted reply; nothing
    // is computed.
    EXPECT_EQ(AndroidCall::JavaStaticCall("com.x.Util", "twice", {int64_t{42}}, JavaType::Long).value.AsLong(), 84);
    const std::string player(engine::JavaInterop::kPlayerClass);
    EXPECT_EQ(Trace(), (std::vector<std::string>{
        "FindClass " + player,
        "GetStaticField " + player + ".currentActivity",
        "Call activity.getPackageName() -> string",
        "Release activity",
        "Release " + player,
        "FindClass com.x.Util",
        "CallStatic com.x.Util.twice(long:42) -> long",
        "Release com.x.Util",
    }));
    EXPECT_EQ(java->OpenHandles(), 0);
}

TEST_F(AndroidCallTest, OnlyTheWindowsEditorSkipsTheInterop) {
    struct Case { engine::RuntimePlatform platform; bool reachesInterop; };
    const Case cases[] = {
        {engine::RuntimePlatform::WindowsEditor, false},
        {engine::RuntimePlatform::LinuxPlayer, true},
        {engine::RuntimePlatform::Android, true},
    };
    for (const Case& c : cases) {
        engine::Application::platform = c.platform;
        // Calls from the previous platform would otherwise make the emptiness check below pass or
        // fail wrongly.
        java->ClearCalls();
        // The reply is true because the default bool is false, so the value alone tells whether
        // the interop answered.
        java->Script("com.x.Util", "ok", Reply::Value(true));
        const engine::JavaResult s = AndroidCall::JavaStaticCall("com.x.Util", "ok", {}, JavaType::Bool);
        // Neither target is scripted, and the results are ignored: these two calls only show that
        // the instance and activity forms follow the same platform rule.
        AndroidCall::JavaCall("com.x.Holder", "sInstance", "m", {});
        AndroidCall::JavaCall("m", {});
        EXPECT_EQ(!java->Calls().empty(), c.reachesInterop) << static_cast<int>(c.platform);
        EXPECT_EQ(s.value.AsBool(), c.reachesInterop);  // the editor gets the default
    }
}

} // namespace
