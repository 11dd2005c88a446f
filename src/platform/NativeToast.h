#pragma once
// The toast as the rest of the code sees it; Android does the work.
#include <string_view>

namespace QuennUtilities::Android {

class NativeToast {
public:
    static void Show(std::string_view message);
};

} // namespace QuennUtilities::Android
