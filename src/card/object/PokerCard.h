#pragma once
// One card on the screen, made from the template "PokerCard":
//
//   PokerCard root        PokerCard, ScaleEff (pulse), ScaleSpecial (one-frame rescale)
//     Content             the face group
//       CardBg            Image card_bg, ButtonPress (press -> OnSeclected), PokerCardDrag
//       CardNumber        Image rank ("card_Black{n}" / "card_Red{n}")
//       CardSuit          Image suit ("card_spade", "card_spade{11..13}", ...)
//     CardBack            Image "bg_cardback_{CardBackNew}" (Setting), Button (click -> OnCardbackPressed)
//
// The page owns the cards in its pile lists and drives them through the operations
// below; every animation is a tween on real time (it ignores the time scale), linear
// unless said otherwise. What is drawn on top is the order of the card nodes in their
// containers; the stacking number currentDepth is bookkeeping for the rules.
//
// Turns. A turn narrows one side to zero width, swaps the sides, then widens the other:
//
//   | operation                    | [delay, delay+t]              | [delay+t, delay+2t]           |
//   |------------------------------|-------------------------------|-------------------------------|
//   | BackToOpen(t, d)             | back narrows; then face up    | face widens                   |
//   | BackToOpen(target, ...)      | moves, back narrows; face up  | face widens; depth, container |
//   | OpenToBack(target, ...)      | moves, face narrows; face down| back widens; callback,        |
//   |                              |                               | container                     |
//   | OpenToBack(t, d)             | face narrows                  | nothing shows; then face down |
//
// IsBack changes at the swap (the end of the first span), except for the in-place turn
// down, which changes it at the very end. IsTurning() is true from the start of a turn
// until its last step.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "table/values/Suit.h"

namespace engine {
class Button;
class Image;
class Node;
}
class ButtonPress;
class CardTable;
class PokerCardDrag;
class ScaleEff;
class ScaleSpecial;

class PokerCard : public engine::Component {
public:
    using CardAction = std::function<void(PokerCard*)>;

    // --- logical fields ------------------------------------------------------------------
    int32_t CardSuit = 0;       // a Suit value
    int32_t CardNumber = 0;     // 1 Ace .. 13 King
    std::string CardColor;      // "Black" (Spade, Club) or "Red" (Heart, Diamond)
    int32_t CardColumn = -2;    // pile code
    int32_t CardIndex = 0;      // place in its column (stock: place when the stock was built)
    bool IsInGamePool = false;  // dealt, drawn or restored into play
    bool DragOrNot = false;     // dragged since it was picked up
    bool isChecking = false;    // part of the hint on show
    bool isClickThisCard = false;

    // --- parts of the template ----------------------------------------------------------
    engine::Node* mTransform = nullptr;
    engine::Node* Content = nullptr;
    engine::Image* CardBgSprite = nullptr;
    ButtonPress* CardBgBoxCollider2D = nullptr;
    PokerCardDrag* DragAndDropController = nullptr;
    engine::Image* CardNumberSprite = nullptr;
    engine::Image* CardSuitSprite = nullptr;
    engine::Image* CardBackSprite = nullptr;
    engine::Button* CardBackBoxCollider2D = nullptr;
    ScaleEff* CardScaleEff = nullptr;
    ScaleSpecial* CardScaleSpecial = nullptr;

    // Connected by the page: back pressed (draw), face pressed (select), released.
    CardAction OnCardBackPressAction;
    CardAction OnCardSelectedAction;
    CardAction OnCardReleaseAction;

    // The table the card lies on; the current one when not set.
    CardTable* table = nullptr;

    static constexpr float SelectTime = 0.1f;   // selection scale tween
    static constexpr int SelectDepth = 350;     // added to the stacking number while selected
    static constexpr int KeepDepth = -1000;     // MoveTo: leave the stacking number as it is

    // --- set-up and state ----------------------------------------------------------------
    void Initialize(Suit suit, int number);
    void SetCardBack();
    void SetActiveFront(bool active);

    bool IsBack() const { return isBack; }
    void SetIsBack(bool value);
    bool IsSelecting() const { return isSelecting; }
    void SetIsSelecting(bool value);
    int CurrentDepth() const { return currentDepth; }
    void SetCurrentDepth(int depth) { currentDepth = depth; }
    engine::Vec3 CurentPosition() const { return curentPosition; }
    void SetCurentPosition(engine::Vec3 p);
    engine::Vec3 TargetPosition() const { return targetPosition; }
    void SetTargetPosition(engine::Vec3 p) { targetPosition = p; }

    // Face parts' scale; nothing while face down. Below 0.9 the rank image moves to the
    // smaller card's corner.
    void SetISSelectedScale(float scale);
    void SetCurrentAndTarget(engine::Vec3 position);
    // Re-parents the card keeping its place on screen; it becomes the container's last child.
    void SetParent(engine::Node* container);
    // Into its pile's container by CardColumn; for a column, index >= 0 also places it
    // at that child index. Other codes leave it where it is.
    void ResetParent(int index);
    void SetScaleEffect(bool on);
    void SetDoScale(bool on);
    bool DoScale() const { return doScale_; }
    // Turns this card (a copy) into a hint ghost under container that takes no touches.
    void CheckHint(engine::Vec3 position, engine::Node* container, engine::Vec3 scale);

    // Which inputs the card takes.
    void SetFaceButtonEnabled(bool on);      // press on the face (the ButtonPress component)
    bool FaceButtonEnabled() const;
    void SetDragEnabled(bool on);            // the drag component itself (receives events)
    bool DragEnabled() const;
    void SetDragIsEnable(bool on);           // the drag component's IsEnable (acts on events)
    bool DragIsEnable() const;
    void SetBackButtonEnabled(bool on);      // click on the back (draw)
    bool BackButtonEnabled() const;

    // --- animations ------------------------------------------------------------------------
    void MoveTo(engine::Vec3 target, int depth, float time, float delay, bool resetparent);
    // The deal of one card; returns its flight time, 0.03 s.
    float DealCard(engine::Vec3 target, float delay, bool opencard, int depth);
    void BackToOpen(float time, float delay);
    void BackToOpen(engine::Vec3 target, int depth, float time, float delay, std::function<void()> callback);
    void OpenToBack(engine::Vec3 target, int depth, float time, float delay, std::function<void()> callback);
    void OpenToBack(float time, float delay);
    bool IsTurning() const { return turns_ > 0; }
    bool IsMoving() const;

    // --- input -------------------------------------------------------------------------------
    void OnCardbackPressed();
    void OnSeclected();
    void OnReleased();
    void OnCardClick();

    // Sprite names of a card ("card_Red13", "card_heart13").
    static std::string RankSpriteName(Suit suit, int number);
    static std::string SuitSpriteName(Suit suit, int number);
    static std::string ColorOf(Suit suit);
    // "Spade1", "Diamond13".
    static std::string NodeName(Suit suit, int number);

    void Awake() override;

private:
    CardTable* Table() const;
    void BindParts();
    void Landed();
    void BeginTurn() { ++turns_; }
    void EndTurn() {
        if (turns_ > 0) --turns_;
    }
    void SetWidth(engine::Node* n, float width);

    bool isBack = true;
    bool isSelecting = false;
    int currentDepth = 0;
    engine::Vec3 curentPosition{};
    // The resting place: set when a flight starts, so the rules can lay the next card on
    // a card still in the air.
    engine::Vec3 targetPosition{};
    bool doScale_ = false;
    int turns_ = 0;
};
