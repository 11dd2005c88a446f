/*
 * Finds the deal of a date in the shipped assets. CorpusCount reads how many deals a draw mode
 * has, IndexFor mixes date and mode into an index below that count, and DealFor reads the file of
 * that number and accepts only a full deck. No choice is stored: it follows from date, mode and
 * count, so a changed count gives most dates another deal.
 */
#include "stats/DailyDeal.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "stats/GameHistory.h"
#include "table/values/Modes.h"

namespace DailyDeal {

namespace {
// Spreads neighbouring inputs far apart. Unsigned arithmetic wraps the same on every device;
// changing a constant or shift would reassign the deals.
uint64_t SplitMix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A deal file is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kMaxDealFile = 4096;
} // namespace

int IndexFor(CivilDate date, int cardMode, int corpusCount) {
    if (corpusCount <= 0) return -1;
    // Four keys per day keep the modes apart: day 10 gives 41 for mode 1 and 43 for mode 3, and
    // day 11 starts at 44.
    const uint64_t key = static_cast<uint64_t>(date.DayNumber()) * 4 + static_cast<uint64_t>(cardMode);
    return static_cast<int>(SplitMix64(key) % static_cast<uint64_t>(corpusCount));
}

int CorpusCount(int cardMode) {
    if (!table::StoredDraw(cardMode)) return 0;
    const auto text = engine::Assets::ReadText(engine::Assets::Path("server/data2/counts.json"));
    if (!text) return 0;
    // With exceptions turned off, broken JSON comes back as a discarded value, which is no object
    // and so ends in the error below.
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    const std::string key = std::to_string(cardMode);
    if (!j.is_object() || !j.contains(key) || !j[key].is_number_integer()) {
        engine::Log::Error("daily deal: the corpus counts cannot be read");
        return 0;
    }
    const int64_t n = j[key].get<int64_t>();
    // The upper bound keeps the cast to int in range; a count of 0 makes IndexFor answer -1.
    return n > 0 && n <= 100'000'000 ? static_cast<int>(n) : 0;
}

std::optional<std::vector<PokerCardsForRestart>> DealFor(CivilDate date, int cardMode) {
    const int index = IndexFor(date, cardMode, CorpusCount(cardMode));
    if (index < 0) {
        engine::Log::Error("daily deal: no winnable deals for draw " + std::to_string(cardMode));
        return std::nullopt;
    }
    const std::string path =
        engine::Assets::Path("server/data2/data" + std::to_string(cardMode) + "/" + std::to_string(index));
    const auto text = engine::Assets::ReadText(path);
    if (!text) return std::nullopt;
    std::optional<std::vector<PokerCardsForRestart>> deal;
    // An oversized file leaves the deal empty and so shares the error path of an unreadable one.
    if (text->size() <= kMaxDealFile) {
        std::string_view body = *text;
        while (!body.empty() && (body.back() == '\n' || body.back() == '\r' || body.back() == ' ')) body.remove_suffix(1);
        deal = PokerCardsForRestart::SplitList(body);
    }
    if (!deal || !PokerCardsForRestart::IsFullDeck(*deal)) {
        engine::Log::Error("daily deal: " + path + " is no full deck");
        return std::nullopt;
    }
    return deal;
}

CivilDate Today() { return CivilDate::Of(GameHistory::Now()); }

} // namespace DailyDeal
