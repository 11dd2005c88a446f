#pragma once
// How far apart the cards of a column lie. A face-down card shows 6 units of itself, a
// face-up card 22, as long as the column's last card stays whole above the bottom edge
// of the table. A column that would pass it draws its face-up cards closer, just enough
// for the last card to fit, but never closer than MinFaceUp, which still shows the rank
// in the corner of every covered card; only a column too long even for that draws its
// face-down cards closer too, down to MinFaceDown.
//
//   | column (face-down gaps d, face-up gaps u)  | face-up step     | face-down step     |
//   |--------------------------------------------|------------------|--------------------|
//   | the last card fits at 22 and 6             | 22               | 6                  |
//   | it fits with MinFaceUp <= s < 22 and 6     | s = (room-6d)/u  | 6                  |
//   | it fits with MinFaceUp and MinFaceDown <= t | MinFaceUp        | t = (room-17u)/d   |
//   | it does not fit even so                    | MinFaceUp        | MinFaceDown        |
//
// room is how far the last card's centre may lie below the bottom card's centre.
#include <algorithm>

struct ColumnFan {
    static constexpr float FaceUp = 22;
    static constexpr float FaceDown = 6;
    // The rank of a covered card ends 20 units below its top edge; at 17 its last units
    // lie under the next card, and every rank still reads as itself.
    static constexpr float MinFaceUp = 17;
    static constexpr float MinFaceDown = 3;
    // Half a card's height: a card's rect reaches this far below its centre.
    static constexpr float HalfCard = 55;
    // Kept clear between the last card and the edge.
    static constexpr float EdgeMargin = 2;

    float faceUp = FaceUp;
    float faceDown = FaceDown;

    static ColumnFan For(int downGaps, int upGaps, float room) {
        ColumnFan fan;
        const float d = static_cast<float>(downGaps > 0 ? downGaps : 0);
        const float u = static_cast<float>(upGaps > 0 ? upGaps : 0);
        // Also a room that is not a number leaves the column as it is.
        if (!(FaceUp * u + FaceDown * d > room)) return fan;
        if (u > 0) fan.faceUp = std::max(MinFaceUp, (room - FaceDown * d) / u);
        if (fan.faceUp > MinFaceUp || d == 0) return fan;
        fan.faceDown = std::clamp((room - MinFaceUp * u) / d, MinFaceDown, FaceDown);
        return fan;
    }
};
