/*
 * Shows changes of the static message as a short text history on a canvas built in Awake. Each
 * Update compares the message with the last one seen and, when it differs, pushes a line to the
 * front of the history, trims the tail and rewrites the label. Update also redoes the placement
 * when the anchor or offset differs from the one last applied, so both can be altered while
 * running.
 */
#include "diagnostics/DebugStreamer.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace {
constexpr char kSpinner[4] = {'-', '\\', '|', '/'};
}

void DebugStreamer::Awake() {
    text_ = engine::Engine::Get().CreateNode("Debug Streamer");
    text_->EnableRect();
    text_->AddComponent<engine::Canvas>();
    engine::Node* label = text_->CreateChild("Text");
    label->EnableRect();
    label->SetAnchors({0, 0}, {1, 1});
    label->SetSizeDelta({0, 0});
    auto& t = label->AddComponent<engine::Text>();
    t.fontSize = 14;
    t.wrap = false;
    Anchor();
}

void DebugStreamer::Anchor() {
    if (!text_) return;
    engine::Node* label = text_->Find("Text");
    auto* t = label ? label->GetComponent<engine::Text>() : nullptr;
    if (!t) return;
    static const engine::TextAnchor kAlign[] = {
        engine::TextAnchor::UpperLeft, engine::TextAnchor::UpperCenter, engine::TextAnchor::UpperRight,
        engine::TextAnchor::MiddleLeft, engine::TextAnchor::MiddleCenter, engine::TextAnchor::MiddleRight,
        engine::TextAnchor::LowerLeft, engine::TextAnchor::LowerCenter, engine::TextAnchor::LowerRight};
    // The enumerator's value is the index, so the table must keep the order of StreamAnchor.
    t->alignment = kAlign[static_cast<int>(anchorAt)];
    // The margin is in screen pixels.
    const float margin = pixelOffset * engine::Screen::DesignRatio();
    // The label's anchors span its whole parent, so a negative size delta shrinks it; the factor
    // two covers both sides, and a margin of 10 gives -20.
    label->SetSizeDelta({-2 * margin, -2 * margin});
    shownAnchor_ = anchorAt;
    shownOffset_ = pixelOffset;
}

std::string DebugStreamer::Shown() const {
    std::string out;
    for (size_t i = 0; i < history_.size(); ++i) {
        if (i) out += "\n";
        out += history_[i];
    }
    return out;
}

void DebugStreamer::Update() {
    if (anchorAt != shownAnchor_ || pixelOffset != shownOffset_) Anchor();
    // The same text set twice in a row adds one line, and of several texts set between two updates
    // only the last is seen.
    if (message == last_) return;
    last_ = message;
    std::string line = message;
    if (showLineMovement) {
        line += '\t';
        line += kSpinner[spinner_];
        spinner_ = (spinner_ + 1) % 4;
    }
    history_.push_front(line);
    while (static_cast<int>(history_.size()) > numberOfLines && !history_.empty()) history_.pop_back();
    if (text_)
        if (auto* label = text_->Find("Text")) label->GetComponent<engine::Text>()->text = Shown();
}

void DebugStreamer::OnDisable() {
    if (text_) engine::Node::Destroy(text_);
    text_ = nullptr;
}

void DebugStreamer::Configure(const nlohmann::json& j) {
    numberOfLines = j.value("numberOfLines", numberOfLines);
    pixelOffset = j.value("pixelOffset", pixelOffset);
    anchorAt = static_cast<StreamAnchor>(j.value("anchorAt", static_cast<int>(anchorAt)));
    showLineMovement = j.value("showLineMovement", showLineMovement);
}
