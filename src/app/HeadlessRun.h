#pragma once
// The run without a display: headless commands from a stream, one JSON answer each on
// another (`--headless`, `--script`), or a fixed list of commands that stops at the first
// refused one (`--screenshot`).
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/backend/Backend.h"

namespace app {

class HeadlessSession;

class HeadlessRun : public engine::Backend {
public:
    // Commands one a line from `in`, answers on `out`.
    HeadlessRun(const Options& options, std::istream& in, std::ostream& out);
    // A fixed script, each entry one whole command (a file name with a line break in it
    // stays one argument); the first answer that is not ok ends the run with status 1 and
    // goes to standard error.
    HeadlessRun(const Options& options, std::vector<std::string> commands);
    ~HeadlessRun() override;

    bool Open(std::string& error) override;
    std::unique_ptr<engine::AudioDevice> MakeAudioDevice() override;
    // The first frame, then the commands until `quit` or the end of the input.
    int Run() override;

private:
    Options options_;
    std::istream* in_ = nullptr;
    std::ostream* out_ = nullptr;
    std::vector<std::string> commands_;
    std::unique_ptr<HeadlessSession> session_;
};

} // namespace app
