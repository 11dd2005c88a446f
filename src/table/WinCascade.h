#pragma once
// The win celebration: during the wait before the win dialog the foundation cards leave
// the table one after another, kings first, going round the four piles, each thrown off
// to one side, falling, bouncing on the bottom edge of the screen and painting its trail
// as it goes, until it has left the screen. It runs on real time.
//
// A tap anywhere or a key (but the back key, and not a shortcut held with Ctrl, Alt or
// the system key) skips it: the table is put back and the page opens the win dialog at
// once. Once the dialog is up the cards fly on behind it and the trails stay painted
// until the dialog is gone; taking the win back (undo) ends it at once.
//
// The flying cards are pictures of the card nodes, drawn by this component; the card
// nodes themselves stay on their foundation (hidden while their picture is away), so the
// table and its model never change.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/input/PointerEvents.h"

namespace engine {
class Sprite;
}
class GamePage;
class PokerCard;

class WinCascade : public engine::Component, public engine::IPointerDownHandler {
public:
    static constexpr float FirstLaunch = 0.12f;   // real seconds: the last card lands first
    static constexpr float LaunchEvery = 0.024f;  // all 52 are off by 1.35 s
    static constexpr float Gravity = 1500;        // design units per second squared
    static constexpr float Bounce = 0.74f;        // of the speed kept at each bounce
    static constexpr float StampSpacing = 20;     // design units between trail pictures
    static constexpr int StampsPerCard = 48;      // bounds the painting (and its drawing)
    static constexpr float LongestStep = 1.0f / 30;

    // Starts over the page's foundations; `onSkip` runs when a tap or a key skips it.
    void Begin(GamePage& page, std::function<void()> onSkip);
    // The win dialog is up: taps and keys are the dialog's from now on.
    void DialogShown() { dialogShown_ = true; }
    // Puts the table back and forgets the painting.
    void End();

    bool Running() const { return running_; }
    bool Skippable() const { return running_ && !dialogShown_; }
    int Launched() const { return launched_; }
    int Flying() const;
    std::size_t Stamps() const { return stamps_.size(); }

    void Update() override;
    void Render(engine::RenderContext& ctx) override;
    bool RaycastHit(engine::Vec2 designPoint) const override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDestroy() override;

private:
    struct Face {
        std::shared_ptr<const engine::Sprite> sprite;
        engine::Affine world;  // as the card node showed it when it left
        engine::Vec2 min, size;
        engine::Color color;
    };
    struct Flyer {
        PokerCard* card = nullptr;
        std::vector<Face> faces;
        engine::Vec2 start;  // the card's centre when it left
        engine::Vec2 pos, vel;
        engine::Vec2 half;   // half extents as it flies
        engine::Vec2 lastStamp;
        float scale = 1;
        int stamps = 0;
        bool gone = false;
    };
    struct Stamp {
        int flyer;
        engine::Vec2 pos;
    };

    void Launch();
    void Advance(Flyer& f, float dt);
    void Draw(engine::RenderContext& ctx, const Flyer& f, engine::Vec2 pos) const;
    void Skip();

    GamePage* page_ = nullptr;
    std::function<void()> onSkip_;
    std::vector<Flyer> flyers_;
    std::vector<Stamp> stamps_;
    std::vector<PokerCard*> order_;  // the cards still to leave, next last
    engine::RandomGenerator random_;
    float clock_ = 0;
    int launched_ = 0;
    int beginFrame_ = 0;
    bool running_ = false;
    bool dialogShown_ = false;
};
