#pragma once
// Base of the game page: a page (PageBase) whose per-frame step runs GameUpdate. Every
// game hook here is empty; GamePage fills the ones it needs.
#include "screens/PageBase.h"

namespace engine { class Node; }

class BaseGamePage : public PageBase {
public:
    // The page switch of PageBase.
    void Show(bool display) override;
    void PageUpdate() override { GameUpdate(); }

    virtual void IntialGame() {}
    virtual void OnPauseRelease(engine::Node* /*go*/) {}
    virtual void OnPressed() {}
    virtual void OnMoved() {}
    virtual void OnReleased() {}
    virtual void GameUpdate() {}
};
