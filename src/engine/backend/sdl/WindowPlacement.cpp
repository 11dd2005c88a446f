/*
 * Turns a window's rectangle and states into one line of text and back, and tests whether the
 * rectangle suits the displays present. Parsing fills its result only after every check has
 * passed, so a caller gets a whole placement or none.
 */
#include "engine/backend/sdl/WindowPlacement.h"

#include <algorithm>
#include <sstream>

namespace engine {

std::string WindowPlacement::ToText() const {
    std::ostringstream out;
    // An absent coordinate is written as 0, so a centred window reads back with a real position.
    out << "v1 " << x.value_or(0) << ' ' << y.value_or(0) << ' ' << w << ' ' << h << ' ' << (maximized ? 1 : 0)
        << ' ' << (fullscreen ? 1 : 0);
    return out.str();
}

std::optional<WindowPlacement> WindowPlacement::FromText(const std::string& text) {
    std::istringstream in(text);
    std::string version;
    // Wider than int, so the range checks run before the casts narrow anything.
    long long x = 0, y = 0, w = 0, h = 0, m = 0, f = 0;
    if (!(in >> version >> x >> y >> w >> h >> m >> f) || version != "v1") return std::nullopt;
    std::string rest;
    if (in >> rest) return std::nullopt;
    if (w < kMinWidth || h < kMinHeight || w > kMaxSide || h > kMaxSide) return std::nullopt;
    if (x < -kMaxSide * 4 || x > kMaxSide * 4 || y < -kMaxSide * 4 || y > kMaxSide * 4) return std::nullopt;
    if ((m != 0 && m != 1) || (f != 0 && f != 1)) return std::nullopt;
    WindowPlacement p;
    p.x = static_cast<int>(x);
    p.y = static_cast<int>(y);
    p.w = static_cast<int>(w);
    p.h = static_cast<int>(h);
    p.maximized = m == 1;
    p.fullscreen = f == 1;
    return p;
}

bool WindowPlacement::FitsOn(const std::vector<WindowRect>& displays) const {
    for (const WindowRect& d : displays) {
        if (w > d.w || h > d.h) continue;
        if (!x || !y) return true;
        const long long left = std::max(*x, d.x), right = std::min(*x + w, d.x + d.w);
        const long long top = std::max(*y, d.y), bottom = std::min(*y + h, d.y + d.h);
        if (right <= left || bottom <= top) continue;
        // Each display is judged alone. At x -640, 1280x768 on a 1920x1080 display at the origin
        // overlaps 640x768: doubled, exactly the window's area, so it fits.
        if ((right - left) * (bottom - top) * 2 >= static_cast<long long>(w) * h) return true;
    }
    return false;
}

} // namespace engine
