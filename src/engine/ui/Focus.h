#pragma once
// Keyboard focus: one control at a time has it, a frame is drawn round it, and keys move
// it or press it.
//
//   | key                        | with nothing focused      | with a control focused          |
//   |----------------------------|---------------------------|---------------------------------|
//   | Tab / Shift+Tab            | the first / last control  | the next / previous, in reading |
//   |                            |                           | order (rows top to bottom, each |
//   |                            |                           | left to right), wrapping        |
//   | Left, Right, Up, Down      | the first control         | the nearest control that way    |
//   |                            |                           | (within about 63 degrees); with |
//   |                            |                           | none, Up/Down turn the wheel    |
//   |                            |                           | over the focus by one line      |
//   | Enter, Space (not repeats) | nothing                   | pressed, as a click would       |
//   | Escape                     | the back key: not ours    |                                 |
//
// The first key after pointer use only shows the frame where the focus is. A pointer
// press hides the frame until the next key.
//
// What can have the focus: active, interactable buttons and enabled Focusable
// components whose centre a tap would reach, on screen. So a dialog's mask takes the
// page's controls out of reach, and the focus goes to the dialog; when the dialog closes
// the control that was covered gets it back. Nothing here knows what a dialog is.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {

class Node;

// A node the keyboard can reach besides buttons (which are reachable by themselves), or a
// button that wants more than a click. A pile of cards, say: hitArea the page (its cards
// take the taps, not the pile), bounds the pile with its run, onActivate picking up or
// dropping, onKey Up/Down for the depth in the run; the page moves the focus itself
// with Focus::Set while cards are held.
class Focusable : public Component {
public:
    // Enter or Space on it. Empty: a Button on the node is clicked.
    std::function<void()> onActivate;
    // Keys while it has the focus, before the focus moves: true when handled.
    std::function<bool(const KeyPress&)> onKey;
    // The area the frame goes round and moves measure from, in world design units;
    // empty or false: the node's rectangle.
    std::function<bool(Vec2& min, Vec2& max)> bounds;
    // A tap at the centre that lands anywhere below this node counts as reaching it
    // (a pile under its own cards); null: the node itself.
    Node* hitArea = nullptr;
};

class Focus {
public:
    // Key listener, frame check and frame drawing (idempotent; RegisterUiComponents calls it).
    static void Install();

    static Node* Current();
    // Gives the focus to a node (null clears it) and shows the frame.
    static void Set(Node* node);
    // Whether the frame is shown: keys were used since the last pointer press.
    static bool Visible();
    // The controls that can have the focus now, in reading order.
    static std::vector<Node*> Candidates();
    // Whether the node can have the focus now.
    static bool Reachable(const Node* node);
    // The area the frame goes round, in world design units.
    static bool Bounds(const Node* node, Vec2& min, Vec2& max);

    // What the keys do (tests and other key handlers may call them).
    static void Next(bool backwards);
    static void Move(Vec2 direction);
    // Presses the focused control; false when there is none.
    static bool Activate();
    // Handles one key as the table above says; true when it was used.
    static bool HandleKey(const KeyPress& key);

    // The frame, in design units beyond the control's edge: a light band over a dark one.
    static float FrameWidth();
    static constexpr Color kFrameColor{0.25f, 0.72f, 1.0f, 1.0f};  // apart from the game's gold "chosen" marks
    static constexpr Color kFrameShadow{0.04f, 0.05f, 0.08f, 0.85f};

    // Drops the focus, the remembered controls and the frame (tests; Engine::Reset).
    static void Reset();
    // Runs the per-frame check now: a focused control out of reach gives up the focus.
    static void Check();
};

} // namespace engine
