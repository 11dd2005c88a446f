#pragma once
// The run without a display: headless commands from a stream, one JSON answer each on
// another (`--headless`, `--script`), or a fixed script that stops at the first refused
// command (`--screenshot`).
#include <iosfwd>
#include <memory>

#include "app/CommandLine.h"
#include "engine/backend/Backend.h"

namespace app {

class HeadlessSession;

class HeadlessRun : public engine::Backend {
public:
    // stopOnRefusal: the first answer that is not ok ends the run with status 1 and goes
    // to standard error.
    HeadlessRun(const Options& options, std::istream& in, std::ostream& out, bool stopOnRefusal = false);
    ~HeadlessRun() override;

    bool Open(std::string& error) override;
    std::unique_ptr<engine::AudioDevice> MakeAudioDevice() override;
    // The first frame, then the commands until `quit` or the end of the input.
    int Run() override;

private:
    Options options_;
    std::istream& in_;
    std::ostream& out_;
    bool stopOnRefusal_;
    std::unique_ptr<HeadlessSession> session_;
};

} // namespace app
