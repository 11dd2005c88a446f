#pragma once
// Small shared services: the real-time wait, screen-shape tests and a few vector and
// node conveniences. One instance, created on first use. The Android part asks the
// maker's package plugin whether another application is installed, and quits.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/platform/JavaInterop.h"
#include "engine/time/Routine.h"

namespace engine { class Node; }

class GameHelper {
public:
    static GameHelper& Init();

    // A wait of real seconds, unaffected by the time scale: records the real time on
    // its first step and ends once that much real time has passed (0 or less: at once).
    static engine::Routine WaitForRealSeconds(float seconds);

    // Longer screen side over the shorter one (1 or more).
    static float GetRatio();
    static bool ScreenLong() { return GetRatio() > 1.9f; }
    static bool WideScreen() { return GetRatio() < 1.7f; }

    std::array<uint8_t, 16> GetMD5(std::span<const uint8_t> bytes) const;
    // True when some hit-testable node lies under the screen position (pixels).
    bool IsPointerOverUIObject(engine::Vec2 screenPosition) const;
    // The node exists, is not being destroyed and is itself active.
    bool IsValid(const engine::Node* node) const;
    engine::Vec3 VectorMultiply(engine::Vec3 a, engine::Vec3 b) const { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    engine::Vec2 ToVector2(engine::Vec3 v) const { return v.xy(); }
    // Each component limited first to at most max, then to at least min.
    engine::Vec3 Clamp(engine::Vec3 v, engine::Vec3 min, engine::Vec3 max) const;
    // The smaller of factor and the last frame's unscaled duration.
    float UnscaleDeltaTime(float factor) const;

    // Android part. Every failure is silent: the catalogue simply treats the game as
    // not installed, and the quit falls back to the platform's own.
    // Off Android: false, and the interop is not touched.
    static bool initContext();
    // True exactly when the plugin answers that packageName is installed.
    static bool CheckAppInstalled(std::string_view packageName);
    static void QuitGame();

private:
    GameHelper() = default;

    // Kept for the life of the process once the set-up worked (Engine::Reset forgets them).
    static engine::JavaObject _androidPackageManager;
    static engine::JavaObject _activityContext;
    static const bool javaResetHook_;
};
