/*
 * Forwards each message unchanged to AndroidNativeToast, with no platform check here.
 */
#include "platform/NativeToast.h"

#include "platform/AndroidNativeToast.h"

namespace QuennUtilities::Android {

void NativeToast::Show(std::string_view message) { AndroidNativeToast::Show(message); }

} // namespace QuennUtilities::Android
