#pragma once
// What visual components draw through. Every shape is a rectangle in a node's local
// space (lower-left corner `rectMin`, size `rectSize`, design units) placed on the
// canvas by the node's world matrix; the backend maps design units to pixels.
// Colours multiply the picture (white keeps it as drawn); alpha blends over what is
// already drawn. Calls arrive in draw order: later calls are on top.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Sprite;

// The nine places a text block can sit in its rectangle.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// A stretch of text at one font size (design units).
struct TextRun {
    std::string text;  // UTF-8; '\n' breaks the line
    float size = 14;
    bool operator==(const TextRun&) const = default;
};

struct TextStyle {
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool wrap = true;          // break lines at spaces to fit the rectangle's width
    float lineSpacing = 1.0f;  // multiple of the font's line height
    Color color{};
};

class RenderContext {
public:
    virtual ~RenderContext() = default;
    // The sprite stretched over the rectangle.
    virtual void DrawSprite(const Sprite& sprite, const Affine& world, Vec2 rectMin, Vec2 rectSize, Color color) = 0;
    // A solid rectangle.
    virtual void DrawQuad(const Affine& world, Vec2 rectMin, Vec2 rectSize, Color color) = 0;
    // Runs laid out one after another, wrapped and aligned inside the rectangle; text
    // that does not fit runs over its edges rather than being cut.
    virtual void DrawText(const std::vector<TextRun>& runs, const TextStyle& style, const Affine& world,
                          Vec2 rectMin, Vec2 rectSize) = 0;
};

} // namespace engine
