#pragma once
// The tween system: small tweens bound to nodes, built by chained setters.
//
//   Tweens::MoveLocal(card, target, 0.3f).SetUpdate(true).OnComplete([=] { Land(); });
//   Tweens::ScaleX(face, 0, 0.15f).SetEase(Ease::Linear);
//   Tweens::RotateLocal(icon, {0, 0, -360}, 1).SetRelative().SetEase(Ease::Linear)
//       .SetLoops(-1, LoopType::Incremental).SetUpdate(true);           // spinner
//
//   | factory                     | drives                                         |
//   |-----------------------------|------------------------------------------------|
//   | MoveLocal(n, Vec3)          | Node local position (x, y, z)                  |
//   | MoveLocalX / Y / Z(n, f)    | one axis of the local position                 |
//   | MoveAnchored(n, Vec2)       | rect anchored position (local x, y off rects)  |
//   | MoveAnchoredX / Y(n, f)     | one axis of the anchored position              |
//   | Scale(n, Vec3) / Scale(n, f)| local scale, whole (f: uniform)                |
//   | ScaleX / ScaleY(n, f)       | one axis of the local scale (card turns)       |
//   | RotateLocal(n, Vec3)        | local Euler angles in degrees, per component   |
//   |                             | (no wrapping: -360 is a full turn clockwise)   |
//   | Float(owner, a, b, setter)  | any value through setter(v): colours, alphas   |
//
// Rules:
// - The start value is read when play begins (after the delay), so a delayed tween
//   chained behind another starts where that one ended. SetRelative() adds the target
//   to that start value.
// - A tween dies with its node: destroying the node (or an ancestor) kills it
//   silently, without OnComplete. Tweens of inactive nodes keep running.
// - Time comes from the frame loop: Time::deltaTime, or Time::unscaledDeltaTime with
//   SetUpdate(true). A frame longer than what is left finishes the tween exactly on
//   its end value and runs OnComplete once; leftover time goes into further loops.
// - Tweens advance once a frame in the engine's Late phase (installed on first use).
//   A tween made during an OnComplete starts counting from the next frame.
// - Several tweens on one property all write it, in creation order; the last wins.
// - Engine::Reset drops every tween without callbacks.
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace engine {

class Node;

class Tweens {
public:
    // Durations are seconds (negative counts as 0: the tween ends on its first frame).
    // A null node logs an error and returns an inert tween; so does a node being destroyed
    // (silently).
    static Tween& MoveLocal(Node* node, Vec3 target, float duration);
    static Tween& MoveLocalX(Node* node, float x, float duration);
    static Tween& MoveLocalY(Node* node, float y, float duration);
    static Tween& MoveLocalZ(Node* node, float z, float duration);
    static Tween& MoveAnchored(Node* node, Vec2 target, float duration);
    static Tween& MoveAnchoredX(Node* node, float x, float duration);
    static Tween& MoveAnchoredY(Node* node, float y, float duration);
    static Tween& Scale(Node* node, Vec3 target, float duration);
    static Tween& Scale(Node* node, float uniform, float duration);
    static Tween& ScaleX(Node* node, float x, float duration);
    static Tween& ScaleY(Node* node, float y, float duration);
    static Tween& RotateLocal(Node* node, Vec3 euler, float duration);
    // setter(v) with v from `from` to `to`. owner (may be null) binds the tween's life:
    // Kill(owner) reaches it and it dies with the owner.
    static Tween& Float(Node* owner, float from, float to, float duration, std::function<void(float)> setter);

    // The tweens whose target is exactly this node (not its children). complete = true
    // jumps each to its end and runs its OnComplete. Return how many were stopped.
    static int Kill(Node* node, bool complete = false);
    static int KillAll(bool complete = false);
    // Only the node's position tweens (MoveLocal*, MoveAnchored*), e.g. when a drag takes over.
    static int KillMoves(Node* node, bool complete = false);
    static int Complete(Node* node) { return Kill(node, true); }
    static bool IsTweening(const Node* node);

    // The live tween with that id, or null once it has ended or been killed.
    static Tween* Find(int id);
    static int ActiveCount();

    // One step of every tween. The engine's Late phase calls it with the frame's two
    // times; call it yourself only where no Engine::Step runs.
    static void Advance(float scaledDt, float unscaledDt);

private:
    friend class Tween;
    static int KillWhere(Node* node, bool complete, bool movesOnly);
    static Tween& Make(Node* node, Tween::Property property, Vec3 to, float duration, const char* what);
    static void Released(Node* target);
    static void DropNode(Node* node);
    static void ResetAll();
    static void Install();
    static void Sweep();
    static void Enter();
    static void Leave();
};

} // namespace engine
