/*
 * Ties the names used in templates to the view types; changing a string here breaks the templates
 * that carry it.
 */
#include "promo/PromoViewComponents.h"

#include "engine/core/Template.h"
#include "promo/MoreGameElement.h"
#include "promo/MoreGamePanel.h"
#include "promo/QuitPanel.h"

void RegisterPromoViewComponents() {
    engine::ComponentRegistry::Register<MoreGamePanel>("MoreGamePanel");
    engine::ComponentRegistry::Register<MoreGameElement>("MoreGameElement");
    engine::ComponentRegistry::Register<QuitPanel>("QuitPanel");
}
