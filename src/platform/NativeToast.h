#pragma once
// The toast as the rest of the code sees it; Android does the work. Nothing in the game
// shows a toast yet: it is kept for the Android build.
#include <string_view>

namespace QuennUtilities::Android {

class NativeToast {
public:
    static void Show(std::string_view message);
};

} // namespace QuennUtilities::Android
