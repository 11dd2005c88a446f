#pragma once
// The ad manager's models: which network, which kind of ad, and the ids per network.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace QuennUtilities::Models {

enum class AdProviderName : int32_t { PubCenter = 0, Admob = 1, Facebook = 2, Vungle = 3, Quenn = 4 };
enum class AdType : int32_t { Banner = 0, Fullscreen = 1, Video = 2, Custom = 3 };

// Member names, as log lines print them.
std::string_view EnumName(AdProviderName name);
std::string_view EnumName(AdType type);

class AdProvider {
public:
    AdProviderName Name = AdProviderName::Admob;
    std::string AppId;             // not read by the manager
    std::string BannerUnitId;
    std::string FullscreenUnitId;
    std::string VideoUnitId;       // not read by the manager

    // Banner and Fullscreen: the matching unit id is set; Video and Custom: never.
    bool SupportAdType(AdType type) const;
};

class AdSettings {
public:
    std::map<AdProviderName, AdProvider> Providers;

    // The entry of that provider; a provider without one throws std::out_of_range,
    // so callers check Has first.
    AdProvider& operator[](AdProviderName name) { return Providers.at(name); }
    const AdProvider& operator[](AdProviderName name) const { return Providers.at(name); }
    bool Has(AdProviderName name) const { return Providers.count(name) > 0; }
};

} // namespace QuennUtilities::Models
