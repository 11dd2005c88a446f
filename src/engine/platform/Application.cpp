#include "engine/platform/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#ifndef CARDMERE_VERSION
#define CARDMERE_VERSION "0.0.0"
#endif

extern char** environ;

namespace engine {

std::string Application::identifier{kDefaultIdentifier};
RuntimePlatform Application::platform = kBuildPlatform;
std::function<void(const std::string&)> Application::openURLRecorder;
std::string Application::urlOpener = "xdg-open";
bool Application::quitting_ = false;
bool Application::paused_ = false;

namespace {
// Launched URL openers not yet reaped; they exit on their own within moments.
std::vector<pid_t> g_launched;

void ReapLaunched() {
    std::erase_if(g_launched, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}
} // namespace

struct ApplicationReset {
    static void Run() {
        Application::identifier = std::string(Application::kDefaultIdentifier);
        Application::platform = Application::kBuildPlatform;
        Application::openURLRecorder = nullptr;
        Application::urlOpener = "xdg-open";
        Application::quitting_ = false;
        Application::paused_ = false;
        ReapLaunched();
    }
};

namespace {
// Registered before main, so Engine::Reset restores the settings whether or not any
// function here was called.
const bool g_resetHook = (Engine::Get().AddResetHook(&ApplicationReset::Run), true);
} // namespace

const std::string& Application::version() {
    static const std::string v = CARDMERE_VERSION;
    return v;
}

bool Application::OpenURL(std::string_view url) {
    (void)g_resetHook;
    bool control = false;
    for (unsigned char c : url) control = control || c < 0x20 || c == 0x7f;
    if (url.empty() || control || url.front() == '-') {
        Log::Warning("OpenURL: refused URL \"" + std::string(control ? "<control characters>" : url) + "\"");
        return false;
    }
    std::string u(url);
    if (openURLRecorder) {
        openURLRecorder(u);
        return true;
    }
#ifdef __EMSCRIPTEN__
    // In a browser: a new tab, which gets no handle on the game's page. Only links a tab
    // can show; a "javascript:" one from a download would run as the page.
    const bool opened = EM_ASM_INT({
        const url = UTF8ToString($0);
        if (!/^(https?|mailto):/i.test(url)) return 0;
        window.open(url, "_blank", "noopener");
        return 1;
    }, u.c_str()) != 0;
    if (!opened) Log::Warning("OpenURL: a browser cannot open \"" + u + "\"");
    return opened;
#endif
    ReapLaunched();

    std::string program = urlOpener;
    char* argv[] = {program.data(), u.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);  // our sockets and files stay ours
#endif
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
#ifdef POSIX_SPAWN_SETSID
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);  // the browser outlives our terminal's ^C
#endif
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::Warning("OpenURL: could not start " + program + ": " + std::strerror(rc));
        return false;
    }
    g_launched.push_back(pid);
    return true;
}

void Application::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    Engine::Get().SendApplicationPause(paused);
}

void Application::Quit() {
    if (quitting_) return;
    quitting_ = true;
    Engine::Get().SendApplicationQuit();
    Engine::Get().quitRequested = true;
}

} // namespace engine
