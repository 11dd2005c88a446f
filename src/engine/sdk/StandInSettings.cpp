/*
 * Keeps the process-wide settings record and fills it from text, all or nothing. Apply edits a
 * copy while it splits the text at commas, trims each piece and hands the value to a parser; the
 * copy replaces the record only after the last pair has passed. The fields videoRecache and
 * nativeAd have no key and can only be set directly.
 */
#include "engine/sdk/StandInSettings.h"

#include <charconv>
#include <optional>
#include <vector>

#include "engine/core/Log.h"

namespace engine::sdk {

StandInSettings& StandInSettings::Current() {
    static StandInSettings settings;
    return settings;
}

// Assigns into the existing object, so references obtained from Current stay valid.
void StandInSettings::Reset() { Current() = StandInSettings{}; }

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::optional<LoadOutcome> ParseOutcome(std::string_view v) {
    if (v == "fill") return LoadOutcome::Fill;
    if (v == "nofill") return LoadOutcome::NoFill;
    if (v == "fail") return LoadOutcome::Failure;
    return std::nullopt;
}

template <class T>
std::optional<T> ParseNumber(std::string_view v, T lo, T hi) {
    T out{};
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The whole value must be consumed: "5x" stops at the x and is refused, as is an empty value.
    // For delay, 601 parses but exceeds hi.
    if (ec != std::errc{} || end != v.data() + v.size() || out < lo || out > hi) return std::nullopt;
    return out;
}

} // namespace

bool StandInSettings::Apply(std::string_view text) {
    StandInSettings next = *this;
    size_t pos = 0;
    // For "delay=5" the comma falls back to 7, the text's size, so pos becomes 8 and the loop
    // ends. An empty text makes one pass, skips its empty piece and succeeds.
    while (pos <= text.size()) {
        size_t comma = text.find(',', pos);
        if (comma == std::string_view::npos) comma = text.size();
        const std::string_view pair = Trim(text.substr(pos, comma - pos));
        pos = comma + 1;
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        // Without an equals sign the piece is a key with an empty value, which both parsers
        // reject.
        const std::string_view key = eq == std::string_view::npos ? pair : Trim(pair.substr(0, eq));
        const std::string_view value = eq == std::string_view::npos ? std::string_view{} : Trim(pair.substr(eq + 1));
        bool ok = true;
        if (key == "banner" || key == "interstitial" || key == "native" || key == "video") {
            auto o = ParseOutcome(value);
            ok = o.has_value();
            if (ok) {
                // A repeated key overwrites the earlier one, so the last pair wins.
                LoadOutcome& slot = key == "banner" ? next.banner
                                  : key == "interstitial" ? next.interstitial
                                  : key == "native" ? next.native : next.video;
                slot = *o;
            }
        } else if (key == "delay") {
            auto n = ParseNumber<int>(value, 1, 600);
            ok = n.has_value();
            if (ok) next.loadDelayFrames = *n;
        } else if (key == "videoSeconds") {
            auto n = ParseNumber<float>(value, 1.0f, 600.0f);
            ok = n.has_value();
            if (ok) next.videoSeconds = *n;
        } else {
            ok = false;
        }
        if (!ok) {
            Log::Warning("test ads: ignoring the ad settings, bad entry \"" + std::string(pair.substr(0, 60)) + "\"");
            return false;
        }
    }
    *this = next;
    return true;
}

} // namespace engine::sdk
