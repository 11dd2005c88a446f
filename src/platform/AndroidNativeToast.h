#pragma once
// Short toasts through the maker's Java plugin (com.quennutilites.AndroidNativeToast),
// shown from the activity's UI thread as Android requires. Not called by the game.
#include <string_view>

#include "engine/platform/JavaInterop.h"

namespace QuennUtilities::Android {

class AndroidNativeToast {
public:
    static constexpr const char* ClassName = "com.quennutilites.AndroidNativeToast";

    // Sets the plugin up on first use (a failure is logged and the toast skipped),
    // then posts a runnable to the activity's UI thread that calls show(message).
    static void Show(std::string_view message);

private:
    static engine::JavaObject _androidNativeToast;
    static engine::JavaObject _activityContext;
    static const bool resetHook_;
};

} // namespace QuennUtilities::Android
