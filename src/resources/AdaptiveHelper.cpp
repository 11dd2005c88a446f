/*
 * Enlarges a node's size, offset and scale to suit the measured screen aspect. The first Start
 * stores the screen size and a SizeType in Config; each Start then reads that type and
 * Config::SizeFactor, so the helpers of a run share one measurement.
 */
#include "resources/AdaptiveHelper.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "resources/Config.h"

void AdaptiveHelper::MeasureScreen(int w, int h) {
    if (Config::IsCalcSize) return;
    Config::ScreenWidthS = w;
    Config::ScreenHeightS = h;
    const float aspect = Config::CurrentAspect();
    // The tolerance leaves screens near 5:3 alone: 800x480 stays None, 1920x1080 (1.778) becomes
    // CalcWidth and 1024x768 (1.333) CalcHeight.
    if (std::fabs(1.6666666f - aspect) < 0.01f) Config::SizeType = SizeType::None;
    else if (aspect > 1.6666666f) Config::SizeType = SizeType::CalcWidth;
    else Config::SizeType = SizeType::CalcHeight;
    Config::IsCalcSize = true;
}

void AdaptiveHelper::Start() {
    MeasureScreen(engine::Screen::width, engine::Screen::height);
    engine::Node* n = node();
    // 1920x1080 gives about 1.067, by which x is multiplied; 1024x768 gives 0.8, by which y is
    // divided, so a height of 100 becomes 125.
    const float f = Config::SizeFactor();
    const SizeType type = Config::SizeType;
    if (IsSetSize && n->HasRect()) {
        engine::Vec2 s = n->SizeDelta();
        // Stretched rects keep their anchors; only the fixed part of the size changes.
        if (type == SizeType::CalcWidth) s.x *= f;
        else if (type == SizeType::CalcHeight) s.y /= f;
        n->SetSizeDelta(s);
    }
    if (IsSetAnchoredPosition) {
        engine::Vec2 p = n->AnchoredPosition();
        if (type == SizeType::CalcWidth) p.x *= f;
        else if (type == SizeType::CalcHeight) p.y /= f;
        n->SetAnchoredPosition(p);
    }
    engine::Vec3 scale = n->LocalScale();
    const bool widthCase = type == SizeType::CalcWidth;
    const bool heightCase = type == SizeType::CalcHeight;
    switch (SetScaleType) {
    case ::SetScaleType::OnlyWidth: if (widthCase) scale.x *= f; break;
    case ::SetScaleType::OnlyHeight: if (heightCase) scale.y /= f; break;
    case ::SetScaleType::All:
        if (widthCase) scale.x *= f;
        else if (heightCase) scale.y /= f;
        break;
    case ::SetScaleType::None: break;
    }
    // Comes on top of the switch: at 0.8 with All or OnlyHeight, y is divided twice (1 to 1.5625)
    // and x once (1 to 1.25).
    if (IsSetWith3DObject && heightCase) {
        scale.x /= f;
        scale.y /= f;
    }
    n->SetLocalScale(scale);
}

void AdaptiveHelper::Configure(const nlohmann::json& j) {
    IsSetSize = j.value("IsSetSize", IsSetSize);
    IsSetAnchoredPosition = j.value("IsSetAnchoredPosition", IsSetAnchoredPosition);
    // A number outside the enum matches no case of the switch in Start.
    SetScaleType = static_cast<::SetScaleType>(j.value("SetScaleType", static_cast<int>(SetScaleType)));
    IsSetWith3DObject = j.value("IsSetWith3DObject", IsSetWith3DObject);
}
