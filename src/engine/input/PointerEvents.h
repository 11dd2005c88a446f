#pragma once
// Pointer event interfaces. A component implements the ones it cares about; the
// Input phase delivers them (see Input.cpp for who gets what and when).
#include "engine/core/Math.h"

namespace engine {

class Node;

struct PointerEventData {
    Vec2 position{};       // design units, canvas origin at the centre, y up
    Vec2 pressPosition{};  // design units, where the press went down
    Vec2 delta{};          // design units moved since the previous event
    Vec2 pixelPosition{};  // pixels, origin lower-left, y up
    bool dragging = false;
    Node* pointerPress = nullptr;  // node that received the down (null if none)
    Node* pointerDrag = nullptr;   // node that receives the drag (null if none)
    float scrollLines = 0;         // scroll events: wheel lines, positive away from the player
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};

// The mouse wheel over the node (or a child without a handler of its own).
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

} // namespace engine
