#pragma once
// Registers the component types of the home scene and its dialogs with the template
// registry: "HomePage", "ModeSelectPop", "SettingPop", "StatisticsPop". Idempotent.
void RegisterHomeComponents();
