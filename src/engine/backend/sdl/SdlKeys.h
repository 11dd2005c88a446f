#pragma once
// SDL key events into the engine's input queue: the key by its meaning on the player's
// layout (Ctrl+Z is the key labelled Z), the modifiers held, and whether it is a repeat.
#include <SDL.h>

#include "engine/input/Input.h"

namespace engine {

// False for a key the game has no name for.
bool SdlKeyOf(SDL_Keycode sym, SDL_Scancode sc, KeyCode& out);
int SdlModsOf(Uint16 mod);
// Queues a key down or up; keys without a name are dropped.
void PushSdlKey(const SDL_KeyboardEvent& e);

} // namespace engine
