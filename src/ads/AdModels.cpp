/*
 * Gives the log text of the ad enums and decides from the unit ids which kinds of ad a provider
 * can serve.
 */
#include "ads/AdModels.h"

namespace QuennUtilities::Models {

std::string_view EnumName(AdProviderName name) {
    switch (name) {
    case AdProviderName::PubCenter: return "PubCenter";
    case AdProviderName::Admob: return "Admob";
    case AdProviderName::Facebook: return "Facebook";
    case AdProviderName::Vungle: return "Vungle";
    case AdProviderName::Quenn: return "Quenn";
    }
    // Reached only with a value outside the enum, such as a cast integer; the caller then gets an
    // empty view.
    return {};
}

std::string_view EnumName(AdType type) {
    switch (type) {
    case AdType::Banner: return "Banner";
    case AdType::Fullscreen: return "Fullscreen";
    case AdType::Video: return "Video";
    case AdType::Custom: return "Custom";
    }
    return {};
}

bool AdProvider::SupportAdType(AdType type) const {
    switch (type) {
    case AdType::Banner: return !BannerUnitId.empty();
    case AdType::Fullscreen: return !FullscreenUnitId.empty();
    case AdType::Video:
    case AdType::Custom: return false;
    }
    return false;
}

} // namespace QuennUtilities::Models
