/*
 * Measures the frame rate in real time and draws it in a label made on first need. Update feeds
 * each frame to Count, which refreshes FpsFrame about once a second; Label then formats that
 * stored figure.
 */
#include "diagnostics/FpsShow.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

void FpsShow::Start() { LastTime = static_cast<float>(engine::Time::realtimeSinceStartup); }

void FpsShow::Count(float now) {
    ++frame;
    const float elapsed = now - LastTime;
    if (elapsed >= 1.0f) {
        // Dividing by the true elapsed time keeps long frames honest: 90 frames in 1.5 s give 60.
        FpsFrame = static_cast<float>(frame) / elapsed;
        frame = 0;
        LastTime = now;
    }
}

std::string FpsShow::Label() const {
    char fps[32];
    std::snprintf(fps, sizeof fps, "%.2f", FpsFrame);
    return std::to_string(engine::Screen::width) + "," + std::to_string(engine::Screen::height) + "," + fps;
}

void FpsShow::Update() {
    // Counting goes on while the label is hidden, so the figure is current when ShowFps is
    // switched on.
    Count(static_cast<float>(engine::Time::realtimeSinceStartup));
    if (!ShowFps) {
        if (label_) label_->SetActive(false);
        return;
    }
    if (!label_) {
        label_ = node()->CreateChild("FpsLabel");
        label_->EnableRect();
        label_->SetAnchors({0, 1}, {0, 1});
        label_->SetPivot({0, 1});
        auto& t = label_->AddComponent<engine::Text>();
        t.fontSize = 30;
        t.color = engine::Color::Black();
        t.wrap = false;
    }
    label_->SetActive(true);
    // ShowPosition counts y downwards but anchored positions go up, hence the minus sign.
    label_->SetAnchoredPosition({ShowPosition[0], -ShowPosition[1]});
    label_->SetSizeDelta({ShowPosition[2], ShowPosition[3]});
    label_->GetComponent<engine::Text>()->text = Label();
}

void FpsShow::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void FpsShow::Configure(const nlohmann::json& j) {
    ShowFps = j.value("ShowFps", ShowFps);
    // An array without exactly four entries is ignored and the old rectangle stays.
    if (auto it = j.find("ShowPosition"); it != j.end() && it->is_array() && it->size() == 4)
        for (int i = 0; i < 4; ++i) ShowPosition[i] = (*it)[i].get<float>();
}
