/*
 * Starts a Java badge service and passes it numbers to show or remove. Both StartService overloads
 * end in Start, which stores the class handle that ShowNumber and RemoveNumber test before calling
 * Java, so a start has to come first. Interop failures are logged and not reported to the caller.
 */
#include "platform/AndroidBadge.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "diagnostics/Debugger.h"
#include "engine/core/Engine.h"

namespace QuennUtilities::Android {

using engine::JavaInterop;
using engine::JavaResult;
using engine::JavaType;

engine::JavaObject AndroidBadge::_androidBadgeMainClass;
engine::JavaObject AndroidBadge::_activityContext;

// The comma expression registers the hook while statics are initialised. Clearing the class handle
// lets Start open the class again after a reset.
const bool AndroidBadge::resetHook_ = (engine::Engine::Get().AddResetHook([] {
    _androidBadgeMainClass = {};
    _activityContext = {};
}), true);

void AndroidBadge::StartService(int32_t interval) { Start(interval); }

void AndroidBadge::StartService(int hour, int minute, int second) {
    if (hour < 0 || hour > 23 || minute < 0 || minute >= 60 || second < 0 || second >= 60)
        throw std::out_of_range("hour");
    char text[16];
    // 9, 5, 0 gives "09:05:00"; the range check above keeps the text at eight characters plus the
    // terminator.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
    Start(std::string(text));
}

void AndroidBadge::Start(const engine::JavaValue& when) {
    if (_androidBadgeMainClass) return;
    JavaInterop& java = JavaInterop::Get();
    const engine::JavaObject activity = java.CurrentActivity();
    if (!activity) {
        Debugger::Error("Current activity not found.");
        return;
    }
    if (_activityContext) java.Release(_activityContext);
    _activityContext = activity;
    const JavaResult cls = java.FindClass(ClassName);
    if (!cls.ok || !cls.object()) {
        Debugger::Error("AndroidBadge: {0}", cls.ok ? std::string("class handle is null") : cls.error);
        return;
    }
    // From here on Start returns at once, whatever startService answers below. A failure before
    // this point leaves the handle null, so the next call tries again.
    _androidBadgeMainClass = cls.object();
    const JavaResult r = java.CallStatic(_androidBadgeMainClass, "startService", {activity, when}, JavaType::Void);
    if (!r.ok) Debugger::Error("AndroidBadge: {0}", r.error);
}

void AndroidBadge::ShowNumber(int32_t number) {
    if (!_androidBadgeMainClass) return;
    const JavaResult r = JavaInterop::Get().CallStatic(_androidBadgeMainClass, "showNumber", {number}, JavaType::Void);
    if (!r.ok) Debugger::Error("AndroidBadge: {0}", r.error);
}

void AndroidBadge::RemoveNumber() {
    if (!_androidBadgeMainClass) return;
    const JavaResult r = JavaInterop::Get().CallStatic(_androidBadgeMainClass, "removeNumber", {}, JavaType::Void);
    if (!r.ok) Debugger::Error("AndroidBadge: {0}", r.error);
}

} // namespace QuennUtilities::Android
