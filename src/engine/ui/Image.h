#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/resources/Sprite.h"

namespace engine {

// A picture stretched over its node's rectangle (a node without rect data shows the
// sprite at its own size around the node's pivot). Without a sprite it is a solid
// rectangle of its colour, which is what full-screen masks use.
class Image : public Component {
public:
    // How templates name sprites ("GameScreen/bg" -> folder "GameScreen", name "bg").
    // The game installs this at start-up; the engine knows no sprite tables.
    using SpriteLookup = std::function<std::shared_ptr<const Sprite>(const std::string& folder,
                                                                     const std::string& name)>;
    static inline SpriteLookup spriteLookup;

    Color color = Color::White();
    bool raycastTarget = true;

    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> s);
    // Sizes the node's rectangle to the sprite's size.
    void SetNativeSize();

    // Multiplies the colour; buttons use it for their pressed and disabled looks.
    Color tint() const { return tint_; }
    void SetTint(Color t) { tint_ = t; }

    // The rectangle drawn and hit, in the node's local space.
    void LocalRect(Vec2& min, Vec2& size) const;

    void Render(RenderContext& ctx) override;
    bool RaycastHit(Vec2 designPoint) const override;
    // "sprite": "Folder/name", "color": [r,g,b,a] (0..1), "raycastTarget", "nativeSize".
    void Configure(const nlohmann::json& j) override;

private:
    std::shared_ptr<const Sprite> sprite_;
    Color tint_ = Color::White();
    // A template named a sprite that does not exist: draw nothing rather than a blank box.
    bool missing_ = false;
};

// Shared by the visual components: is the design point inside the rectangle of the node?
bool RectContains(const Node& node, Vec2 rectMin, Vec2 rectSize, Vec2 designPoint);
// Colours from template settings: [r,g,b] or [r,g,b,a], each 0..1; `fallback` otherwise.
Color ColorFromJson(const nlohmann::json& j, Color fallback);

} // namespace engine
