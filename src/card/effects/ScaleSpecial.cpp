/*
 * Shows the node enlarged for one frame by stepping counter from 0 to 2, then leaves the scale
 * alone until counter is reset.
 */
#include "card/effects/ScaleSpecial.h"

#include "card/effects/EffectSettings.h"
#include "engine/core/Node.h"

void ScaleSpecial::Update() {
    if (counter == 0) {
        node()->SetLocalScale(localScale * 1.01f);
        counter = 1;
    } else if (counter == 1) {
        node()->SetLocalScale(localScale);
        counter = 2;
    }
}

void ScaleSpecial::Configure(const nlohmann::json& j) {
    EffectSettings::Read(j, "ScaleSpecial", "localScale", localScale);
}
