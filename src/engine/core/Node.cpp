/*
 * Implements the tree that the engine walks. Parents own their children through unique_ptr, while
 * parent_ is a raw back pointer set by InsertChild and cleared by Detach. Placement is stored
 * locally, as localPos_ or, for rect nodes, as an offset from a point derived from the parent's
 * rectangle; world values are computed on demand by walking up. Activation changes travel
 * downwards through ActivationChanged, which calls Awake, OnEnable and OnDisable as each
 * component's flags require. Destroy marks a subtree at once and leaves the freeing to the engine.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

Node::Node(std::string n) : name(std::move(n)) {}

Node::~Node() = default;

// Top-level nodes report no parent although parent_ points to the scene root, so transform and
// path walks stop below it.
Node* Node::Parent() const {
    return parent_ && !parent_->isSceneRoot_ ? parent_ : nullptr;
}

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[index].get();
}

Node* Node::CreateChild(std::string childName) {
    auto child = std::make_unique<Node>(std::move(childName));
    Node* raw = child.get();
    if (hasRect_ || isSceneRoot_) {
        // Done before insertion, while there is no parent and the anchor reference is zero, so the
        // child starts with a zero anchored position.
        if (hasRect_) raw->EnableRect();
    }
    raw->layer = layer;
    InsertChild(std::move(child), ChildCount());
    return raw;
}

void Node::InsertChild(std::unique_ptr<Node> child, int index) {
    child->parent_ = this;
    index = std::clamp(index, 0, ChildCount());
    children_.insert(children_.begin() + index, std::move(child));
}

// Hands ownership to the caller; dropping the result destroys the node and everything below it.
std::unique_ptr<Node> Node::Detach() {
    if (!parent_) return nullptr;
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    if (it == sib.end()) return nullptr;
    std::unique_ptr<Node> self = std::move(*it);
    sib.erase(it);
    parent_ = nullptr;
    return self;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    Node* target = parent ? parent : &Engine::Get().SceneRoot();
    if (target == parent_ || target == this || (target && target->IsChildOf(this))) {
        if (target == parent_) return;
        return;  // refusing to make a node its own ancestor
    }
    // Activity, matrix and position are read before Detach, because all three depend on the old
    // parent chain.
    const bool wasActive = ActiveInHierarchy();
    Affine world = WorldMatrix();
    Vec3 pos = Position();
    auto self = Detach();
    if (!self) return;
    target->InsertChild(std::move(self), target->ChildCount());
    if (worldPositionStays) {
        // Keep place, rotation and scale on screen (no shear in our transforms).
        Affine parentWorld = target->isSceneRoot_ ? Affine{} : target->WorldMatrix();
        Affine local = parentWorld.Inverse() * world;
        // The columns of a TRS matrix are its axes times their scales, so their lengths give the
        // scales back. World scale 2 under a parent of scale 4 gives 0.5.
        const float sx = std::sqrt(local.a * local.a + local.b * local.b);
        const float sy = std::sqrt(local.c * local.c + local.d * local.d);
        const float det = local.a * local.d - local.b * local.c;
        float angle = std::atan2(local.b, local.a) * 180.0f / 3.14159265358979f;
        const float cy = std::cos(euler_.y * 3.14159265358979f / 180.0f);
        const float cx = std::cos(euler_.x * 3.14159265358979f / 180.0f);
        Vec3 s = scale_;
        // LocalMatrix multiplies each scale by the cosine of a tilt, so it is divided out here:
        // length 1 at a y turn of 60 degrees gives 1 / 0.5 = 2. Near 90 degrees the cosine
        // vanishes and the old scale is kept.
        if (std::fabs(cy) > 1e-6f) s.x = sx / cy; else s.x = scale_.x;
        // A negative determinant means the shape is mirrored; the sign is given to y.
        if (std::fabs(cx) > 1e-6f) s.y = (det < 0 ? -sy : sy) / cx; else s.y = scale_.y;
        // Snap tiny float noise so unit scales stay exactly one.
        auto snap = [](float v) { return std::fabs(v - std::round(v)) < 1e-5f ? std::round(v) : v; };
        s.x = snap(s.x);
        s.y = snap(s.y);
        if (std::fabs(angle - std::round(angle)) < 1e-4f) angle = std::round(angle);
        scale_ = s;
        euler_.z = angle;
        // Goes through SetPosition so that z and a rect's anchored offset are worked out against
        // the new parent.
        SetPosition(pos);
    }
    const bool nowActive = ActiveInHierarchy();
    // Moving between an active and an inactive parent counts as switching the node on or off.
    if (wasActive != nowActive && active_) ActivationChanged(nowActive);
}

int Node::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    Node* p = parent_;
    auto self = Detach();
    // The index counts the list without this node: in A, B, C, moving A to 1 gives B, A, C.
    p->InsertChild(std::move(self), index);
}

// Relies on InsertChild clamping the index to the child count.
void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty() && cur) {
        const size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" works like "a/b", and an empty path returns this
        // node.
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name == part && !c->destroying_) { next = c.get(); break; }
        cur = next;
    }
    return const_cast<Node*>(cur);
}

// Searches each child and its whole subtree before the next sibling; the starting node itself is
// not tested.
Node* Node::FindDeep(std::string_view childName) const {
    for (auto& c : children_) {
        if (c->destroying_) continue;
        if (c->name == childName) return c.get();
        if (auto* f = c->FindDeep(childName)) return f;
    }
    return nullptr;
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

std::string Node::Path() const {
    std::string p = name;
    for (const Node* n = Parent(); n; n = n->Parent()) p = n->name + "/" + p;
    return p;
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

void Node::SetActive(bool active) {
    if (active_ == active) return;
    // Under an inactive ancestor only the flag changes; the callbacks follow when that ancestor is
    // switched on.
    const bool parentActive = !parent_ || parent_->ActiveInHierarchy();
    active_ = active;
    if (parentActive) ActivationChanged(active);
}

void Node::ActivationChanged(bool nowActive) {
    // Components may add or remove children in their callbacks: iterate over copies.
    std::vector<Component*> comps;
    for (auto& c : components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->destroyed_) continue;
        if (nowActive) {
            // Awake runs once, at the first activation, while OnEnable and OnDisable alternate
            // through enabledCalled_.
            if (!c->awoken_) { c->awoken_ = true; c->Awake(); }
            if (c->enabled_ && !c->enabledCalled_) { c->enabledCalled_ = true; c->OnEnable(); }
        } else {
            if (c->enabledCalled_) { c->enabledCalled_ = false; c->OnDisable(); }
            c->StopAllCoroutines();
        }
    }
    // Copied after the component callbacks, so children they added are included. A child switched
    // off itself shields everything below it.
    std::vector<Node*> kids;
    for (auto& ch : children_) kids.push_back(ch.get());
    for (Node* ch : kids)
        if (ch->active_) ch->ActivationChanged(nowActive);
}

// --- transform ---------------------------------------------------------------------

Vec2 Node::RectSize() const {
    if (!hasRect_) return rect_.sizeDelta;
    const Node* p = Parent();
    if (!p || !p->hasRect_) return rect_.sizeDelta;
    const Vec2 ps = p->RectSize();
    // sizeDelta is added to the span between the anchors. A parent 200 wide with anchors 0 and 1
    // and a delta of -20 gives 180; with equal anchors the delta is the size.
    return {ps.x * (rect_.anchorMax.x - rect_.anchorMin.x) + rect_.sizeDelta.x,
            ps.y * (rect_.anchorMax.y - rect_.anchorMin.y) + rect_.sizeDelta.y};
}

Vec2 Node::RectMin() const {
    const Vec2 s = RectSize();
    // The pivot is the local origin: width 100 with pivot 0.5 starts at -50.
    return {-rect_.pivot.x * s.x, -rect_.pivot.y * s.y};
}

Vec2 Node::AnchorReference() const {
    const Node* p = Parent();
    if (!p || !p->hasRect_) return {0, 0};
    const Vec2 ps = p->RectSize();
    const Vec2 pmin = p->RectMin();
    // The pivot picks a point between the anchors. For a parent 200 wide starting at -100, anchors
    // 0 and 0.5 with pivot 0.5 give 0.25, hence x = -50.
    const float ax = rect_.anchorMin.x + (rect_.anchorMax.x - rect_.anchorMin.x) * rect_.pivot.x;
    const float ay = rect_.anchorMin.y + (rect_.anchorMax.y - rect_.anchorMin.y) * rect_.pivot.y;
    return {pmin.x + ps.x * ax, pmin.y + ps.y * ay};
}

void Node::EnableRect() {
    if (hasRect_) return;
    const Vec3 p = localPos_;
    hasRect_ = true;
    localZ_ = p.z;
    rect_.anchoredPosition = p.xy() - AnchorReference();
}

void Node::SetAnchors(Vec2 min, Vec2 max) {
    // Read under the old anchors and written back under the new ones, so the local position stays
    // while the anchored offset changes.
    const Vec3 p = LocalPosition();
    rect_.anchorMin = min;
    rect_.anchorMax = max;
    SetLocalPosition(p);
}

// Keeps anchoredPosition, not the place on screen: with width 100, going from pivot 0 to 0.5 moves
// RectMin from 0 to -50.
void Node::SetPivot(Vec2 pivot) { rect_.pivot = pivot; }

Vec2 Node::AnchoredPosition() const {
    return hasRect_ ? rect_.anchoredPosition : localPos_.xy();
}

void Node::SetAnchoredPosition(Vec2 p) {
    if (hasRect_) rect_.anchoredPosition = p;
    else { localPos_.x = p.x; localPos_.y = p.y; }
}

Vec3 Node::LocalPosition() const {
    if (!hasRect_) return localPos_;
    const Vec2 ref = AnchorReference();
    return {ref.x + rect_.anchoredPosition.x, ref.y + rect_.anchoredPosition.y, localZ_};
}

void Node::SetLocalPosition(Vec3 p) {
    if (!hasRect_) { localPos_ = p; return; }
    rect_.anchoredPosition = p.xy() - AnchorReference();
    localZ_ = p.z;
}

Affine Node::LocalMatrix() const {
    const Vec3 p = LocalPosition();
    constexpr float deg = 3.14159265358979f / 180.0f;
    // Turns about x and y show as a narrowing of the other axis in 2D.
    const float sx = scale_.x * std::cos(euler_.y * deg);
    const float sy = scale_.y * std::cos(euler_.x * deg);
    return Affine::TRS(p.xy(), euler_.z, {sx, sy});
}

Affine Node::WorldMatrix() const {
    Affine m = LocalMatrix();
    // Each ancestor goes on the left, so the node's own transform is applied first.
    for (const Node* n = Parent(); n; n = n->Parent()) m = n->LocalMatrix() * m;
    return m;
}

Vec3 Node::Position() const {
    const Node* p = Parent();
    const Vec3 lp = LocalPosition();
    if (!p) return lp;
    const Vec2 w = p->WorldMatrix().Apply(lp.xy());
    // Depth is a plain sum along the chain; rotation and scale do not affect it.
    return {w.x, w.y, p->Position().z + lp.z};
}

void Node::SetPosition(Vec3 pos) {
    const Node* p = Parent();
    if (!p) { SetLocalPosition(pos); return; }
    const Vec2 l = p->WorldMatrix().Inverse().Apply(pos.xy());
    SetLocalPosition({l.x, l.y, pos.z - p->Position().z});
}

// --- components and life ---------------------------------------------------------------

void Node::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner must be set and the component stored before ComponentAttached, which reads node_
    // and may run Awake at once.
    raw->node_ = this;
    components_.push_back(std::move(c));
    Engine::Get().ComponentAttached(raw);
}

// Marks the whole subtree, so searches and later tree walks skip it at once although its memory is
// still alive.
void Node::MarkDestroying() {
    destroying_ = true;
    for (auto& ch : children_) ch->MarkDestroying();
}

void Node::Destroy(Node* node) {
    // Destroying a node again, or one below a marked node, does nothing, which keeps such nodes
    // from being queued twice.
    if (!node || node->destroying_ || node->isSceneRoot_) return;
    node->MarkDestroying();
    Engine::Get().QueueDestroy(node);
}

} // namespace engine
