/*
 * Shows a toast by handing a runnable to the activity's UI thread. Show sets the plugin up if
 * needed, wraps the Java call in a runnable and posts it; it returns nothing, so failures reach
 * only the log.
 */
#include "platform/AndroidNativeToast.h"

#include <string>

#include "diagnostics/Debugger.h"
#include "engine/core/Engine.h"
#include "platform/AndroidCall.h"

namespace QuennUtilities::Android {

using engine::JavaInterop;
using engine::JavaResult;
using engine::JavaType;

engine::JavaObject AndroidNativeToast::_androidNativeToast;
engine::JavaObject AndroidNativeToast::_activityContext;

// Registered during static initialisation; after a reset the next Show sets the plugin up again.
const bool AndroidNativeToast::resetHook_ = (engine::Engine::Get().AddResetHook([] {
    _androidNativeToast = {};
    _activityContext = {};
}), true);

void AndroidNativeToast::Show(std::string_view message) {
    if (!AndroidCall::SetUpPlugin(ClassName, _androidNativeToast, _activityContext, "AndroidNativeToast")) return;
    JavaInterop& java = JavaInterop::Get();
    // The runnable runs later on Java's UI thread: it takes copies, never our statics.
    const JavaResult runnable = java.MakeRunnable([toast = _androidNativeToast, text = std::string(message)] {
        const JavaResult r = JavaInterop::Get().Call(toast, "show", {text}, JavaType::Void);
        if (!r.ok) Debugger::Error("AndroidNativeToast: {0}", r.error);
    });
    if (!runnable.ok || !runnable.object()) {
        Debugger::Error("AndroidNativeToast: {0}", runnable.ok ? std::string("runnable is null") : runnable.error);
        return;
    }
    // posted tells only whether the runnable was handed over; a failure of the plugin's own show
    // is logged inside the runnable.
    const JavaResult posted = java.Call(_activityContext, "runOnUiThread", {runnable.object()}, JavaType::Void);
    java.Release(runnable.object());  // the activity's queue holds its own reference
    if (!posted.ok) Debugger::Error("AndroidNativeToast: {0}", posted.error);
}

} // namespace QuennUtilities::Android
