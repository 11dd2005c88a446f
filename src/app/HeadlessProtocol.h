#pragma once
// The line protocol of `cardmere --headless`: one command per line, one JSON line back.
//
//   step SECONDS [FRAMES]   run frames on the manual clock (default 60 a second)
//   tap PATH                press and release at the centre of the node at PATH
//   down X Y | move X Y | up X Y    pointer in design units (origin centre, y up)
//   back                    the back key (press and release)
//   key NAME [MODIFIERS]    a key pressed and released: "key Tab shift", "key Return",
//                           "key z ctrl", "key z ctrl+shift", "key ?"
//   pause | resume | quit   application events; a pause that could not save answers
//                           ok false with "saved": false and the reason
//   seed N                  seed the shared random generator
//   focus                   the node with the keyboard focus (path or null) and
//                           whether its frame is shown
//   node PATH               a node's name, activity, positions, scale, text, sprite, children
//   resources               every loaded sprite, sound and template
//   pref get KEY | pref set KEY VALUE   raw stored preference text
//   screenshot FILE         PNG of what a player would see
//   state                   the table (when the play scene is up), and "storage": whether
//                           the last save worked
//   analysis wait [SECONDS] waits (10 s unless given, at most 600) until the analysis of
//                           the table now has ended; answers it as `state` does
//
// Answers: {"ok":true,...} or {"ok":false,"error":"..."}.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine { class Node; }

namespace app {

// What the protocol drives; the headless backend implements it.
class HeadlessHost {
public:
    virtual ~HeadlessHost() = default;
    virtual void Step(float dt) = 0;
    virtual void PointerDown(engine::Vec2 design) = 0;
    virtual void PointerMove(engine::Vec2 design) = 0;
    virtual void PointerUp(engine::Vec2 design) = 0;
    virtual bool Tap(const std::string& path, std::string& error) = 0;
    virtual void BackKey() = 0;
    virtual void Key(engine::KeyCode key, int mods) = 0;
    virtual bool Screenshot(const std::string& file, std::string& error) = 0;
    virtual void Pause(bool paused) = 0;
    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;
};

class HeadlessProtocol {
public:
    explicit HeadlessProtocol(HeadlessHost& host) : host_(host) {}

    // Runs one command line and returns its JSON answer (no newline).
    std::string Execute(const std::string& line);

    // Hooks filled in by the application for what only the game knows.
    std::function<void(const engine::Node&, nlohmann::ordered_json&)> describeNode;
    std::function<nlohmann::ordered_json()> describeResources;
    std::function<bool(nlohmann::ordered_json&, std::string&)> describeState;
    std::function<bool(double seconds, nlohmann::ordered_json&, std::string&)> waitAnalysis;

    // Steps of frames the protocol ran in total (for tests).
    long long FramesRun() const { return frames_; }

private:
    nlohmann::ordered_json Run(const std::string& line);
    HeadlessHost& host_;
    long long frames_ = 0;
};

} // namespace app
