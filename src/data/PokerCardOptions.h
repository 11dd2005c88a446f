#pragma once
// One card of the saved table snapshot.
#include "engine/core/Math.h"
#include "table/values/Suit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class PokerCardOptions {
public:
    int32_t Id = 0;                  // place in its pile, 0 = bottom
    Suit CardSuit = Suit::Spade;
    int32_t CardNumber = 0;          // rank 1..13
    int32_t CardColumn = 0;          // pile code: -2 stock, -1 waste, 0..6 columns, 7..10 foundations
    engine::Vec3 CardPosition;       // local position when captured, design units
    bool Isback = false;             // face down

    static constexpr const char* XmlName = "PokerCardOptions";
    template <class Self, class V>
    static void Members(Self& s, V&& v) {
        v("Id", s.Id);
        v("CardSuit", s.CardSuit);
        v("CardNumber", s.CardNumber);
        v("CardColumn", s.CardColumn);
        v("CardPosition", s.CardPosition);
        v("Isback", s.Isback);
    }

    // "Id_suit_CardNumber_CardColumn_Isback_x_y_z" with the suit as its number, e.g.
    // "3_1_12_4_False_-77_31_0". Positions use '.' whatever the locale.
    std::string ToString() const;
    // The suit may also be a member name. Empty when a field cannot be read.
    static std::optional<PokerCardOptions> StringToPokerCard(std::string_view text);

    bool operator==(const PokerCardOptions&) const = default;
};
