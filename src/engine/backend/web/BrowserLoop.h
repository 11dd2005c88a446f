#pragma once
// The frame loop in a browser page: the page's animation frames call the game's frame
// with the real time since the previous one. Start hands the loop to the browser and
// returns; main() returns after it and the page keeps running.
//
// The page being hidden or shown again (another tab, the phone's home screen) goes to
// onVisibility: browsers send no animation frames to a hidden page, so the game must
// be told, and must save, at once.
#include <functional>

namespace engine {

class BrowserLoop {
public:
    using Frame = std::function<void(float dt)>;
    using Visibility = std::function<void(bool hidden)>;
    static void Start(Frame frame, Visibility onVisibility);
    // The page's size in CSS pixels.
    static void PageSize(int& width, int& height);
};

} // namespace engine
