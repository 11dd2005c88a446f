#pragma once
// Streams the latest `message` onto the screen as a short history, newest first.
// Nothing in the game sets `message` or adds the streamer to a scene: it is a tool for
// development, kept for that.
#include <deque>
#include <string>

#include "engine/core/Component.h"

namespace engine { class Node; }

enum class StreamAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                          LowerLeft, LowerCenter, LowerRight };

class DebugStreamer : public engine::Component {
public:
    static inline std::string message;

    int numberOfLines = 5;
    int pixelOffset = 5;
    StreamAnchor anchorAt = StreamAnchor::LowerLeft;
    bool showLineMovement = false;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void Configure(const nlohmann::json& j) override;

    const std::deque<std::string>& History() const { return history_; }
    // The text shown: the history joined with line breaks, newest first.
    std::string Shown() const;

private:
    void Anchor();
    engine::Node* text_ = nullptr;
    std::deque<std::string> history_;
    std::string last_;
    int spinner_ = 0;
    StreamAnchor shownAnchor_ = StreamAnchor::LowerLeft;
    int shownOffset_ = -1;
};
