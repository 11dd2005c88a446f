#include "engine/backend/web/BrowserLoop.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "engine/core/CallbackPacer.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

BrowserLoop::Wait g_wait;
BrowserLoop::Frame g_frame;
BrowserLoop::Visibility g_visibility;
CallbackPacer g_pacer;
bool g_paused = false;  // no animation frames asked for
bool g_stopped = false;
long g_timer = 0;
std::function<bool()> g_silent;
long long g_callbacks = 0;
long long g_framesRun = 0;

bool Silent() { return !g_silent || g_silent(); }

// The output is suspended only while the loop rests and nothing sounds; a sound started
// by a frame (after input or a timer) resumes it at once.
void SuspendAudio() {
    EM_ASM({
        const c = Module.SDL2 && Module.SDL2.audioContext;
        if (c && c.state === 'running') {
            Module.cardmereAudioRested = true;
            c.suspend().catch(() => {});
        }
    });
}

void ResumeAudio() {
    EM_ASM({
        if (!Module.cardmereAudioRested) return;
        Module.cardmereAudioRested = false;
        const c = Module.SDL2 && Module.SDL2.audioContext;
        if (c) c.resume().catch(() => {});
    });
}

void Resume() {
    if (!g_paused || g_stopped) return;
    g_paused = false;
    if (g_timer) emscripten_clear_timeout(g_timer);
    g_timer = 0;
    emscripten_resume_main_loop();
}

// The time of the next thing due came: animation frames again, the audio left as it is
// (a timer's frame that starts a sound resumes it itself).
void WakeOnTimer(void*) {
    g_timer = 0;
    Resume();
}

void Rest(double ms) {
    if (!g_paused) {
        g_paused = true;
        emscripten_pause_main_loop();
    }
    if (Silent()) SuspendAudio();
    if (g_timer) emscripten_clear_timeout(g_timer);
    g_timer = ms < CallbackPacer::kForeverMs ? emscripten_set_timeout(&WakeOnTimer, ms, nullptr) : 0;
}

void OneFrame(void*) {
    ++g_callbacks;
    double now = emscripten_get_now();
    if (!g_pacer.RunNow(now, g_wait() * 1000)) {
        if (const double rest = g_pacer.AfterSkip(now); rest > 0) Rest(rest);
        return;
    }
    g_frame(g_pacer.BeginFrame(now));
    ++g_framesRun;
    static bool first = true;
    if (first) {
        first = false;
        EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
    }
    if (Engine::Get().quitRequested) {
        // A page cannot close itself: the game stops and the page says so.
        g_stopped = true;
        emscripten_cancel_main_loop();
        EM_ASM({ if (Module.onQuit) Module.onQuit(); });
        return;
    }
    if (!Silent()) ResumeAudio();
    // Resting is decided now, not at a callback asked for only to find nothing due.
    now = emscripten_get_now();
    if (const double rest = g_pacer.AfterFrame(now, g_wait() * 1000); rest > 0) Rest(rest);
}

bool g_hidden = false;

void Hidden(bool hidden) {
    if (hidden == g_hidden) return;
    g_hidden = hidden;
    if (g_visibility) g_visibility(hidden);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    Hidden(e->hidden != 0);
    // Back from hidden: no leap over the time away.
    if (!e->hidden) {
        g_pacer.Restart(emscripten_get_now());
        BrowserLoop::Wake();
    }
    return EM_FALSE;
}

} // namespace

void BrowserLoop::Start(Wait wait, Frame frame, Visibility onVisibility) {
    g_wait = std::move(wait);
    g_frame = std::move(frame);
    g_visibility = std::move(onVisibility);
    g_pacer.Restart(emscripten_get_now());
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &OnVisibility);
    // Every kind of input the game reads wakes a resting loop. Listeners of our own on
    // the window, in the capture phase: they run before SDL's and take nothing from them.
    EM_ASM({
        const wake = () => Module._cardmere_wake();
        for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'touchstart', 'touchmove',
                            'touchend', 'touchcancel', 'mousedown', 'mousemove', 'mouseup', 'wheel', 'keydown',
                            'keyup', 'resize', 'focus', 'blur', 'orientationchange'])
            window.addEventListener(type, wake, {capture: true, passive: true});
        window.addEventListener('pagehide', () => {
            Module._cardmere_page_hidden(1);
            if (Module.cardmereSyncNow) Module.cardmereSyncNow();
        });
        window.addEventListener('pageshow', (e) => { if (e.persisted) Module._cardmere_page_hidden(0); });
    });
    // 0: the browser's animation frames; no simulated infinite loop, main() returns.
    emscripten_set_main_loop_arg(&OneFrame, nullptr, 0, 0);
}

void BrowserLoop::Wake() {
    if (g_stopped) return;
    // Input often makes a sound: the output is running again by the time it plays.
    ResumeAudio();
    Resume();
}

void BrowserLoop::SuspendAudioWhenSilent(std::function<bool()> silent) { g_silent = std::move(silent); }

void BrowserLoop::KeepCanvasPixels() {
    EM_ASM({
        const c = Module.canvas;
        if (!c || c.cardmereKeepsPixels) return;
        c.cardmereKeepsPixels = true;
        const get = c.getContext.bind(c);
        c.getContext = (type, attributes) => get(type, String(type).startsWith('webgl')
            ? Object.assign({}, attributes, {preserveDrawingBuffer: true}) : attributes);
    });
}

bool BrowserLoop::CanvasKeepsPixels() {
    return EM_ASM_INT({
        const g = typeof GLctx !== 'undefined' ? GLctx : null;
        const a = g && g.getContextAttributes && g.getContextAttributes();
        return a && a.preserveDrawingBuffer ? 1 : 0;
    }) != 0;
}

void BrowserLoop::PageSize(int& width, int& height) {
    width = std::max(1, EM_ASM_INT({ return window.innerWidth | 0; }));
    height = std::max(1, EM_ASM_INT({ return window.innerHeight | 0; }));
}

long long BrowserLoop::CallbacksSeen() { return g_callbacks; }
long long BrowserLoop::FramesRun() { return g_framesRun; }

} // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void cardmere_wake() { engine::BrowserLoop::Wake(); }
// The page is going away (reload, closed tab, another address): the game saves as when
// hidden; a page kept for going back shows itself again by pageshow.
extern "C" EMSCRIPTEN_KEEPALIVE void cardmere_page_hidden(int hidden) { engine::Hidden(hidden != 0); }

// For the page's checks: Module._cardmere_callbacks_seen(), Module._cardmere_frames_run().
extern "C" EMSCRIPTEN_KEEPALIVE double cardmere_callbacks_seen() {
    return static_cast<double>(engine::BrowserLoop::CallbacksSeen());
}
extern "C" EMSCRIPTEN_KEEPALIVE double cardmere_frames_run() {
    return static_cast<double>(engine::BrowserLoop::FramesRun());
}
