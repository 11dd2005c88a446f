/*
 * Ties the component name used in templates to its type.
 */
#include "promo/PromoComponents.h"

#include "engine/core/Template.h"
#include "promo/MoreGameManager.h"

void RegisterPromoComponents() { engine::ComponentRegistry::Register<MoreGameManager>("MoreGameManager"); }
