/*
 * Ties each ad component type to the name under which the component registry offers it; changing a
 * string here cuts off the templates and scenes that use the old name.
 */
#include "ads/AdComponents.h"

#include "ads/ADController.h"
#include "ads/AdmobNativeAdManager.h"
#include "ads/AdmobNativeItem.h"
#include "ads/VungleAdHelper.h"
#include "engine/core/Template.h"

void RegisterAdComponents() {
    engine::ComponentRegistry::Register<ADController>("ADController");
    engine::ComponentRegistry::Register<VungleAdHelper>("VungleAdHelper");
    engine::ComponentRegistry::Register<AdmobNativeAdManager>("AdmobNativeAdManager");
    engine::ComponentRegistry::Register<AdmobNativeItem>("AdmobNativeItem");
}
