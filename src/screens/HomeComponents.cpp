/*
 * Gives the component registry the C++ class behind each of four names, so that template data can
 * ask for these components by string.
 */
#include "screens/HomeComponents.h"

#include "engine/core/Template.h"
#include "screens/HomePage.h"
#include "screens/ModeSelectPop.h"
#include "screens/SettingPop.h"
#include "screens/StatisticsPop.h"

void RegisterHomeComponents() {
    engine::ComponentRegistry::Register<HomePage>("HomePage");
    engine::ComponentRegistry::Register<ModeSelectPop>("ModeSelectPop");
    engine::ComponentRegistry::Register<SettingPop>("SettingPop");
    engine::ComponentRegistry::Register<StatisticsPop>("StatisticsPop");
}
