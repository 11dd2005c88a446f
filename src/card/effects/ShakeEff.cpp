/*
 * Alternates a timed pause with a wiggle. Update picks the pause in phase -1, lets countdown run
 * out and starts the wiggle in phase 0; the tweens then play by themselves.
 */
#include "card/effects/ShakeEff.h"

#include "card/effects/EffectSettings.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

void ShakeEff::Update() {
    if (countdown > 0) {
        countdown -= engine::Time::deltaTime;
        return;
    }
    if (phase == -1) {
        phase = 0;
        countdown = DelayMin == DelayMax ? 3.0f : engine::Random::Range(DelayMin, DelayMax);
        return;
    }
    engine::Node* n = node();
    n->SetLocalScale({ScaleIntial, ScaleIntial, ScaleIntial});
    if (IsRotate) {
        const engine::Vec3 e = n->LocalEulerAngles();
        engine::Tweens::RotateLocal(n, {e.x, e.y, -20}, 0.2f);
        // The delay counts from now: the first swing ends at 0.2 s, this one runs from 0.4 s to
        // 0.6 s.
        engine::Tweens::RotateLocal(n, {e.x, e.y, 0}, 0.2f).SetDelay(0.4f);
    }
    // The next frame picks the new pause, so that pause already runs while the swings play.
    phase = -1;
    countdown = 0;
}

void ShakeEff::Configure(const nlohmann::json& j) {
    EffectSettings::Read(j, "ShakeEff", "DelayMin", DelayMin);
    EffectSettings::Read(j, "ShakeEff", "DelayMax", DelayMax);
    EffectSettings::Read(j, "ShakeEff", "ScaleIntial", ScaleIntial);
    EffectSettings::Read(j, "ShakeEff", "ScaleTar", ScaleTar);
    EffectSettings::Read(j, "ShakeEff", "IsRotate", IsRotate);
}
