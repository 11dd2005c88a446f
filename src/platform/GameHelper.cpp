/*
 * Gathers frame, screen, node and vector helpers, and the calls into the Java package plugin. The
 * general helpers read engine state afresh at each call and keep none of their own. The plugin
 * calls share two static handles: both CheckAppInstalled and QuitGame go through initContext first
 * and give up when it fails.
 */
#include "platform/GameHelper.h"

#include <algorithm>

#include "diagnostics/Debugger.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/crypto/Md5.h"
#include "engine/input/PointerDispatch.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"
#include "platform/AndroidCall.h"
#include "platform/AndroidPackageManager.h"

GameHelper& GameHelper::Init() {
    static GameHelper init;
    return init;
}

engine::Routine GameHelper::WaitForRealSeconds(float seconds) {
    // Held as double, so the sum with seconds is not rounded to float late in a long session. The
    // clock is tested once a frame, so the wait ends on the first frame at or after the deadline.
    const double start = engine::Time::realtimeSinceStartup;
    while (engine::Time::realtimeSinceStartup < start + seconds) co_await engine::NextFrame{};
}

float GameHelper::GetRatio() {
    const float w = static_cast<float>(engine::Screen::width);
    const float h = static_cast<float>(engine::Screen::height);
    // A screen without a size counts as square, which avoids a division by zero; WideScreen is
    // then true.
    if (w <= 0 || h <= 0) return 1;
    // Orientation doesn't matter: 1080 by 1920 and 1920 by 1080 both give about 1.78, which is
    // neither ScreenLong nor WideScreen.
    return h < w ? w / h : h / w;
}

std::array<uint8_t, 16> GameHelper::GetMD5(std::span<const uint8_t> bytes) const {
    return engine::Md5::Hash(bytes);
}

bool GameHelper::IsPointerOverUIObject(engine::Vec2 screenPosition) const {
    return engine::PointerDispatch::Raycast(engine::Screen::PixelsToDesign(screenPosition)) != nullptr;
}

bool GameHelper::IsValid(const engine::Node* node) const {
    return node && !node->IsDestroying() && node->ActiveSelf();
}

engine::Vec3 GameHelper::Clamp(engine::Vec3 v, engine::Vec3 min, engine::Vec3 max) const {
    // The lower limit is applied last and so wins when the limits cross: x 5 with lo 3 and hi 1
    // becomes 1, then 3.
    auto one = [](float x, float lo, float hi) { return std::max(std::min(x, hi), lo); };
    return {one(v.x, min.x, max.x), one(v.y, min.y, max.y), one(v.z, min.z, max.z)};
}

float GameHelper::UnscaleDeltaTime(float factor) const {
    // With factor 0.1, a frame of 0.016 s gives 0.016 and a stall of 0.5 s gives 0.1.
    return std::min(factor, engine::Time::unscaledDeltaTime);
}

// ---- Android part ----------------------------------------------------------------

engine::JavaObject GameHelper::_androidPackageManager;
engine::JavaObject GameHelper::_activityContext;

// Handles of one interop mean nothing to the next (Engine::Reset between tests).
const bool GameHelper::javaResetHook_ = (engine::Engine::Get().AddResetHook([] {
    _androidPackageManager = {};
    _activityContext = {};
}), true);

bool GameHelper::initContext() {
    if (engine::Application::platform != engine::RuntimePlatform::Android) return false;
    return QuennUtilities::Android::AndroidCall::SetUpPlugin(QuennUtilities::Android::AndroidPackageManager::ClassName,
                                                             _androidPackageManager, _activityContext, {});
}

bool GameHelper::CheckAppInstalled(std::string_view packageName) {
    if (!initContext()) return false;
    const engine::JavaResult r = engine::JavaInterop::Get().Call(
        _androidPackageManager, "IsAppInstalled", {std::string(packageName)}, engine::JavaType::Bool);
    if (!r.ok) QuennUtilities::Debugger::Debug("IsAppInstalled({0}) failed: {1}", packageName, r.error);
    // The value is read only after a successful call; a failure counts as not installed.
    return r.ok && r.value.AsBool();
}

void GameHelper::QuitGame() {
    if (!initContext()) return;
    const engine::JavaResult r =
        engine::JavaInterop::Get().Call(_androidPackageManager, "QuitGame", {}, engine::JavaType::Void);
    if (!r.ok) QuennUtilities::Debugger::Debug("QuitGame failed: {0}", r.error);
}
