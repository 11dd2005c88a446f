/*
 * Turns a label's string into runs of one font size each and hands them to the render context.
 * Render parses the string again on every draw through ParseRichText, so a changed text, fontSize
 * or richText shows at the next draw with nothing to invalidate. Configure fills the same fields
 * from template JSON, and RaycastHit tests the node's whole rectangle rather than the letters.
 */
#include "engine/ui/Text.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/core/Node.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

constexpr std::string_view kOpen = "<size=";
constexpr std::string_view kClose = "</size>";

// Joins s to the last run when the sizes are exactly equal, so text added in pieces still becomes
// one run. Empty pieces add no run.
void Append(std::vector<TextRun>& runs, std::string_view s, float size) {
    if (s.empty()) return;
    if (!runs.empty() && runs.back().size == size) runs.back().text.append(s);
    else runs.push_back({std::string(s), size});
}

// Indexed by TextAnchor value, so the order must match the enum.
const char* kAnchorNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight", "MiddleLeft", "MiddleCenter",
                              "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};

} // namespace

// At base size 14, an "a", a size tag of 20 around "b", and a "c" give three runs of 14, 20 and
// 14. Tags do not nest: the first end tag closes the stretch, and a size tag inside it stays as
// text.
std::vector<TextRun> Text::ParseRichText(std::string_view s, float baseSize, bool richText) {
    std::vector<TextRun> runs;
    if (!richText) {
        Append(runs, s, baseSize);
        return runs;
    }
    size_t pos = 0;
    while (pos < s.size()) {
        const size_t open = s.find(kOpen, pos);
        if (open == std::string_view::npos) break;
        // "<size=" digits [. digits] ">" ... "</size>"
        const size_t numStart = open + kOpen.size();
        const size_t gt = s.find('>', numStart);
        float value = 0;
        bool ok = gt != std::string_view::npos && gt > numStart;
        if (ok) {
            const auto [ptr, ec] = std::from_chars(s.data() + numStart, s.data() + gt, value);
            // The number must fill the whole span up to the '>', so "20px" fails because parsing
            // stops at the p. The bounds also turn away nan and inf, which from_chars can read.
            ok = ec == std::errc() && ptr == s.data() + gt && value > 0 && value <= 1000;
        }
        const size_t close = ok ? s.find(kClose, gt + 1) : std::string_view::npos;
        if (close == std::string_view::npos) {
            // Not a size tag we can use: keep the '<' as text and look further on.
            Append(runs, s.substr(pos, open + 1 - pos), baseSize);
            // Steps past just the '<', so the loop advances and a good tag later on is still
            // found.
            pos = open + 1;
            continue;
        }
        Append(runs, s.substr(pos, open - pos), baseSize);
        Append(runs, s.substr(gt + 1, close - gt - 1), value);
        pos = close + kClose.size();
    }
    if (pos < s.size()) Append(runs, s.substr(pos), baseSize);
    return runs;
}

bool Text::ParseAnchor(const nlohmann::json& j, TextAnchor& out) {
    if (j.is_number_integer()) {
        const int v = j.get<int>();
        if (v < 0 || v > 8) return false;
        out = static_cast<TextAnchor>(v);
        return true;
    }
    if (!j.is_string()) return false;
    const std::string name = j.get<std::string>();
    for (int i = 0; i < 9; ++i)
        if (name == kAnchorNames[i]) {
            out = static_cast<TextAnchor>(i);
            return true;
        }
    return false;
}

void Text::Render(RenderContext& ctx) {
    if (text.empty() || color.a <= 0 || fontSize <= 0) return;
    const std::vector<TextRun> runs = ParseRichText(text, fontSize, richText);
    if (runs.empty()) return;
    TextStyle style;
    style.alignment = alignment;
    style.bold = bold;
    style.wrap = wrap;
    style.lineSpacing = lineSpacing;
    style.color = color;
    ctx.DrawText(runs, style, node()->WorldMatrix(), node()->RectMin(), node()->RectSize());
}

bool Text::RaycastHit(Vec2 p) const {
    if (!raycastTarget || !node() || !node()->ActiveInHierarchy()) return false;
    return RectContains(*node(), node()->RectMin(), node()->RectSize(), p);
}

void Text::Configure(const nlohmann::json& j) {
    if (auto it = j.find("text"); it != j.end() && it->is_string()) text = it->get<std::string>();
    if (auto it = j.find("fontSize"); it != j.end() && it->is_number() && it->get<float>() > 0)
        fontSize = it->get<float>();
    if (j.contains("color")) color = ColorFromJson(j["color"], color);
    // The result can be ignored because ParseAnchor leaves alignment as it was on failure.
    if (auto it = j.find("alignment"); it != j.end()) ParseAnchor(*it, alignment);
    auto flag = [&](const char* key, bool& out) {
        if (auto it = j.find(key); it != j.end() && it->is_boolean()) out = it->get<bool>();
    };
    flag("bold", bold);
    flag("richText", richText);
    flag("wrap", wrap);
    flag("raycastTarget", raycastTarget);
    if (auto it = j.find("lineSpacing"); it != j.end() && it->is_number()) lineSpacing = it->get<float>();
}

} // namespace engine
