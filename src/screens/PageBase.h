#pragma once
// Base of the two full-screen pages (home page, game page). CurPage is the page shown
// last; showing one page hides the one before it.
//
//   | call        | what it does                                                     |
//   |-------------|------------------------------------------------------------------|
//   | Show(true)  | hides CurPage through its own Show(false) when it is another,     |
//   |             | live and active page; CurPage = this; node to the local origin    |
//   |             | and activated                                                     |
//   | Show(false) | stops every running tween (without completing), deactivates node |
#include <string>

#include "engine/core/Component.h"

namespace engine { class Node; }

class PageBase : public engine::Component {
public:
    static inline PageBase* CurPage = nullptr;

    // The root node of the page's layout. Template setting "UIParent": a path below the
    // page's node; without it, the page's node itself.
    engine::Node* UIParent = nullptr;

    virtual void Initialize() {}
    virtual void Show(bool isShow);
    // The page's per-frame step; the engine's Update calls it.
    virtual void PageUpdate() {}

    bool IsActive() const;

    void Update() override { PageUpdate(); }
    void OnDestroy() override;
    void Configure(const nlohmann::json& settings) override;
    void Awake() override;

private:
    std::string uiParentPath_;
};
