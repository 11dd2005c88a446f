#pragma once
// The data folder in the browser: IndexedDB behind Emscripten's IDBFS, mounted at
// kFolder and read in before main() (storage.pre.js). The game writes its files as
// on the desktop; SyncIfChanged writes them back to IndexedDB when any file of the
// folder changed, so that a tab closed right after a save keeps it.
#include <string>

namespace engine {

class WebStorage {
public:
    static constexpr const char* kFolder = "/data";
    // False when the browser refused storage: the game plays on in memory.
    static bool Available();
    // Cheap when nothing changed (a few stat calls); call after every frame and after
    // anything that may have saved outside a frame (the page being hidden).
    static void SyncIfChanged();

private:
    static std::string signature_;
};

} // namespace engine
