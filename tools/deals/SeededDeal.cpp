/*
 * Turns a seed into a full deal, with no state kept between calls, so that cardmere-deals can make
 * any deal on any thread.
 */
#include "SeededDeal.h"

#include <vector>

#include "engine/core/Random.h"
#include "solver/Card.h"

namespace tools {

solver::Deal SeededDeal(uint64_t seed) {
    engine::RandomGenerator g(seed);
    std::vector<uint8_t> left;
    for (int suit = 0; suit < 4; ++suit)
        for (int number = 1; number <= 13; ++number) left.push_back(static_cast<uint8_t>(solver::MakeCard(suit, number)));
    solver::Deal deal;
    for (int k = 0; k < 52; ++k) {
        const int i = g.Range(0, static_cast<int>(left.size()));
        deal.cards[k] = left[i];
        // erase keeps the remaining cards in order; filling the gap with the last card would
        // change later draws.
        left.erase(left.begin() + i);
    }
    return deal;
}

} // namespace tools
