/*
 * Keeps one full-screen page showing at a time through the shared CurPage pointer. Configure must
 * run before Awake, which turns the stored path into UIParent.
 */
#include "screens/PageBase.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "screens/ScreenState.h"

void PageBase::Configure(const nlohmann::json& settings) {
    if (auto it = settings.find("UIParent"); it != settings.end() && it->is_string()) uiParentPath_ = it->get<std::string>();
}

void PageBase::Awake() {
    screens::InstallResetHook();
    if (!UIParent) {
        UIParent = uiParentPath_.empty() ? node() : node()->Find(uiParentPath_);
        if (!UIParent) {
            engine::Log::Error("page " + node()->name + ": no layout root " + uiParentPath_);
            UIParent = node();
        }
    }
}

void PageBase::Show(bool isShow) {
    if (isShow) {
        // The old page is hidden through its virtual Show, so an override gets its say; a page
        // already being destroyed is skipped.
        if (CurPage && CurPage != this && CurPage->node() && !CurPage->node()->IsDestroying() && CurPage->IsActive())
            CurPage->Show(false);
        CurPage = this;
        node()->SetLocalPosition({0, 0, 0});
        node()->SetActive(true);
    } else {
        // A page going away takes every running animation with it, unfinished.
        engine::Tweens::KillAll(false);
        node()->SetActive(false);
    }
}

bool PageBase::IsActive() const { return node() && node()->ActiveSelf(); }

void PageBase::OnDestroy() {
    // Only the current page clears the pointer, so destroying an older page does not lose the
    // newer one.
    if (CurPage == this) CurPage = nullptr;
}
