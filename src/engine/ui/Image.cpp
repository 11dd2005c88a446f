/*
 * Draws a node's sprite, or a plain coloured rectangle without one, and tests whether a point hits
 * it. Drawing and hit testing both take their area from LocalRect, so what is seen and what is
 * tapped agree. Configure fills the fields from JSON and looks the sprite up by folder and name.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/RenderContext.h"

namespace engine {

bool RectContains(const Node& node, Vec2 rectMin, Vec2 rectSize, Vec2 designPoint) {
    const Affine m = node.WorldMatrix();
    // A node squashed flat (a card half-way through its turn) covers nothing.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-8f) return false;
    // Testing in the node's own space makes rotation and scale come out right; the edges count as
    // inside.
    const Vec2 p = m.Inverse().Apply(designPoint);
    return p.x >= rectMin.x && p.x <= rectMin.x + rectSize.x && p.y >= rectMin.y && p.y <= rectMin.y + rectSize.y;
}

// Three numbers leave alpha at 1. One entry that is not a number rejects the whole array, so no
// half-read colour results.
Color ColorFromJson(const nlohmann::json& j, Color fallback) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return fallback;
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return fallback;
        v[i] = j[i].get<float>();
    }
    return {v[0], v[1], v[2], v[3]};
}

void Image::SetSprite(std::shared_ptr<const Sprite> s) {
    sprite_ = std::move(s);
    missing_ = false;
}

void Image::SetNativeSize() {
    if (!sprite_ || !node()) return;
    node()->SetSizeDelta(sprite_->Size());
}

void Image::LocalRect(Vec2& min, Vec2& size) const {
    const Node* n = node();
    if (n->HasRect() || !sprite_) {
        min = n->RectMin();
        size = n->RectSize();
        return;
    }
    size = sprite_->Size();
    const Vec2 pivot = n->Rect().pivot;
    // Places the sprite round the pivot: 100 x 60 with pivot (0.5, 0.5) starts at (-50, -30).
    min = {-pivot.x * size.x, -pivot.y * size.y};
}

void Image::Render(RenderContext& ctx) {
    const Color c{color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
    if (c.a <= 0 || missing_) return;
    Vec2 min, size;
    LocalRect(min, size);
    const Affine m = node()->WorldMatrix();
    if (sprite_) ctx.DrawSprite(*sprite_, m, min, size, c);
    else ctx.DrawQuad(m, min, size, c);
}

bool Image::RaycastHit(Vec2 p) const {
    // Colour plays no part, so a fully transparent image can still take taps.
    if (!raycastTarget || !node() || !node()->ActiveInHierarchy()) return false;
    Vec2 min, size;
    LocalRect(min, size);
    return RectContains(*node(), min, size, p);
}

void Image::Configure(const nlohmann::json& j) {
    if (j.contains("color")) color = ColorFromJson(j["color"], color);
    if (auto it = j.find("raycastTarget"); it != j.end() && it->is_boolean()) raycastTarget = it->get<bool>();
    if (auto it = j.find("sprite"); it != j.end() && it->is_string()) {
        const std::string ref = it->get<std::string>();
        // Splits at the last slash: "a/b/c" gives folder "a/b" and name "c".
        const auto slash = ref.rfind('/');
        const std::string folder = slash == std::string::npos ? "" : ref.substr(0, slash);
        const std::string name = slash == std::string::npos ? ref : ref.substr(slash + 1);
        std::shared_ptr<const Sprite> s = spriteLookup && !name.empty() ? spriteLookup(folder, name) : nullptr;
        if (s) {
            SetSprite(std::move(s));
        } else {
            Log::Warning("Image on " + (node() ? node()->Path() : std::string("?")) + ": no sprite \"" + ref + "\"");
            sprite_.reset();
            // Without this flag the empty sprite would be drawn as a solid rectangle.
            missing_ = true;
        }
    }
    // Comes last because it needs the sprite set above.
    if (auto it = j.find("nativeSize"); it != j.end() && it->is_boolean() && it->get<bool>()) SetNativeSize();
}

} // namespace engine
