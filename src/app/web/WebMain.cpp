// The game in a browser page: the same start-up as the desktop window, with the data
// folder in the browser's storage and the page's animation frames driving the loop.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/App.h"
#include "engine/audio/Audio.h"
#include "engine/backend/sdl/SdlMixerDevice.h"
#include "engine/backend/sdl/SdlWindowBackend.h"
#include "engine/backend/web/BrowserLoop.h"
#include "engine/backend/web/WebStorage.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"

namespace {

// Lives as long as the page: main() returns while the loop goes on.
std::unique_ptr<engine::SdlWindowBackend> g_window;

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

} // namespace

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
        settings.width = o.width;
        settings.height = o.height;
        g_window = std::make_unique<engine::SdlWindowBackend>(settings);
        if (!g_window->Init()) return 1;
        engine::Audio::SetDevice(std::make_unique<engine::SdlMixerDevice>());
        app::App::StartScenes(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cardmere: %s\n", e.what());
        return 1;
    }
    engine::BrowserLoop::Start(&Frame, &Visibility);
    return 0;
}
