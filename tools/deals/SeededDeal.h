#pragma once
// The game's own shuffle, run on a generator of our own seeded with `seed`:
// the 52 cards in making order (spades 1..13, hearts, clubs, diamonds), then 52
// times take a uniformly drawn card out of what is left and append it to the
// record. The game runs the same steps on its shared generator.
#include <cstdint>

#include "solver/Deal.h"

namespace tools {

solver::Deal SeededDeal(uint64_t seed);

} // namespace tools
