#pragma once
// The application as the platform sees it: version, package id, platform kind,
// pause and quit, opening URLs with the system.
//
// Quit, per call:
//   | state            | what Quit does                                            |
//   |------------------|-----------------------------------------------------------|
//   | running          | OnApplicationQuit to every active component, then         |
//   |                  | Engine::quitRequested = true, isPlaying() false           |
//   | already quitting | nothing (an OnApplicationQuit handler may call Quit)      |
// The backend's loop runs while !Engine::Get().quitRequested, and closing the window
// calls Quit, so the quit events are sent once however the run ends.
//
// Settings below are restored by Engine::Reset.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform {
    LinuxPlayer,
    WindowsPlayer,
    OSXPlayer,
    Android,
    IPhonePlayer,
    LinuxEditor,
    WindowsEditor,
    OSXEditor,
};

class Application {
public:
    static constexpr std::string_view kDefaultIdentifier = "com.quenn.cardmere";
    static constexpr RuntimePlatform kBuildPlatform =
#if defined(__ANDROID__)
        RuntimePlatform::Android;
#elif defined(__APPLE__)
        RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
        RuntimePlatform::WindowsPlayer;
#else
        RuntimePlatform::LinuxPlayer;
#endif

    // The project version ("1.0.0"), from the build.
    static const std::string& version();
    // The package id; a setting.
    static std::string identifier;
    // What the game runs on: the build's platform; tests may pretend to be another.
    static RuntimePlatform platform;
    static bool isMobilePlatform() {
        return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
    }
    // True until Quit has run.
    static bool isPlaying() { return !quitting_; }
    static bool isPaused() { return paused_; }

    // Opens a URL with the system. Desktop: starts `urlOpener` with the URL as its one
    // argument (posix_spawnp, no shell). Refused, with one log line: an empty URL, one
    // with control characters, or one starting with '-' (it would read as an option).
    // Returns whether the URL was handed on.
    static bool OpenURL(std::string_view url);
    // When set, OpenURL hands the URL here instead of launching anything (tests).
    static std::function<void(const std::string& url)> openURLRecorder;
    // Program OpenURL starts, looked up in PATH.
    static std::string urlOpener;

    // Window minimised or hidden / shown again, Android background / foreground:
    // OnApplicationPause goes out only when the state changes.
    static void SetPaused(bool paused);
    static void Quit();

private:
    friend struct ApplicationReset;
    static bool quitting_;
    static bool paused_;
};

} // namespace engine
