/*
 * Ties the template names of the card and input parts to their classes. A card also looks for
 * ScaleEff and ScaleSpecial on its node; those come from RegisterCardEffects, so templates that
 * use both sets need both calls.
 */
#include "card/object/CardComponents.h"

#include "card/input/ButtonDouble.h"
#include "card/input/ButtonDrag.h"
#include "card/input/ButtonPress.h"
#include "card/input/ButtonRelease.h"
#include "card/input/DragCorrector.h"
#include "card/object/PokerCard.h"
#include "card/object/PokerCardDrag.h"
#include "engine/core/Template.h"

void RegisterCardComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<PokerCard>("PokerCard");
    ComponentRegistry::Register<PokerCardDrag>("PokerCardDrag");
    ComponentRegistry::Register<ButtonDrag>("ButtonDrag");
    ComponentRegistry::Register<ButtonPress>("ButtonPress");
    ComponentRegistry::Register<ButtonRelease>("ButtonRelease");
    ComponentRegistry::Register<ButtonDouble>("ButtonDouble");
    ComponentRegistry::Register<DragCorrector>("DragCorrector");
}
