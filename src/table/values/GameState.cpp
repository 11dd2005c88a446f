/*
 * Maps game states to names and back through one array indexed by the state's value, so its order
 * must follow the enumeration.
 */
#include "table/values/GameState.h"

namespace {
constexpr std::string_view StateNames[] = {"Start", "Playing", "LevelClear"};
}

std::string_view EnumName(GameState state) {
    const auto i = static_cast<int32_t>(state);
    return i >= 0 && i < 3 ? StateNames[i] : std::string_view();
}

// Matching is exact, and out keeps its old value when no name fits.
bool EnumFromName(std::string_view name, GameState& out) {
    for (int32_t i = 0; i < 3; ++i)
        if (name == StateNames[i]) { out = static_cast<GameState>(i); return true; }
    return false;
}
