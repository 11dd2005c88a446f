#pragma once
// The layer the test creatives are drawn on: a persistent top-level node kept last
// among the top-level nodes, so that it draws (and takes touches) above every scene.
#include <string_view>

namespace engine {
class Node;
}

namespace engine::sdk {

class AdOverlay {
public:
    static constexpr std::string_view kNodeName = "TestAdOverlay";
    // Null until a creative was first shown.
    static Node* Root();
    // True while an interstitial or a rewarded video covers the screen.
    static bool FullScreenAdVisible();
};

} // namespace engine::sdk
