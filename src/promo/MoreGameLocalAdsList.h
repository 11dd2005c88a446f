#pragma once
// The built-in promoted games, merged into every catalogue and shown whenever there is
// none, and the built-in text table the views use for them (and for this game).
// Their pictures ship with the game: icons in the sprite folder "Moregame" by Icon,
// promotional pictures at "Textures/RecommendGame/" + DescIcon.
#include <array>
#include <map>
#include <string>

#include "promo/MoreGameItem.h"

class MoreGameLocalAdsList {
public:
    static const std::array<MoreGameItem, 2> MoreGameAds;
    // Per name: Name (full name), Name + "Short", Name + "Desc", Name + "ShortDesc".
    static const std::map<std::string, std::string> MoreGameLocalName;
    // The table's value, or the key itself when it has none.
    static std::string LocalText(const std::string& key);
};
