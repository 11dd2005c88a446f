#pragma once
#include <cstdint>
#include <string_view>

// Start: the deal is being dealt; Playing: the clock runs; LevelClear: set up, not dealt yet.
enum class GameState : int32_t { Start = 0, Playing = 1, LevelClear = 2 };

std::string_view EnumName(GameState state);
bool EnumFromName(std::string_view name, GameState& out);
