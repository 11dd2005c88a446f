/*
 * Holds the promoted games compiled into the program and their English texts, so that something
 * can be shown without any download. Records and texts are tied together by Name, which is also
 * the stem of the other text keys.
 */
#include "promo/MoreGameLocalAdsList.h"

namespace {
// One name serves three fields: "Spiderlane" gives Name and Icon "Spiderlane" and DescIcon
// "SpiderlanePromo".
MoreGameItem Entry(int32_t id, const char* name, const char* package, const char* productId, const char* family) {
    MoreGameItem item;
    item.Id = id;
    item.Name = name;
    item.Icon = name;
    item.DescIcon = std::string(name) + "Promo";
    item.LinkAndroid = package;
    item.LinkAmazon = package;
    item.LinkWP = productId;
    item.WSAPFN = family;
    item.Probability = 50;
    item.IsHot = false;
    return item;
}
} // namespace

// Ids must stay at 20000 or above, or IsBuiltIn fails and the views look in the bundle instead.
// The first entry is also the fallback for a click without a game.
const std::array<MoreGameItem, 2> MoreGameLocalAdsList::MoreGameAds = {
    Entry(20001, "Spiderlane", "com.quenn.spiderlane", "9NQSPDRLANE4", "QuennGames.Spiderlane_7qk2m9x4c1v8r"),
    Entry(20002, "FreecellCove", "com.quenn.freecellcove", "9NQFRCLCOVE7", "QuennGames.FreecellCove_7qk2m9x4c1v8r"),
};

const std::map<std::string, std::string> MoreGameLocalAdsList::MoreGameLocalName = {
    {"Spiderlane", "Spiderlane Solitaire"},
    {"SpiderlaneShort", "Spiderlane"},
    {"SpiderlaneDesc", "Ten columns, one to four suits: build each suit down from King to Ace and clear the table."},
    {"SpiderlaneShortDesc", "Spider patience, one to four suits"},
    {"FreecellCove", "Freecell Cove Solitaire"},
    {"FreecellCoveShort", "Freecell Cove"},
    {"FreecellCoveDesc", "Every card face up and four free cells: almost every deal can be won with a plan."},
    {"FreecellCoveShortDesc", "Plan every move"},
    {"Cardmere", "Cardmere Classic"},
    {"CardmereShort", "Cardmere"},
    {"CardmereDesc", "Klondike patience with draw one or three, Vegas scoring and winnable deals."},
    {"CardmereShortDesc", "Klondike patience"},
};

std::string MoreGameLocalAdsList::LocalText(const std::string& key) {
    const auto it = MoreGameLocalName.find(key);
    return it == MoreGameLocalName.end() ? key : it->second;
}
