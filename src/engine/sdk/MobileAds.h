#pragma once
// Stand-in for the mobile-ads client library (banners, interstitials, unified native
// ads) in its test mode. Loads answer in a later frame, as StandInSettings says;
// shown creatives are drawn by the engine and labelled "Test Ad".
#include <string>

namespace engine::sdk {

class MobileAds {
public:
    // Records the application id; the stand-in loads work with or without it.
    static void Initialize(const std::string& appId);
    static bool IsInitialized();
    static const std::string& AppId();
    static void Reset();
};

// An ad request: this game sends no targeting and no extras.
struct AdRequest {};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Banner size in design units; width kFullWidth spans the visible screen.
struct AdSize {
    static constexpr float kFullWidth = -1;
    float width = 320;
    float height = 50;
    bool adaptive = false;

    // The anchored adaptive size for the current orientation: the height follows the
    // width and the screen, 50..90 design units.
    static AdSize CurrentOrientationAnchoredAdaptive(float width);
    static AdSize Banner() { return {}; }
};

} // namespace engine::sdk
