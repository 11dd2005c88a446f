/*
 * Scales the size read at Start, not the current one, so growth never adds up from frame to frame.
 */
#include "engine/ui/CoverScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Screen.h"

namespace engine {

void CoverScreen::Start() {
    base_ = node()->SizeDelta();
    Fit();
}

void CoverScreen::Fit() {
    if (base_.x <= 0 || base_.y <= 0) return;
    Node* n = node();
    const Vec2 half = Screen::DesignSize() * 0.5f;
    Vec2 need = half * 2.0f;
    if (const Node* parent = n->Parent()) {
        const Vec2 a = parent->WorldToLocal({-half.x, -half.y});
        const Vec2 b = parent->WorldToLocal({half.x, half.y});
        need = {std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
    // One factor for both axes keeps the shape: base 800 x 480 needing 1000 x 480 gives 1.25, so
    // 1000 x 600.
    const float k = std::max({1.0f, need.x / base_.x, need.y / base_.y});
    const Vec2 size = base_ * k;
    const Vec2 now = n->SizeDelta();
    if (size.x != now.x || size.y != now.y) n->SetSizeDelta(size);
}

} // namespace engine
