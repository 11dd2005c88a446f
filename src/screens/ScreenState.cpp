/*
 * Adds one engine hook that nulls the shell's static pointers and empties the dialog list; it
 * destroys no objects itself.
 */
#include "screens/ScreenState.h"

#include "engine/core/Engine.h"
#include "screens/AlertPanel.h"
#include "screens/BackKeyManager.h"
#include "screens/GameRoot.h"
#include "screens/LoadPanel.h"
#include "screens/PageBase.h"
#include "screens/Pop.h"

namespace screens {

void InstallResetHook() {
    // The hook does not set this back, so later calls add no second hook.
    static bool installed = false;
    if (installed) return;
    installed = true;
    engine::Engine::Get().AddResetHook([] {
        BackKeyManager::Init = nullptr;
        PageBase::CurPage = nullptr;
        Pop::PopList.clear();
        AlertPanel::Instance = nullptr;
        LoadPanel::Instance = nullptr;
        GameRoot::Instance = nullptr;
    });
}

} // namespace screens
