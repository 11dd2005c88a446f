/*
 * Holds the run-wide settings that need code: the file server address, the deal counts that go
 * with it, and the reset. An empty stored address means the built-in tree, and both the base
 * address and the counts branch on that.
 */
#include "resources/Config.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace {
std::string& ServerUrl() { static std::string url; return url; }
// The remote layout's counts; the built-in tree says its own in data2/counts.json.
constexpr std::array<int, 3> kRemoteCounts{41341, 0, 38301};
}

engine::Vec3 Config::CurrentScreenCenter() {
    // Computed on the first call and kept, so a later change of screen size does not move it.
    static const engine::Vec3 center{engine::Screen::width * 0.5f, engine::Screen::height * 0.5f, 0};
    return center;
}

std::string Config::ServerBaseUrl() {
    if (!ServerUrl().empty()) return ServerUrl();
#ifdef __EMSCRIPTEN__
    return "server/";  // in the browser the built-in tree is served beside the page
#else
    return "file://" + engine::Assets::Path("server/");
#endif
}

void Config::SetServerBaseUrl(std::string url) {
    // Callers append relative paths directly, so the address must end in a slash; an empty one
    // stays empty and selects the built-in tree.
    if (!url.empty() && url.back() != '/') url += '/';
    ServerUrl() = std::move(url);
}

bool Config::UsesBuiltInServer() { return ServerUrl().empty(); }

std::string Config::WinDealUrl() { return ServerBaseUrl() + "data2/data{0}/{1}"; }

std::array<int, 3> Config::WinDealServerCount() {
    if (!UsesBuiltInServer()) return kRemoteCounts;
    // Read once per process; a missing or malformed file leaves zeros for good, and Reset does not
    // reread it.
    static std::array<int, 3> builtIn = [] {
        std::array<int, 3> counts{0, 0, 0};
        auto text = engine::Assets::ReadText(engine::Assets::Path("server/data2/counts.json"));
        if (!text) return counts;
        auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            engine::Log::Error("malformed deal counts in the built-in server tree");
            return counts;
        }
        // Draw mode n sits at index n - 1; mode 2 stays 0.
        counts[0] = j.value("1", 0);
        counts[2] = j.value("3", 0);
        return counts;
    }();
    return builtIn;
}

std::string Config::AppMoreGameLink() {
    return "https://play.google.com/store/apps/details?id={0}&referrer=utm_source%3D{1}%26utm_medium%3D{1}"
           "%26utm_term%3D{1}%26utm_content%3D{1}%26utm_campaign%3D{1}%26anid%3D{1}";
}

void Config::Reset() {
    // 800 / 480 is 5:3, so SizeFactor is about 1 until the next measurement.
    ScreenWidthS = 800;
    ScreenHeightS = 480;
    SizeType = ::SizeType::None;
    IsCalcSize = false;
    ServerUrl().clear();
}
