#pragma once
// Local notifications through the maker's Java plugin
// (com.quennutilites.AndroidNativeNotification). Off Android, or while the plugin
// cannot be set up, every operation does nothing. Not called by the game.
//
// What the plugin receives, in order:
//   SetNotification:          id, quennClass, delay ms, title, message, message (ticker),
//                             sound, vibrate, lights (int 1/0), bigIcon, "app_icon",
//                             colour 0x00RRGGBB (int)
//   SetRepeatingNotification: the same with the repeat interval in ms after the ticker
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/JavaInterop.h"

namespace QuennUtilities::Android {

// A colour of bytes, red, green, blue, alpha.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

class AndroidNativeNotification {
public:
    static constexpr const char* fullClassName = "com.quennutilites.AndroidNativeNotification";
    // The activity a tapped notification opens: the player's activity.
    static inline const std::string quennClass = std::string(engine::JavaInterop::kPlayerClass) + "Activity";
    static constexpr const char* SmallIcon = "app_icon";

    // False off Android; otherwise whether the plugin object is ready.
    static bool initContext();

    // delay and timeout in whole seconds.
    static void SendNotification(int32_t id, int64_t delay, std::string_view title, std::string_view message,
                                 Color32 bgColor, bool sound, bool vibrate, bool lights,
                                 std::string_view bigIcon);
    static void SendRepeatingNotification(int32_t id, int64_t delay, int64_t timeout, std::string_view title,
                                          std::string_view message, Color32 bgColor, bool sound,
                                          bool vibrate, bool lights, std::string_view bigIcon);
    static void CancelNotification(int32_t id);

    // 0x00RRGGBB; alpha is dropped.
    static int32_t ToJavaColor(Color32 color) { return (int32_t{color.r} << 16) | (int32_t{color.g} << 8) | color.b; }
    // Seconds to milliseconds, held at the ends of the 64-bit range.
    static int64_t ToMilliseconds(int64_t seconds);

private:
    static engine::JavaObject _androidNativeNotification;
    static engine::JavaObject _activityContext;
    static const bool resetHook_;
};

} // namespace QuennUtilities::Android
