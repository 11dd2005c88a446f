// Badge, notification, toast and referrer plugins: what reaches Java, and when nothing does.
#include <stdexcept>
#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "platform/AndroidBadge.h"
#include "platform/AndroidNativeNotification.h"
#include "platform/AndroidNativeToast.h"
#include "platform/AndroidUTM.h"
#include "platform/NativeToast.h"

using namespace bridge_test;
using namespace QuennUtilities::Android;
using engine::JavaValue;

namespace {

constexpr const char* kBadge = "com.quennutilites.badge.Main";
constexpr const char* kNotification = "com.quennutilites.AndroidNativeNotification";
constexpr const char* kToast = "com.quennutilites.AndroidNativeToast";
constexpr const char* kHelper = "com.quennutilites.analytics.AnalyticsHelper";
constexpr const char* kLaunch = "com.quennutilites.analytics.AppLaunchAnalytics";

using PluginsTest = BridgeTest;

// ---- badge ----

TEST_F(PluginsTest, BadgeServiceStartsOnceWhateverTheInterval) {
    OnAndroid();
    AndroidBadge::ShowNumber(3);  // not started: nothing
    AndroidBadge::StartService(30);
    // The service has already started with 30, so this call and the daily form after it are
    // ignored without reaching Java.
    AndroidBadge::StartService(99);
    AndroidBadge::StartService(7, 5, 9);
    AndroidBadge::ShowNumber(3);
    AndroidBadge::RemoveNumber();
    // There is one showNumber although ShowNumber ran twice: the call made before the start is
    // dropped, not queued for later.
    EXPECT_EQ(Invocations(), (std::vector<std::string>{
        std::string(kBadge) + ".startService(activity, int:30)",
        std::string(kBadge) + ".showNumber(int:3)",
        std::string(kBadge) + ".removeNumber()",
    }));
}

TEST_F(PluginsTest, BadgeDailyTimeIsTwoDigitsEachAndCheckedFirst) {
    OnAndroid();
    struct Bad { int h, m, s; };
    // The values lie just outside the ranges 0 to 23 for hours and 0 to 59 for minutes and
    // seconds, one field at a time.
    for (const Bad& b : {Bad{24, 0, 0}, Bad{0, 60, 0}, Bad{0, 0, 60}, Bad{-1, 0, 0}}) {
        try {
            AndroidBadge::StartService(b.h, b.m, b.s);
            ADD_FAILURE() << b.h << ":" << b.m << ":" << b.s << " accepted";
        } catch (const std::out_of_range& e) {
            // The exception names "hour" whichever field is wrong, so callers cannot tell from the
            // text which one it was.
            EXPECT_STREQ(e.what(), "hour");
        }
    }
    // An activity is available here, so the empty record shows that the time is checked before
    // Java is touched.
    EXPECT_TRUE(java->Calls().empty());
    // A rejected time must not count as a start, or this valid call would be ignored. Each part is
    // padded to two digits: 7, 5 and 9 give "07:05:09".
    AndroidBadge::StartService(7, 5, 9);
    EXPECT_EQ(Invocations(), (std::vector<std::string>{std::string(kBadge) + ".startService(activity, string:\"07:05:09\")"}));
}

TEST_F(PluginsTest, BadgeWithoutActivityLogsAndCanStartLater) {
    // OnAndroid has not run yet, so there is no activity to pass. The start is abandoned before
    // startService and may be tried again.
    AndroidBadge::StartService(10);
    EXPECT_TRUE(log.Contains("#### Current activity not found."));
    EXPECT_TRUE(java->CallsTo("startService").empty());
    AndroidBadge::ShowNumber(1);  // still closed
    OnAndroid();
    java->Script(kBadge, "startService", Reply::Throw("java.lang.SecurityException: denied"));
    AndroidBadge::StartService(10);
    EXPECT_TRUE(log.Contains("java.lang.SecurityException: denied"));
    AndroidBadge::ShowNumber(2);  // the class stays open after a failed start
    // Only ShowNumber(2) got through. ShowNumber(1) came before any attempt that found an
    // activity.
    EXPECT_EQ(java->CallsTo("showNumber").size(), 1u);
}

// ---- notifications ----

TEST_F(PluginsTest, NotificationArgumentsInOrderWithMillisecondsAndColour) {
    OnAndroid();
    java->Script(kNotification, "instance", Reply::Object("notes"));
    // The 90 seconds go to Java as 90000 milliseconds and the message is passed twice. The three
    // bools become 1, 0 and 1, and the colour 12 34 56 78 becomes 0x00123456, with the alpha
    // dropped.
    AndroidNativeNotification::SendNotification(7, 90, "Title", "Msg", Color32{0x12, 0x34, 0x56, 0x78}, true, false,
                                                true, "big_icon");
    // The repeat interval travels as an extra long after the texts: 86400 seconds become 86400000
    // milliseconds. An alpha of zero gives the same colour number as before.
    AndroidNativeNotification::SendRepeatingNotification(8, 60, 86400, "T", "M", Color32{0x12, 0x34, 0x56, 0x00},
                                                         false, true, false, "");
    AndroidNativeNotification::CancelNotification(7);
    const std::string player = std::string(engine::JavaInterop::kPlayerClass) + "Activity";

    const auto one = java->CallsTo("SetNotification");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].target, "notes");
    // The integer types are spelled out because Java picks a method by its signature: the id,
    // flags and colour are ints, while the delay is a long.
    EXPECT_EQ(one[0].args, (std::vector<JavaValue>{int32_t{7}, player, int64_t{90000}, "Title", "Msg", "Msg",
                                                   int32_t{1}, int32_t{0}, int32_t{1}, "big_icon", "app_icon",
                                                   int32_t{0x00123456}}));
    const auto rep = java->CallsTo("SetRepeatingNotification");
    ASSERT_EQ(rep.size(), 1u);
    EXPECT_EQ(rep[0].args, (std::vector<JavaValue>{int32_t{8}, player, int64_t{60000}, "T", "M", "M",
                                                   int64_t{86400000}, int32_t{0}, int32_t{1}, int32_t{0}, "",
                                                   "app_icon", int32_t{0x00123456}}));
    ASSERT_EQ(java->CallsTo("CancelNotification").size(), 1u);
    EXPECT_EQ(java->CallsTo("CancelNotification")[0].args, (std::vector<JavaValue>{int32_t{7}}));
    // Three public calls shared one plugin object, so set-up ran only once.
    EXPECT_EQ(java->CallsTo("instance").size(), 1u);

    EXPECT_EQ(AndroidNativeNotification::ToJavaColor({0xFF, 0xFF, 0xFF, 0xFF}), 0x00FFFFFF);
    // A hundredth of the largest value times 1000 is about ten times too big for 64 bits. The
    // result stops at the maximum where a plain multiplication would overflow.
    EXPECT_EQ(AndroidNativeNotification::ToMilliseconds(INT64_MAX / 100), INT64_MAX);
}

TEST_F(PluginsTest, NotificationsDoNothingOffAndroidOrWithoutPlugin) {
    // The platform is not Android yet, so these calls return before any Java call is made.
    AndroidNativeNotification::SendNotification(1, 5, "t", "m", {}, true, true, true, "");
    AndroidNativeNotification::CancelNotification(1);
    EXPECT_TRUE(java->Calls().empty());
    EXPECT_FALSE(AndroidNativeNotification::initContext());

    OnAndroid();
    // This replaces the activity that OnAndroid has just scripted with an empty reply: the
    // platform is right, but there is no activity.
    java->Script(std::string(engine::JavaInterop::kPlayerClass), "currentActivity", Reply{});
    AndroidNativeNotification::CancelNotification(1);
    EXPECT_TRUE(log.Contains("#### Current activity not found."));

    // Running OnAndroid again restores the activity, so that the throwing instance method is the
    // only thing left to fail.
    OnAndroid();
    java->Script(kNotification, "instance", Reply::Throw("java.lang.NoSuchMethodError: instance"));
    // The missing-activity messages are cleared so that the error count below belongs to the
    // throwing plugin alone.
    log.Clear();
    EXPECT_FALSE(AndroidNativeNotification::initContext());
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(log.Contains("java.lang.NoSuchMethodError: instance"));
    EXPECT_TRUE(java->CallsTo("CancelNotification").empty());
}

// ---- toast ----

TEST_F(PluginsTest, ToastIsShownFromTheUiThread) {
    OnAndroid();
    java->Script(kToast, "instance", Reply::Object("toast"));
    NativeToast::Show("Saved");
    const auto posted = java->CallsTo("runOnUiThread");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].target, "activity");
    EXPECT_TRUE(java->CallsTo("show").empty());  // only once Java runs it
    // Plays the part of the Java UI thread by running the runnable that was passed as the first
    // argument. Until then only the post to the activity has happened.
    ASSERT_TRUE(java->RunRunnable(posted[0].args[0].AsObject()));
    const auto shown = java->CallsTo("show");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].target, "toast");
    EXPECT_EQ(shown[0].args, (std::vector<JavaValue>{"Saved"}));

    // The second toast reuses the plugin object but posts a runnable of its own, giving one
    // instance call and two posts.
    AndroidNativeToast::Show("Again");
    EXPECT_EQ(java->CallsTo("instance").size(), 1u);
    EXPECT_EQ(java->CallsTo("runOnUiThread").size(), 2u);
    EXPECT_EQ(java->OpenHandles(), 2);  // toast and activity; runnables are let go once posted
}

TEST_F(PluginsTest, ToastSetUpFailureIsLoggedAndSkipped) {
    OnAndroid();
    java->SetMissingClass(kToast);
    AndroidNativeToast::Show("x");
    EXPECT_TRUE(log.Contains("ClassNotFoundException"));
    // Without a plugin object there is nothing to show, so no runnable is posted to the activity.
    EXPECT_TRUE(java->CallsTo("runOnUiThread").empty());
}

// ---- referrer analytics ----

TEST_F(PluginsTest, LaunchIsReportedFromTheActivityOnAndroidOnly) {
    // Away from Android the report returns false without calling Java, so false can mean skipped
    // as well as failed.
    EXPECT_FALSE(AndroidUTM::SetUtmActivity());
    EXPECT_TRUE(java->Calls().empty());
    OnAndroid();
    EXPECT_TRUE(AndroidUTM::SetUtmActivity());
    EXPECT_EQ(Invocations(), (std::vector<std::string>{std::string(kLaunch) + ".onActivityCreate(activity)"}));
    // The launch call is made again on every use, so a throwing reply scripted after a success
    // makes the next report fail.
    java->Script(kLaunch, "onActivityCreate", Reply::Throw("java.lang.LinkageError"));
    EXPECT_FALSE(AndroidUTM::SetUtmActivity());
    EXPECT_TRUE(log.Contains("java.lang.LinkageError"));
    java->Script(std::string(engine::JavaInterop::kPlayerClass), "currentActivity", Reply{});
    EXPECT_FALSE(AndroidUTM::SetUtmActivity());
    EXPECT_TRUE(log.Contains("#### Current activity not found."));
}

TEST_F(PluginsTest, ReferrerTextsFillTheForm) {
    OnAndroid();
    AndroidUTM::AdWordsCampaignId = "555";
    java->Script(kHelper, "getUtm", Reply::Value("utm_source=ad"));
    // The campaign id appears twice on purpose: a match must add one "AdWords" value to the form,
    // not one for each occurrence.
    java->Script(kHelper, "getGclid", Reply::Value("gclid=1&campaignid=555&campaignid=555"));
    java->Script(kHelper, "getOther", Reply::Value("gclid=1&campaignid=777"));

    struct Case { const char* first; const char* second; const char* returned; std::vector<std::string> values; };
    // The returned text and the form value can differ. For getGclid the caller gets the raw text
    // while the form gets only "AdWords", and for getOther the text is returned but nothing is
    // added, since 777 is not the configured 555. Methods with no script, such as getNothing, give
    // an empty text.
    const Case cases[] = {
        {"getUtm", nullptr, "utm_source=ad", {"utm_source=ad"}},
        {"getNothing", nullptr, "", {}},
        {"getUtm", "getGclid", "utm_source=ad", {"utm_source=ad"}},  // the second is not asked
        {"getNothing", "getGclid", "gclid=1&campaignid=555&campaignid=555", {"AdWords"}},  // once
        {"getNothing", "getOther", "gclid=1&campaignid=777", {}},
        {"getNothing", "getNothing", "", {}},
    };
    for (const Case& c : cases) {
        WebForm form;
        // Cases reuse the same method names, so calls left from an earlier case would spoil the
        // check that the second method was not asked.
        java->ClearCalls();
        // A null second name selects the overload with a single method, which has no fallback to
        // ask.
        const std::string text = c.second ? AndroidUTM::AddUTMFormField(form, "referrer", c.first, c.second)
                                          : AndroidUTM::AddUTMFormField(form, "referrer", c.first);
        EXPECT_EQ(text, c.returned) << c.first;
        std::vector<std::string> values;
        for (const auto& [key, value] : form.fields) {
            EXPECT_EQ(key, "referrer");
            values.push_back(value);
        }
        EXPECT_EQ(values, c.values) << c.first << " " << (c.second ? c.second : "");
        if (c.second && std::string(c.returned) == "utm_source=ad") {
            EXPECT_TRUE(java->CallsTo(c.second).empty());
        }
    }
    // An empty string is found inside any text, so a plain search with no id set would tag every
    // referrer. The getGclid text that matched 555 above must now leave the form empty.
    AndroidUTM::AdWordsCampaignId.clear();  // no campaign set: nothing is tagged
    WebForm form;
    AndroidUTM::AddUTMFormField(form, "referrer", "getNothing", "getGclid");
    EXPECT_TRUE(form.fields.empty());
}

} // namespace
