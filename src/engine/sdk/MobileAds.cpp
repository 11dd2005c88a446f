/*
 * Keeps the program-wide record of initialisation, computes the adaptive banner size and passes
 * questions about the overlay on to the runtime.
 */
#include "engine/sdk/MobileAds.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/Runtime.h"

namespace engine::sdk {

namespace {
struct State {
    bool initialized = false;
    std::string appId;
};
State& S() {
    static State s;
    return s;
}
} // namespace

void MobileAds::Initialize(const std::string& appId) {
    detail::Runtime::Get();
    // An empty id is only worth a warning; the state below still becomes initialised.
    if (appId.empty()) Log::Warning("test ads: mobile ads initialised without an application id");
    S().initialized = true;
    S().appId = appId;
}

bool MobileAds::IsInitialized() { return S().initialized; }
const std::string& MobileAds::AppId() { return S().appId; }
void MobileAds::Reset() { S() = State{}; }

// The height is 15 % of the design height, held to 50..90: 400 gives 60, 300 would give 45 and
// becomes 50, 720 would give 108 and becomes 90.
AdSize AdSize::CurrentOrientationAnchoredAdaptive(float width) {
    const Vec2 screen = Screen::DesignSize();
    const float w = width == kFullWidth ? screen.x : width;
    // Phones in landscape get the short strip, tall screens a taller one.
    const float h = std::clamp(screen.y * 0.15f, 50.0f, 90.0f);
    return {w, h, true};
}

Node* AdOverlay::Root() { return detail::Runtime::Get().OverlayIfAny(); }
bool AdOverlay::FullScreenAdVisible() { return detail::Runtime::Get().FullScreenVisible(); }

} // namespace engine::sdk
