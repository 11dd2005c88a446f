#pragma once
// Where the window was: its normal (not maximised, not full-screen) rectangle in desktop
// pixels and the two states, stored as one short text:
//   "v1 X Y W H M F"   e.g. "v1 120 80 1280 768 0 0"
// No SDL here, so the text form and the fit test are checked without a display.
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const WindowRect&) const = default;
};

struct WindowPlacement {
    static constexpr int kMinWidth = 640;   // the table stays usable down to this
    static constexpr int kMinHeight = 384;
    static constexpr int kMaxSide = 16384;

    std::optional<int> x, y;  // absent: centred on the primary display
    int w = 1280, h = 768;
    bool maximized = false;
    bool fullscreen = false;

    std::string ToText() const;
    // Nullopt for anything that is not a placement this game wrote (sizes out of range included).
    static std::optional<WindowPlacement> FromText(const std::string& text);

    // True when at least half of the window lies on one of the displays and it is no
    // larger than that display. A window without a position fits where its size does.
    bool FitsOn(const std::vector<WindowRect>& displays) const;
};

} // namespace engine
