#include "screens/PanelOpenEffect.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"

namespace {

// The tween starts with the next frame, so the first frame drawn shows the panel at
// scale 0 whichever phase of the frame opened it.
engine::Routine OpenLater(engine::Node* node, float target, float time, engine::Ease ease) {
    co_await engine::NextFrame{};
    engine::Tweens::Scale(node, engine::Vec3{target, target, target}, time).SetEase(ease).SetUpdate(true);
}

} // namespace

void PanelOpenEffect::Configure(const nlohmann::json& settings) {
    if (auto it = settings.find("TargetScale"); it != settings.end() && it->is_number()) TargetScale = it->get<float>();
    if (auto it = settings.find("OpenTime"); it != settings.end() && it->is_number()) OpenTime = it->get<float>();
    if (auto it = settings.find("PanelEase"); it != settings.end() && it->is_string()) {
        if (auto ease = engine::Easing::FromName(it->get<std::string>())) PanelEase = *ease;
        else engine::Log::Warning("PanelOpenEffect: unknown easing " + it->get<std::string>());
    }
}

void PanelOpenEffect::Start() {
    node()->SetLocalScale({0, 0, 0});
    StartCoroutine(OpenLater(node(), TargetScale, OpenTime, PanelEase));
}
