#pragma once
// One headless run: the offscreen backend, the recording audio device and the line
// protocol, with the game's answers for `node`, `resources` and `state`.
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/HeadlessProtocol.h"
#include "engine/backend/headless/HeadlessBackend.h"

namespace app {

class HeadlessSession : public HeadlessHost {
public:
    explicit HeadlessSession(const Options& options);
    ~HeadlessSession() override;

    // Loads the start-up scene (and the development scene) and runs the first frame.
    void Start();
    std::string Execute(const std::string& line) { return protocol_.Execute(line); }
    // Sends the quit event when the script ended without one.
    void End();

    engine::HeadlessBackend& Backend() { return backend_; }
    HeadlessProtocol& Protocol() { return protocol_; }

    // HeadlessHost
    void Step(float dt) override { backend_.Step(dt); }
    void PointerDown(engine::Vec2 p) override { backend_.PointerDown(p); }
    void PointerMove(engine::Vec2 p) override { backend_.PointerMove(p); }
    void PointerUp(engine::Vec2 p) override { backend_.PointerUp(p); }
    bool Tap(const std::string& path, std::string& error) override { return backend_.Tap(path, &error); }
    void BackKey() override { backend_.BackKey(); }
    void Key(engine::KeyCode key, int mods) override { backend_.Key(key, mods); }
    bool Screenshot(const std::string& file, std::string& error) override { return backend_.Screenshot(file, &error); }
    void Pause(bool paused) override { backend_.Pause(paused); }
    void Quit() override { backend_.Quit(); }
    bool QuitRequested() const override { return backend_.QuitRequested(); }

private:
    Options options_;
    engine::HeadlessBackend backend_;
    HeadlessProtocol protocol_;
};

} // namespace app
