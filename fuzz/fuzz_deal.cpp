// libFuzzer entry: the deal record text, as the game reads it (command line, saved
// game, downloaded winnable deal) and as the solver tools read it.
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "screens/ModeSelectPop.h"
#include "solver/Deal.h"
#include "table/model/PokerCardsForRestart.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto list = PokerCardsForRestart::SplitList(text)) {
        const std::string joined = PokerCardsForRestart::JoinList(*list);
        FUZZ_CHECK(PokerCardsForRestart::SplitList(joined) == list, "a deal list does not read back");
    }
    const auto downloaded = ModeSelectPop::ParseDeal(text);
    if (downloaded) FUZZ_CHECK(PokerCardsForRestart::IsFullDeck(*downloaded), "a downloaded deal is no full deck");
    const solver::DealParse solved = solver::ParseDeal(text);
    if (solved.ok) {
        // What the solver decides must be the deal the game would deal.
        FUZZ_CHECK(downloaded.has_value(), "the solver takes a deal the game refuses");
        FUZZ_CHECK(solver::FormatDeal(solved.deal) == PokerCardsForRestart::JoinList(*downloaded),
                   "the solver and the game read different cards");
        FUZZ_CHECK(solver::ParseDeal(solver::FormatDeal(solved.deal)).ok, "a formatted deal does not read back");
    } else {
        FUZZ_CHECK(!solved.error.empty(), "a refused deal says nothing");
    }
    return 0;
}
