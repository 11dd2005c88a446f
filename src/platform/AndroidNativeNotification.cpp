/*
 * Builds argument lists for a Java notification plugin and sends them through the interop. Sending
 * and cancelling both go through initContext first, which sets the plugin up on first use and
 * tries again after a failure, so no separate start call is needed. The handles live in statics
 * that the reset hook clears, and failed calls are logged rather than returned.
 */
#include "platform/AndroidNativeNotification.h"

#include <limits>
#include <vector>

#include "diagnostics/Debugger.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "platform/AndroidCall.h"

namespace QuennUtilities::Android {

using engine::JavaValue;

engine::JavaObject AndroidNativeNotification::_androidNativeNotification;
engine::JavaObject AndroidNativeNotification::_activityContext;

// Registered during static initialisation. With the plugin handle nulled, the next operation sets
// the plugin up afresh instead of using a handle from before the reset.
const bool AndroidNativeNotification::resetHook_ = (engine::Engine::Get().AddResetHook([] {
    _androidNativeNotification = {};
    _activityContext = {};
}), true);

namespace {
int32_t Flag(bool on) { return on ? 1 : 0; }
} // namespace

bool AndroidNativeNotification::initContext() {
    // Tested first so that no interop call is made on other platforms.
    if (engine::Application::platform != engine::RuntimePlatform::Android) return false;
    return AndroidCall::SetUpPlugin(fullClassName, _androidNativeNotification, _activityContext,
                                    "AndroidNativeNotification");
}

// Compares before multiplying because signed overflow is undefined. kMax is 9223372036854775: that
// many seconds still multiply exactly, and one more gives the largest int64_t.
int64_t AndroidNativeNotification::ToMilliseconds(int64_t seconds) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max() / 1000;
    if (seconds > kMax) return std::numeric_limits<int64_t>::max();
    if (seconds < -kMax) return std::numeric_limits<int64_t>::min();
    return seconds * 1000;
}

void AndroidNativeNotification::SendNotification(int32_t id, int64_t delay, std::string_view title,
                                                 std::string_view message, Color32 bgColor, bool sound, bool vibrate,
                                                 bool lights, std::string_view bigIcon) {
    if (!initContext()) return;
    // Java takes these by position, so the order must stay. A delay of 5 goes out as 5000, and
    // Color32{255, 128, 0} as 0x00FF8000.
    const std::vector<JavaValue> args = {
        id, quennClass, ToMilliseconds(delay), std::string(title), std::string(message), std::string(message),
        Flag(sound), Flag(vibrate), Flag(lights), std::string(bigIcon), SmallIcon, ToJavaColor(bgColor)};
    const auto r = engine::JavaInterop::Get().Call(_androidNativeNotification, "SetNotification", args,
                                                   engine::JavaType::Void);
    if (!r.ok) Debugger::Error("AndroidNativeNotification: {0}", r.error);
}

void AndroidNativeNotification::SendRepeatingNotification(int32_t id, int64_t delay, int64_t timeout,
                                                          std::string_view title, std::string_view message,
                                                          Color32 bgColor, bool sound, bool vibrate, bool lights,
                                                          std::string_view bigIcon) {
    if (!initContext()) return;
    // Delay and interval are converted separately: 60 and 3600 go out as 60000 and 3600000.
    const std::vector<JavaValue> args = {
        id, quennClass, ToMilliseconds(delay), std::string(title), std::string(message), std::string(message),
        ToMilliseconds(timeout), Flag(sound), Flag(vibrate), Flag(lights), std::string(bigIcon), SmallIcon,
        ToJavaColor(bgColor)};
    const auto r = engine::JavaInterop::Get().Call(_androidNativeNotification, "SetRepeatingNotification", args,
                                                   engine::JavaType::Void);
    if (!r.ok) Debugger::Error("AndroidNativeNotification: {0}", r.error);
}

// Sets the plugin up too, so it can be called before anything has been sent in this run.
void AndroidNativeNotification::CancelNotification(int32_t id) {
    if (!initContext()) return;
    const auto r = engine::JavaInterop::Get().Call(_androidNativeNotification, "CancelNotification", {id},
                                                   engine::JavaType::Void);
    if (!r.ok) Debugger::Error("AndroidNativeNotification: {0}", r.error);
}

} // namespace QuennUtilities::Android
