#pragma once
// Start-up of the game, the same for every backend (Run): data folder, random seed, file
// server, component registry, resource lookups; then the backend opens, its audio device
// goes in, the start-up scene loads and the backend runs.
#include <iosfwd>
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace engine {
class Backend;
}

namespace app {

class HeadlessSession;

class App {
public:
    // Everything both backends share. False (with a message) on a setting that cannot
    // work, e.g. a data folder that cannot be created or a deal record that is refused.
    static bool Boot(const Options& options, std::string& error);
    // Registers every component type the templates use (idempotent).
    static void RegisterComponents();

    // The one boot path: Boot (status 2 on a refused setting), backend.Open (status 1 with
    // its one-line reason), audio, StartScenes, backend.Run, Shutdown.
    static int Run(const Options& options, engine::Backend& backend);

    static int RunWindow(const Options& options);
    // Reads commands from `in`, answers on `out`; returns the exit status.
    static int RunHeadless(const Options& options, std::istream& in, std::ostream& out);
    static int RunScreenshot(const Options& options);

    // Loads the start-up scene and, when asked, the development scene after it.
    static void StartScenes(const Options& options);
    // Tears the world down (tests and shutdown).
    static void Shutdown();
};

} // namespace app
