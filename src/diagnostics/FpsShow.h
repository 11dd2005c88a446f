#pragma once
// Frame-rate display for development: counts frames over at least one second of real
// time; while ShowFps is set a label shows "width,height,fps". No scene of the game
// carries it: it is added by hand while developing.
#include <string>

#include "engine/core/Component.h"

namespace engine { class Node; class Text; }

class FpsShow : public engine::Component {
public:
    static inline FpsShow* Instance = nullptr;

    float LastTime = 0;
    int frame = 0;
    float FpsFrame = 0;
    bool ShowFps = false;
    // x, y, width, height in design units from the upper-left corner of the screen.
    float ShowPosition[4] = {50, 50, 100, 100};

    void Awake() override { Instance = this; }
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Configure(const nlohmann::json& j) override;

    // One frame of counting at real time `now` (seconds since start-up).
    void Count(float now);
    // "1280,768,57.84"
    std::string Label() const;

private:
    engine::Node* label_ = nullptr;
};
