#pragma once
// A deal as the game records it: the stock order before dealing, entry 0 at the
// bottom and entry 51 on top (dealt first). The list form is the entry texts
// ("N|Suit") joined by "_"; it is also the content of a winnable-deal file.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace solver {

struct Deal {
    std::array<uint8_t, 52> cards{};
};

struct DealParse {
    bool ok = false;
    Deal deal;
    std::string error; // one line saying what is wrong, when !ok
};

// Reads the list form. Refuses anything but exactly 52 distinct cards. Leading
// and trailing white space of the whole text is ignored; inside it nothing is.
DealParse ParseDeal(std::string_view text);
std::string FormatDeal(const Deal& deal);

// The table right after dealing: column c holds c + 1 cards, bottom first, only
// the top face up; the stock lists its cards in drawing order (stock top first).
struct DealtTable {
    std::array<std::array<uint8_t, 7>, 7> column{};
    std::array<uint8_t, 24> stockDrawOrder{};
};
DealtTable DealOut(const Deal& deal);

} // namespace solver
