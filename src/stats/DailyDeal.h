#pragma once
// The daily deal: one winnable deal per local calendar date and draw mode, the same on
// every device, taken from the winnable corpus the game ships (server/data2 under the
// assets, with its counts.json), never from a download, so every player gets it.
//
// Rule: index = SplitMix64(day number * 4 + draw mode) mod the mode's corpus count,
// the day number counting from 0001-01-01.
#include <optional>
#include <string>
#include <vector>

#include "stats/CivilDate.h"
#include "table/model/PokerCardsForRestart.h"

namespace DailyDeal {

// The corpus index of the date's deal for a draw mode; -1 when the mode has no deals.
int IndexFor(CivilDate date, int cardMode, int corpusCount);
// How many winnable deals the shipped corpus holds for the draw mode (0 when unreadable).
int CorpusCount(int cardMode);
// The date's deal for the draw mode; empty (one log line) when the corpus cannot give it.
std::optional<std::vector<PokerCardsForRestart>> DealFor(CivilDate date, int cardMode);
// Today on the history's clock.
CivilDate Today();

} // namespace DailyDeal
