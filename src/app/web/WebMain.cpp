// The game in a browser page: the same start-up as the desktop window, with the data
// folder in the browser's storage and the page's animation frames driving the loop.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/App.h"
#include "engine/audio/Audio.h"
#include "engine/backend/sdl/SdlMixerDevice.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlWindowBackend.h"
#include "engine/backend/web/BrowserLoop.h"
#include "engine/backend/web/WebStorage.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "table/TableState.h"

namespace {

// Lives as long as the page: main() returns while the loop goes on.
std::unique_ptr<engine::SdlWindowBackend> g_window;

double Wait() {
    g_window->PollEvents();
    return g_window->SecondsToWait();
}

void Frame(float dt) {
    g_window->Frame(dt);
    engine::WebStorage::SyncIfChanged();
}

// A hidden page gets no frames: the game hears of it at once as an app going to the
// background (and saves), and what it saved is written back at once.
void Visibility(bool hidden) {
    engine::Engine::Get().SendApplicationPause(hidden);
    engine::WebStorage::SyncIfChanged();
}

// Design units (origin centre, y up) to the page's CSS pixels (origin top left).
nlohmann::json PagePoint(engine::Vec2 design) {
    const engine::Vec2 px = engine::Screen::DesignToPixels(design);
    int w = 1, h = 1;
    engine::BrowserLoop::PageSize(w, h);
    return {px.x * w / engine::Screen::width, (engine::Screen::height - px.y) * h / engine::Screen::height};
}

} // namespace

// What the page's checks read (tools/web/check-page.cjs); it only reads:
//   "state"       the table, as the headless protocol's state command answers it
//   "node PATH"   {"active", "page": [x, y]}: where the node's centre is on the page
//   "page X Y"    [x, y]: a point in design units on the page
//   "drawn"       [x, y, w, h]: the pixels the last frame drawn redrew
// Anything else, or a missing table or node, answers {"error": "..."}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cardmere_check(const char* command) {
    static std::string answer;
    const std::string c = command ? command : "";
    nlohmann::json a = nlohmann::json::object();
    if (c == "state") {
        std::string error;
        if (!DescribeTableState(a, error)) a = {{"error", error.empty() ? "no table on screen" : error}};
    } else if (c.rfind("node ", 0) == 0) {
        engine::Node* n = engine::Engine::Get().Find(c.substr(5));
        if (!n || n->IsDestroying()) {
            a["error"] = "no node at " + c.substr(5);
        } else {
            a["active"] = n->ActiveInHierarchy();
            a["page"] = PagePoint(n->WorldMatrix().Apply(n->RectMin() + n->RectSize() * 0.5f));
        }
    } else if (c == "drawn") {
        const auto* r = g_window ? g_window->Renderer() : nullptr;
        const auto box = r ? r->LastDrawn() : engine::SdlRenderer::Box{};
        a = {box.x, box.y, box.w, box.h};
    } else if (float x = 0, y = 0; std::sscanf(c.c_str(), "page %f %f", &x, &y) == 2) {
        a = PagePoint({x, y});
    } else {
        a["error"] = "unknown check " + c;
    }
    answer = a.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return answer.c_str();
}

int main() {
    app::Options o;
    o.dataDir = engine::WebStorage::kFolder;
    engine::BrowserLoop::PageSize(o.width, o.height);
    // For development and tests, from the page's address: "?verbose" for the development
    // log lines, "?seed=N" for a known shuffle (as --verbose and --seed).
    o.verbose = EM_ASM_INT({ return new URLSearchParams(location.search).has("verbose") ? 1 : 0; }) != 0;
    const double seed = EM_ASM_DOUBLE({
        const s = new URLSearchParams(location.search).get("seed");
        return s !== null && s.length <= 15 && /^[0-9]+$/.test(s) ? Number(s) : -1;
    });
    if (seed >= 0) o.seed = static_cast<unsigned long long>(seed);
    // The packed assets (--preload-file) sit at /assets.
    engine::Assets::SetRoot("/assets");
    try {
        std::string error;
        if (!app::App::Boot(o, error)) {
            std::fprintf(stderr, "cardmere: %s\n", error.c_str());
            return 1;
        }
        engine::WindowSettings settings;
        settings.placement.w = o.width;
        settings.placement.h = o.height;
        g_window = std::make_unique<engine::SdlWindowBackend>(settings);
        engine::BrowserLoop::KeepCanvasPixels();
        if (!g_window->Init()) return 1;
        // The clock's second then redraws the clock alone: a whole table drawn by the
        // processor (software WebGL) costs several milliseconds.
        if (engine::BrowserLoop::CanvasKeepsPixels() && g_window->Renderer())
            g_window->Renderer()->SetPartialRedraw(true);
        else
            engine::Log::Warning("the page's canvas does not keep its pixels: every frame is drawn whole");
        engine::Audio::SetDevice(std::make_unique<engine::SdlMixerDevice>());
        // The device in use at the time asked (a device that failed to open is replaced).
        engine::BrowserLoop::SuspendAudioWhenSilent([] {
            const auto* mixer = dynamic_cast<const engine::SdlMixerDevice*>(&engine::Audio::Device());
            return !mixer || mixer->Silent();
        });
        app::App::StartScenes(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cardmere: %s\n", e.what());
        return 1;
    }
    engine::BrowserLoop::Start(&Wait, &Frame, &Visibility);
    return 0;
}
