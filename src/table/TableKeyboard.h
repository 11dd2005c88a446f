#pragma once
// Playing the table by keyboard. The piles take the focus (the engine's Focusable on
// each pile's node), a frame goes round the focused pile or the part of a column that
// would be taken, and the keys do what a press, a tap on a target and the toolbar do:
//
//   | key                 | nothing held                        | cards held                   |
//   |---------------------|-------------------------------------|------------------------------|
//   | Left / Right        | along the row (stock, waste, the    | previous / next place they   |
//   |                     | foundations; or the seven columns)  | may go (their own pile too)  |
//   | Up / Down           | on a column: one card more / fewer  | previous / next place        |
//   |                     | of its face-up run, then to the top |                              |
//   |                     | row / the buttons below; else rows  |                              |
//   | Tab / Shift+Tab     | piles, then the table's buttons     | next / previous place        |
//   | Enter / Space       | pick up (as a press), on the stock  | drop there (as a tap on the  |
//   |                     | draw or recycle                     | pile); on their own pile, put|
//   |                     |                                     | them back                    |
//   | Escape              | the back key (pause)                | put them back                |
//   | H, A, Ctrl+N, F1, ? | hint, auto-complete when offered, new game (its confirmation), keys |
//
// Everything goes through the page's own entry points (the card's press, the taps on
// piles and slots, the buttons' clicks), so keyboard moves keep the rules, scores,
// journal and animations of pointer moves.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {
class Focusable;
class Node;
}
class GamePage;
class PokerCard;

class TableKeyboard : public engine::Component {
public:
    // Pile codes in the order Tab walks them: stock, waste, foundations, columns.
    static constexpr std::array<int, 13> kOrder{-2, -1, 7, 8, 9, 10, 0, 1, 2, 3, 4, 5, 6};

    // Made by the page at its start, on its own node.
    static TableKeyboard& AddTo(GamePage& page);

    // The back key with cards held by the keyboard: they go back; true when it was used so.
    bool OnBackKey();

    // --- what the tests and the headless state look at ---------------------------------------
    bool Holding() const { return holding_; }
    // The pile code whose node has the focus, or -99.
    int FocusedPile() const;
    // Cards a column's frame takes from its top (its face-up run unless narrowed).
    int Take(int column) const;
    // Where the held cards may go (their own pile included), in Tab order.
    const std::vector<int>& Stops() const { return stops_; }
    engine::Node* PileNode(int code) const;
    // Gives the focus to a pile (a column with its whole run).
    void FocusPile(int code);

    void Update() override;
    void OnDestroy() override;

private:
    void Attach(GamePage& page);
    bool OnKey(int code, const engine::KeyPress& k);
    void OnShortcut(const engine::KeyPress& k);
    void Activate(int code);
    void PickUp(int code);
    void Drop(int code);
    void PutBack();
    void StartHolding(int source, size_t firstChosen);
    void StopHolding();
    // The place the hint on show points at among the stops, or -99.
    int HintTarget() const;
    void StepStops(bool backwards);
    void Tab(engine::Node* from, bool backwards);
    void MoveInRows(int code, engine::KeyCode key);
    int RunLength(int column) const;
    bool Bounds(int code, engine::Vec2& min, engine::Vec2& max) const;
    bool CardBox(const PokerCard& card, engine::Vec2& min, engine::Vec2& max) const;
    bool SlotBoxAt(engine::Vec3 local, engine::Vec2& min, engine::Vec2& max) const;
    bool TableOnTop() const;
    bool CanPlay() const;
    void HideFromFocus(engine::Node* n);
    int CodeOf(const engine::Node* n) const;

    GamePage* page_ = nullptr;
    std::array<engine::Node*, 13> nodes_{};  // by kOrder
    std::array<int, 7> take_{};              // 0: the whole run
    bool holding_ = false;
    int source_ = -99;
    std::vector<int> stops_;
    int listener_ = -1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
