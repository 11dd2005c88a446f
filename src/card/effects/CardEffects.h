#pragma once
// Registers the effect components with the template registry under their class
// names: "ScaleEff", "ShakeEff", "UpDownEff", "ScaleSpecial".
void RegisterCardEffects();
