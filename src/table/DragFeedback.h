#pragma once
// What the player sees of cards in the hand: the held run casts a soft shadow on the
// table, and while it is dragged over a pile that would take it, that pile glows. The
// component sits on a node of its own just before the flight container, so the held
// cards lie above both; it draws in design units, from where the cards are this frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class GamePage;

class DragFeedback : public engine::Component {
public:
    GamePage* page = nullptr;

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
    static constexpr engine::Vec2 ShadowOffset{4, -7};
    static constexpr float ShadowSpread = 9;

    void Render(engine::RenderContext& ctx) override;
};
