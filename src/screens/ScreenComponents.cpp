/*
 * Ties the names that templates use to component classes, and sees that the shell's shared
 * pointers are cleared on an engine reset.
 */
#include "screens/ScreenComponents.h"

#include "engine/core/Template.h"
#include "screens/AlertPanel.h"
#include "screens/BackKeyManager.h"
#include "screens/GameRoot.h"
#include "screens/LoadPanel.h"
#include "screens/PanelOpenEffect.h"
#include "screens/SceneLoadButton.h"
#include "screens/ScreenState.h"

void RegisterScreenComponents() {
    screens::InstallResetHook();
    // The string is what a template has to write; renaming one here cuts off the templates that
    // use it.
    engine::ComponentRegistry::Register<GameRoot>("GameRoot");
    engine::ComponentRegistry::Register<BackKeyManager>("BackKeyManager");
    engine::ComponentRegistry::Register<AlertPanel>("AlertPanel");
    engine::ComponentRegistry::Register<LoadPanel>("LoadPanel");
    engine::ComponentRegistry::Register<PanelOpenEffect>("PanelOpenEffect");
    engine::ComponentRegistry::Register<SceneLoadButton>("SceneLoadButton");
}
