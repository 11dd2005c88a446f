#pragma once
// The maker's Java package-facts plugin. Nothing is called on it from this side
// directly; GameHelper drives it for the installed-application test and the quit.
//
//   static instance() -> object, setContext(activity), IsAppInstalled(String) -> bool,
//   QuitGame()
#include <string_view>

namespace QuennUtilities::Android {

class AndroidPackageManager {
public:
    static constexpr std::string_view ClassName = "com.quennutilites.AndroidPackageManager";
};

} // namespace QuennUtilities::Android
