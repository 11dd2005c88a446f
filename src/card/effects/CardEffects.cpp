/*
 * Makes each effect class known to the template registry under a string key, so a template that
 * names that key can create the component.
 */
#include "card/effects/CardEffects.h"

#include "card/effects/ScaleEff.h"
#include "card/effects/ScaleSpecial.h"
#include "card/effects/ShakeEff.h"
#include "card/effects/UpDownEff.h"
#include "engine/core/Template.h"

void RegisterCardEffects() {
    engine::ComponentRegistry::Register<ScaleEff>("ScaleEff");
    engine::ComponentRegistry::Register<ShakeEff>("ShakeEff");
    engine::ComponentRegistry::Register<UpDownEff>("UpDownEff");
    engine::ComponentRegistry::Register<ScaleSpecial>("ScaleSpecial");
}
