// libFuzzer entry: lines of the headless protocol, on a host that records nothing. Every
// line gets one JSON object back, {"ok":true,...} or {"ok":false,"error":"..."}.
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "app/HeadlessProtocol.h"

namespace {
// Tap and Screenshot fail with a reason, so the protocol's failure answers are exercised too. Step
// is the one call that checks its argument: 0 and 3600 both pass, and a NaN fails because each
// comparison with it is false.
struct QuietHost : app::HeadlessHost {
    void Step(float dt) override { FUZZ_CHECK(dt >= 0 && dt <= 3600, "a step of a strange length"); }
    void PointerDown(engine::Vec2) override {}
    void PointerMove(engine::Vec2) override {}
    void PointerUp(engine::Vec2) override {}
    bool Tap(const std::string& path, std::string& error) override {
        error = "no node at " + path;
        return false;
    }
    void BackKey() override {}
    void Key(engine::KeyCode, int) override {}
    bool Screenshot(const std::string&, std::string& error) override {
        error = "no screen here";
        return false;
    }
    void Pause(bool) override {}
    void Quit() override {}
    bool QuitRequested() const override { return false; }
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietDataFolder("protocol");  // "pref set" stores here
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Host and protocol are static and live through the whole run, so whatever the protocol keeps
    // between commands carries over into the next input.
    static QuietHost host;
    static app::HeadlessProtocol protocol(host);
    const std::string input(reinterpret_cast<const char*>(data), size);
    // One command a line, as a script is read.
    std::size_t start = 0;
    // The test is <= so that an empty last line is executed as well: "a" and a newline give the
    // commands "a" and "". The last line sets start to size + 1, which ends the loop.
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        const std::string answer = protocol.Execute(input.substr(start, end - start));
        FUZZ_CHECK(answer.find('\n') == std::string::npos, "an answer of more than one line");
        // With exceptions turned off, malformed JSON comes back as a discarded value, which is no
        // object and so fails the check below.
        const auto json = nlohmann::json::parse(answer, nullptr, false);
        FUZZ_CHECK(json.is_object() && json.contains("ok") && json["ok"].is_boolean(), "an answer without ok");
        if (!json["ok"].get<bool>()) FUZZ_CHECK(json.contains("error") && json["error"].is_string(), "a failure without its reason");
        start = end + 1;
    }
    return 0;
}
