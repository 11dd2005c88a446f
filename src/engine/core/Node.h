#pragma once
// A node of the scene graph: name, parent, ordered children, active flag, layer and
// tag, a local transform, optional rect data for UI layout, and components.
//
// Coordinates are design units (the 800 x 480 canvas, origin at the screen centre,
// y up). A node with rect data positions itself by its anchored position inside
// the parent's rectangle; setting its local position converts to that.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Component;
class Engine;

struct RectData {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{0, 0};
};

class Node {
public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // --- hierarchy -------------------------------------------------------------
    // Null for a top-level node of the scene.
    Node* Parent() const;
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Node* GetChild(int index) const;
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    // Creates a child at the local origin (rect data when the parent has it).
    Node* CreateChild(std::string childName);
    // Moves the node under parent (null: top level). With worldPositionStays the node
    // keeps its place, rotation and scale on screen.
    void SetParent(Node* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // "a/b/c" below this node, each name a direct child.
    Node* Find(std::string_view path) const;
    // The first descendant with that name, depth first in tree order.
    Node* FindDeep(std::string_view childName) const;
    bool IsChildOf(const Node* ancestor) const;
    std::string Path() const;

    // --- activity ----------------------------------------------------------------
    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // --- transform -----------------------------------------------------------------
    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 p);
    Vec3 LocalEulerAngles() const { return euler_; }
    void SetLocalEulerAngles(Vec3 e) { euler_ = e; }
    Vec3 LocalScale() const { return scale_; }
    void SetLocalScale(Vec3 s) { scale_ = s; }
    // Position on the canvas in design units (z is the local z summed up the chain).
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    Vec2 WorldToLocal(Vec2 p) const { return WorldMatrix().Inverse().Apply(p); }

    // --- rect data ------------------------------------------------------------------
    bool HasRect() const { return hasRect_; }
    void EnableRect();
    const RectData& Rect() const { return rect_; }
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 pivot);
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    Vec2 SizeDelta() const { return rect_.sizeDelta; }
    void SetSizeDelta(Vec2 s) { rect_.sizeDelta = s; }
    // Width and height of the node's rectangle (sizeDelta for nodes without a rect parent).
    Vec2 RectSize() const;
    // The rectangle in the node's own local space: lower-left corner and size.
    Vec2 RectMin() const;

    // --- components -----------------------------------------------------------------
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    void Attach(std::unique_ptr<Component> c);

    // --- life -------------------------------------------------------------------------
    // Marks the node (and its subtree) for destruction at the end of the frame.
    static void Destroy(Node* node);
    bool IsDestroying() const { return destroying_; }
    // Keeps the node (a top-level node) alive across scene loads.
    void DontDestroyOnLoad() { persistent_ = true; }
    bool IsPersistent() const { return persistent_; }

private:
    friend class Engine;
    friend class Component;
    Vec2 AnchorReference() const;
    void ActivationChanged(bool nowActive);
    void MarkDestroying();
    std::unique_ptr<Node> Detach();
    void InsertChild(std::unique_ptr<Node> child, int index);

    Node* parent_ = nullptr;
    bool isSceneRoot_ = false;
    bool active_ = true;
    bool destroying_ = false;
    bool persistent_ = false;
    bool hasRect_ = false;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPos_{};   // used when the node has no rect
    float localZ_ = 0;  // z for rect nodes
    Vec3 euler_{};
    Vec3 scale_{1, 1, 1};
    RectData rect_{};
};

} // namespace engine
