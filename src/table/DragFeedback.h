#pragma once
// What the player sees of cards in the hand: the held run casts a soft shadow on the
// table, and while it is dragged over a pile that would take it, that pile glows. Two of
// these draw it, in design units from where the cards are this frame: one on a node
// just before the flight container (the shadow and the glow, under the held cards), and
// one on the middle area's last node (the glow's gold frame, which stays in sight when
// the held cards cover the pile).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class GamePage;

class DragFeedback : public engine::Component {
public:
    GamePage* page = nullptr;
    bool frameOnly = false;  // the one above the held cards

    struct Look {
        bool shadow = false;       // cards are held
        engine::Vec2 shadowMin{};  // the held cards' outline (before the shadow's offset)
        engine::Vec2 shadowMax{};
        int target = -99;          // the pile that would take the dragged cards, or -99
        engine::Vec2 glowMin{};    // its top card, or its empty slot
        engine::Vec2 glowMax{};
    };
    Look Now() const;

    // Where the shadow falls from the cards, and how far its edge fades.
    static constexpr engine::Vec2 ShadowOffset{3, -6};
    static constexpr float ShadowSpread = 10;

    void Render(engine::RenderContext& ctx) override;
};
