/*
 * Runs the game in an SDL window and carries two preferences from one run to the next: the window
 * placement and whether GL turned out to be software. Open reads both, creates the window and
 * hooks up the optional benchmark output; Run drives the loop and writes them back afterwards.
 * Open must succeed before MakeAudioDevice or Run, since both use the window it creates.
 */
#include "app/WindowRun.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioDevice.h"
#include "engine/backend/sdl/SdlWindowBackend.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/SpriteCache.h"
#include "engine/storage/PlayerPrefs.h"

namespace app {
namespace {

// Taken while the program's statics are set up, before main runs.
const auto kProcessStart = std::chrono::steady_clock::now();

// Wall-clock time, so that logged lines can be matched with timestamps from other processes;
// durations use the steady clock instead.
double EpochSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The SVG wins when both files exist; an empty string means neither was found.
std::string IconFile() {
    for (const char* name : {"icons/cardmere.svg", "icons/cardmere.png"}) {
        const std::string path = engine::Assets::Path(name);
        // With an error code the check returns false on a file system error instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

// $XDG_CACHE_HOME/cardmere/sprites, else ~/.cache/cardmere/sprites; none without a home.
std::string SpriteCacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // A relative or empty value is passed over and HOME is tried next, so the cache never lands
    // under the current directory.
    if (xdg && *xdg == '/') return std::string(xdg) + "/cardmere/sprites";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.cache/cardmere/sprites";
    return {};
}

} // namespace

WindowRun::WindowRun(const Options& options) : options_(options) {}

WindowRun::~WindowRun() {
    if (frameLog_) std::fclose(frameLog_);
}

engine::WindowPlacement WindowRun::LoadPlacement(const Options& o) {
    engine::WindowPlacement p;
    if (engine::PlayerPrefs::HasKey(kPlacementKey)) {
        const std::string text = engine::PlayerPrefs::GetString(kPlacementKey, "");
        if (auto stored = engine::WindowPlacement::FromText(text)) p = *stored;
        else engine::Log::Warning("the stored window placement is damaged; the window opens at its default place");
    }
    const engine::WindowPlacement defaults;
    // A size counts as requested only if it differs from the default, so asking for exactly the
    // default size keeps the remembered one. When a size is requested, the remembered position is
    // dropped with the old size.
    if (o.width != defaults.w || o.height != defaults.h) {
        p.w = o.width;
        p.h = o.height;
        p.x.reset();
        p.y.reset();
    }
    return p;
}

void WindowRun::StorePlacement(const engine::WindowPlacement& p) {
    engine::PlayerPrefs::SetString(kPlacementKey, p.ToText());
    engine::PlayerPrefs::Save();
}

bool WindowRun::Open(std::string& error) {
    engine::WindowSettings settings;
    settings.placement = LoadPlacement(options_);
    settings.iconFile = IconFile();
    settings.softwareOnly = engine::PlayerPrefs::GetString(kRendererKey, "") == "software";
    engine::SpriteCache::SetFolder(SpriteCacheFolder());
    window_ = std::make_unique<engine::SdlWindowBackend>(settings);
    if (!window_->Open(error)) return false;
    // Saved right away, so the finding survives even if this run never gets to the end of Run.
    if (window_->SoftwareGlFound()) {
        engine::PlayerPrefs::SetString(kRendererKey, "software");
        engine::PlayerPrefs::Save();
    }

    const char* first = std::getenv("CARDMERE_FIRST_FRAME");
    const bool reportFirst = first && *first && std::string(first) != "0";
    if (const char* log = std::getenv("CARDMERE_FRAME_LOG"); log && *log) {
        // Append mode keeps the lines of earlier runs in the same file.
        frameLog_ = std::fopen(log, "a");
        if (!frameLog_) engine::Log::Warning(std::string("cannot write the frame log ") + log);
    }
    // The hook is installed only when one of the switches is on; it captures this object, so the
    // window must not present after the WindowRun is gone.
    if (reportFirst || frameLog_) {
        window_->onPresent = [this, reportFirst](long long drawn) {
            if (frameLog_) {
                std::fprintf(frameLog_, "%.6f %lld %lld\n", EpochSeconds(), drawn, window_->Pacer().FramesRun());
                // Flushed per line so the log is complete up to the last present even if the
                // process is killed.
                std::fflush(frameLog_);
            }
            if (reportFirst && drawn == 1) {
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
                std::printf("first-frame %.6f %.1f\n", EpochSeconds(), ms);
                std::fflush(stdout);
                // The game gets its quit event first, then the flag asks for the end.
                engine::Engine::Get().SendApplicationQuit();
                engine::Engine::Get().quitRequested = true;
            }
        };
    }
    return true;
}

std::unique_ptr<engine::AudioDevice> WindowRun::MakeAudioDevice() { return window_->MakeAudioDevice(); }

int WindowRun::Run() {
    const int status = window_->Run();
    // No Save here: StorePlacement on the next line saves the preferences, this one included, so
    // the order matters.
    if (window_->SoftwareGlFound()) engine::PlayerPrefs::SetString(kRendererKey, "software");
    StorePlacement(window_->Placement());
    return status;
}

} // namespace app
