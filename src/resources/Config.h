#pragma once
// Configuration constants and the measured screen.
#include <array>
#include <string>

#include "engine/core/Math.h"

enum class SizeType { None = 0, CalcWidth = 1, CalcHeight = 2 };

class Config {
public:
    static constexpr int ScreenWidth = 800;
    static constexpr int ScreenHeight = 480;
    static constexpr float NormalAspect = 1.6666666f;

    // The measured screen, set by the first AdaptiveHelper of the run.
    static inline int ScreenWidthS = 800;
    static inline int ScreenHeightS = 480;
    static inline ::SizeType SizeType = ::SizeType::None;
    static inline bool IsCalcSize = false;

    // Pixels; taken when Config is first used.
    static engine::Vec3 CurrentScreenCenter();

    static inline const engine::Vec3 CardCommonScale{1, 1, 1};
    static inline const engine::Vec3 CardSelectScale{1.2f, 1.2f, 1.2f};
    static inline const engine::Vec3 CardCollectScale{0.75f, 0.75f, 0};

    // The file server: the built-in tree shipped with the game unless a server is set.
    static std::string ServerBaseUrl();
    static void SetServerBaseUrl(std::string url);
    static bool UsesBuiltInServer();
    // Base address + "data2/data{0}/{1}".
    static std::string WinDealUrl();
    // Deal files per draw mode 1, 2, 3 on the server in use.
    static std::array<int, 3> WinDealServerCount();
    static inline int WinDealCount = 10;

    // Rewarded-video ids: settings, defaulting to the video stand-in's test ids.
    static inline std::string VungleAndroidAppId = "TEST_VIDEO_APP";
    static inline std::string VungleAndroidPlacementId = "TEST_VIDEO_PLACEMENT";
    static inline const std::string Email = "support@cardmere.example";
    static inline const std::string AppSymbol = "Cardmere";
    // Store page format: {0} package, {1} campaign tag in all six referrer keys.
    static std::string AppMoreGameLink();

    static float CurrentAspect() { return static_cast<float>(ScreenWidthS) / static_cast<float>(ScreenHeightS); }
    static float SizeFactor() { return (CurrentAspect() - 1.6666666f) * 0.6f + 1.0f; }
    static float ScaleFactor() { return SizeFactor(); }

    // Forgets the measurement and the server (tests).
    static void Reset();
};
