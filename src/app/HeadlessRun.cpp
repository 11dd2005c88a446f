#include "app/HeadlessRun.h"

#include <iostream>
#include <string>

#include "app/HeadlessSession.h"
#include "engine/audio/RecordingAudioDevice.h"

namespace app {

HeadlessRun::HeadlessRun(const Options& options, std::istream& in, std::ostream& out, bool stopOnRefusal)
    : options_(options), in_(in), out_(out), stopOnRefusal_(stopOnRefusal) {}

HeadlessRun::~HeadlessRun() = default;

bool HeadlessRun::Open(std::string& /*error*/) {
    session_ = std::make_unique<HeadlessSession>(options_);
    return true;
}

std::unique_ptr<engine::AudioDevice> HeadlessRun::MakeAudioDevice() {
    return std::make_unique<engine::RecordingAudioDevice>();
}

int HeadlessRun::Run() {
    session_->Backend().Step();
    int status = 0;
    std::string line;
    while (!session_->QuitRequested() && std::getline(in_, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::string answer = session_->Execute(line);
        out_ << answer << "\n";
        out_.flush();
        if (stopOnRefusal_ && answer.find("\"ok\":true") == std::string::npos) {
            std::cerr << "cardmere: " << answer << "\n";
            status = 1;
            break;
        }
    }
    session_->End();
    return status;
}

} // namespace app
