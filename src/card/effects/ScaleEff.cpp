/*
 * Pulses a node by stepping its scale towards one bound and then the other. Only x is compared
 * with the bounds; y takes the same steps, so a difference between x and y stays. The scale is
 * read back from the node at each step, so the pulse carries on from a scale set elsewhere.
 */
#include "card/effects/ScaleEff.h"

#include "card/effects/EffectSettings.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"

void ScaleEff::Init(float maxScale, float minScale, float speed, bool enabled) {
    MaxScale = maxScale;
    MinScale = minScale;
    ScaleSpeed = speed;
    SetEnabled(enabled);
}

void ScaleEff::Update() {
    const float dt = engine::Time::deltaTime;
    if (delay > 0) {
        // The frame that brings delay to 0 or below still returns here, so the pulse begins one
        // frame later.
        delay -= dt;
        return;
    }
    engine::Node* n = node();
    engine::Vec3 s = n->LocalScale();
    if (direction == 1) {
        if (s.x < MaxScale) {
            s.x += ScaleSpeed * dt;
            s.y += ScaleSpeed * dt;
            s.z = 0;
            n->SetLocalScale(s);
        } else {
            direction = -1;
        }
    } else {
        if (s.x > MinScale) {
            s.x -= ScaleSpeed * dt;
            s.y -= ScaleSpeed * dt;
            n->SetLocalScale(s);
        } else {
            direction = 1;
        }
    }
}

void ScaleEff::Configure(const nlohmann::json& j) {
    EffectSettings::Read(j, "ScaleEff", "MaxScale", MaxScale);
    EffectSettings::Read(j, "ScaleEff", "MinScale", MinScale);
    EffectSettings::Read(j, "ScaleEff", "ScaleSpeed", ScaleSpeed);
    EffectSettings::Read(j, "ScaleEff", "delay", delay);
}
