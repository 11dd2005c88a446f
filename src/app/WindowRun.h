#pragma once
// The run in a window: the SDL window placed where the player left it (preference
// "WindowPlacement", a key of its own), the renderer that draws fastest here
// ("WindowRenderer"), the game's icon, and two switches for
// benchmarks read from the environment:
//   CARDMERE_FIRST_FRAME=1      print "first-frame <seconds since the epoch> <ms since main>"
//                               after the first present and quit
//   CARDMERE_FRAME_LOG=FILE     append "<seconds since the epoch> <frames drawn> <frames run>"
//                               after every present
#include <cstdio>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/backend/Backend.h"

namespace engine {
class SdlWindowBackend;
struct WindowPlacement;
}

namespace app {

class WindowRun : public engine::Backend {
public:
    static constexpr const char* kPlacementKey = "WindowPlacement";
    // "software" once GL was found drawn by the processor: later starts skip setting it up.
    static constexpr const char* kRendererKey = "WindowRenderer";

    explicit WindowRun(const Options& options);
    ~WindowRun() override;

    bool Open(std::string& error) override;
    std::unique_ptr<engine::AudioDevice> MakeAudioDevice() override;
    // The window's loop; on the way out the placement is stored.
    int Run() override;

    // The remembered placement, or the default (with one log line when the stored text
    // is damaged). A --size other than the default wins over the remembered size.
    static engine::WindowPlacement LoadPlacement(const Options& options);
    static void StorePlacement(const engine::WindowPlacement& placement);

private:
    Options options_;
    std::unique_ptr<engine::SdlWindowBackend> window_;
    std::FILE* frameLog_ = nullptr;
};

} // namespace app
