#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RenderContext.h"

namespace engine {

// A text label drawn inside its node's rectangle in DejaVu Sans (bold on request).
// With richText, "<size=N>...</size>" draws that stretch at N design units; any other
// markup, or a size tag without its end, is shown as written.
class Text : public Component {
public:
    std::string text;
    float fontSize = 14;                     // design units
    Color color{0.196f, 0.196f, 0.196f, 1};  // dark grey
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool richText = true;
    bool wrap = true;
    float lineSpacing = 1.0f;
    bool raycastTarget = false;

    // The runs `text` draws as, at a base size.
    static std::vector<TextRun> ParseRichText(std::string_view text, float baseSize, bool richText = true);
    // "UpperLeft" .. "LowerRight" (also 0..8); false, leaving out alone, when unknown.
    static bool ParseAnchor(const nlohmann::json& j, TextAnchor& out);

    void Render(RenderContext& ctx) override;
    bool RaycastHit(Vec2 designPoint) const override;
    // "text", "fontSize", "color", "alignment", "bold", "richText", "wrap", "lineSpacing",
    // "raycastTarget".
    void Configure(const nlohmann::json& j) override;
};

} // namespace engine
