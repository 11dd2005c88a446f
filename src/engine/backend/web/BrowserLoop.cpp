#include "engine/backend/web/BrowserLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {
namespace {

constexpr float kMaxFrameSeconds = 0.25f;  // after a stall the game does not leap ahead

BrowserLoop::Frame g_frame;
BrowserLoop::Visibility g_visibility;
double g_last = 0;

void OneFrame(void*) {
    const double now = emscripten_get_now();
    const float dt = static_cast<float>((now - g_last) / 1000.0);
    g_last = now;
    g_frame(std::clamp(dt, 0.0f, kMaxFrameSeconds));
    static bool first = true;
    if (first) {
        first = false;
        EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
    }
    if (Engine::Get().quitRequested) {
        // A page cannot close itself: the game stops and the page says so.
        emscripten_cancel_main_loop();
        EM_ASM({ if (Module.onQuit) Module.onQuit(); });
    }
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (g_visibility) g_visibility(e->hidden != 0);
    // Back from hidden: no leap over the time away.
    if (!e->hidden) g_last = emscripten_get_now();
    return EM_FALSE;
}

} // namespace

void BrowserLoop::Start(Frame frame, Visibility onVisibility) {
    g_frame = std::move(frame);
    g_visibility = std::move(onVisibility);
    g_last = emscripten_get_now();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &OnVisibility);
    // 0: the browser's animation frames; no simulated infinite loop, main() returns.
    emscripten_set_main_loop_arg(&OneFrame, nullptr, 0, 0);
}

void BrowserLoop::PageSize(int& width, int& height) {
    width = std::max(1, EM_ASM_INT({ return window.innerWidth | 0; }));
    height = std::max(1, EM_ASM_INT({ return window.innerHeight | 0; }));
}

} // namespace engine
