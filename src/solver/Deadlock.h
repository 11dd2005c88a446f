#pragma once
// A test that proves a table lost without searching: the order in which the
// cards can first go up from here has a cycle.
#include <cstdint>

namespace solver {

// A column as the solver keeps it: bottom first, face-down cards at the bottom.
struct TableColumn {
    static constexpr int kMaxCards = 20; // 6 face down + a run of 13, and a spare
    uint8_t card[kMaxCards];
    uint8_t size;
    uint8_t down; // face-down cards at the bottom
};

// `found`: the height of each suit's foundation. Cards in neither are in the talon.
bool OrderDeadlocked(const TableColumn (&columns)[7], const uint8_t (&found)[4]);

} // namespace solver
