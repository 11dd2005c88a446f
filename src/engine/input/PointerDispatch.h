#pragma once
// Turns the raw pointer events of one pointer into handler calls on scene nodes
// (press, drag, release, click). Input owns one and feeds it from the queue; the
// per-event contract is the table in PointerDispatch.cpp.
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvents.h"

namespace engine {

class Node;

class PointerDispatch {
public:
    // The topmost node under a design point: reverse draw order (later siblings and
    // children first) among active nodes, the first one with an enabled component whose
    // RaycastHit answers true. Null when nothing takes the point.
    static Node* Raycast(Vec2 designPoint);

    void Handle(PointerAction action, Vec2 pixels, int dragThresholdPixels);
    // The wheel turned with the pointer at `pixels`: the first scroll handler upwards
    // from the topmost node there gets it, pressed or not.
    void Scroll(Vec2 pixels, float lines);
    // A node is going away: it receives nothing further.
    void Forget(Node* node);
    // Ends a press silently.
    void Reset();

    bool Pressed() const { return pressed_; }
    bool Dragging() const { return pressed_ && data_.dragging; }

private:
    void Press(Vec2 pixels, Vec2 design);
    void Move(Vec2 pixels, Vec2 design, int threshold);
    void Release(Vec2 pixels, Vec2 design, bool cancelled);
    void Track(Vec2 pixels, Vec2 design);

    bool pressed_ = false;
    Vec2 pressPixels_{};
    Vec2 lastDesign_{};
    Node* pressNode_ = nullptr;  // got the down; gets the up
    Node* clickNode_ = nullptr;  // first click handler from the press hit upwards
    Node* dragNode_ = nullptr;   // first drag handler from the press hit upwards
    bool dragged_ = false;       // a drag began during this press (even if its target went away)
    PointerEventData data_{};
};

} // namespace engine
