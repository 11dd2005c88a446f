/*
 * Registers each UI component type in ComponentRegistry under the string templates name it by, so
 * renaming a string here breaks templates that use it, and then calls Focus::Install.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/CoverScreen.h"

namespace engine {

void RegisterUiComponents() {
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Focusable>("Focusable");
    ComponentRegistry::Register<CoverScreen>("CoverScreen");
    Focus::Install();
}

} // namespace engine
