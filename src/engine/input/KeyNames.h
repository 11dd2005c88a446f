#pragma once
// Key names for scripts and logs: "Tab", "Return", "Escape", "Left", "F1", "a".."z",
// "0".."9", "?" (which is Slash with Shift). Letters and names match without regard
// to case; "Enter" is Return, "Esc" is Escape.
#include <string>
#include <string_view>

#include "engine/input/Input.h"

namespace engine {

std::string_view KeyName(KeyCode key);
// False for a name that is no key. `mods` gets the modifiers the name implies ("?" is
// Shift+Slash), added to what it held.
bool KeyFromName(std::string_view name, KeyCode& key, int& mods);
// Modifier words, alone or joined by '+': "shift", "ctrl" (or "control"), "alt", "gui"
// (or "super", "cmd", "meta"). False for anything else.
bool ModsFromName(std::string_view text, int& mods);

} // namespace engine
