#pragma once
// Launcher-icon badges through the maker's Java badge service (com.quennutilites.badge.Main).
// The service is started once per process; ShowNumber and RemoveNumber do nothing
// until it has been. Not called by the game.
#include <cstdint>

#include "engine/platform/JavaInterop.h"

namespace QuennUtilities::Android {

class AndroidBadge {
public:
    static constexpr const char* ClassName = "com.quennutilites.badge.Main";

    // startService(activity, interval). Nothing once the badge class is open.
    static void StartService(int32_t interval);
    // startService(activity, "HH:MM:SS"), a daily time. Throws std::out_of_range
    // (naming "hour", whichever part is wrong) before any Java call unless
    // 0 <= hour <= 23, 0 <= minute < 60 and 0 <= second < 60.
    static void StartService(int hour, int minute, int second);
    static void ShowNumber(int32_t number);
    static void RemoveNumber();

private:
    static void Start(const engine::JavaValue& when);

    static engine::JavaObject _androidBadgeMainClass;
    static engine::JavaObject _activityContext;
    static const bool resetHook_;
};

} // namespace QuennUtilities::Android
