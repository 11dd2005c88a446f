/*
 * Feeds commands to a HeadlessSession, either from a stream with one answer written per command,
 * or from a fixed list that ends at the first refusal. Open builds the session that Run uses, so
 * it has to come first.
 */
#include "app/HeadlessRun.h"

#include <iostream>
#include <string>

#include "app/HeadlessSession.h"
#include "engine/audio/RecordingAudioDevice.h"

namespace app {

HeadlessRun::HeadlessRun(const Options& options, std::istream& in, std::ostream& out)
    : options_(options), in_(&in), out_(&out) {}

HeadlessRun::HeadlessRun(const Options& options, std::vector<std::string> commands)
    : options_(options), commands_(std::move(commands)) {}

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
    if (in_) {
        std::string line;
        while (!session_->QuitRequested() && std::getline(*in_, line)) {
            // Blank lines and lines starting with # produce no answer, so a caller pairing answers
            // with lines must leave them out.
            if (line.empty() || line[0] == '#') continue;
            *out_ << session_->Execute(line) << "\n";
            // A driver on a pipe may wait for this answer before it sends the next command.
            out_->flush();
        }
    }
    for (const std::string& command : commands_) {
        if (session_->QuitRequested()) break;
        const std::string answer = session_->Execute(command);
        // The check is on raw text: an answer printed with a space after the colon would count as
        // refused.
        if (answer.find("\"ok\":true") == std::string::npos) {
            std::cerr << "cardmere: " << answer << "\n";
            status = 1;
            break;
        }
    }
    session_->End();
    return status;
}

} // namespace app
