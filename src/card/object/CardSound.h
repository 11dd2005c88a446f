#pragma once
// Where the cards' one-shot sounds go ("dealone"). The game page points it at the
// application root's player; until then the cards are silent.
#include <functional>
#include <string>

class CardSound {
public:
    static inline std::function<void(const std::string&)> player;
    static void Play(const std::string& name) {
        if (player) player(name);
    }
};
