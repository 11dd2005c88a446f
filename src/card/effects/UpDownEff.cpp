/*
 * Bobs a node by stepping its local y towards one bound around startPos.y and then the other. The
 * position is read back from the node each frame, so a move made elsewhere is kept and the bob
 * goes on from there.
 */
#include "card/effects/UpDownEff.h"

#include "card/effects/EffectSettings.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"

namespace {
// Update tells only 1 from the rest, so a 0 or 5 is turned into 1 here.
int CleanDirection(int d) { return d == -1 ? -1 : 1; }
} // namespace

void UpDownEff::Intial(engine::Vec2 start, float speed_, float range_, float shift_, int direction_) {
    startPos = start;
    speed = speed_;
    range = range_;
    shift = shift_;
    direction = CleanDirection(direction_);
}

void UpDownEff::Update() {
    engine::Node* n = node();
    engine::Vec3 p = n->LocalPosition();
    const float step = speed * engine::Time::deltaTime;
    if (direction == 1) {
        // With start y 0, range 100 and a step of 2, a y of 99 still passes and becomes 101; the
        // next frame only turns.
        if (p.y < startPos.y + range) {
            p.y += step;
            n->SetLocalPosition(p);
        } else {
            direction = -1;
        }
    } else {
        if (p.y > startPos.y - range) {
            p.y -= step;
            n->SetLocalPosition(p);
        } else {
            direction = 1;
        }
    }
}

void UpDownEff::Configure(const nlohmann::json& j) {
    EffectSettings::Read(j, "UpDownEff", "startPos", startPos);
    EffectSettings::Read(j, "UpDownEff", "speed", speed);
    EffectSettings::Read(j, "UpDownEff", "range", range);
    EffectSettings::Read(j, "UpDownEff", "shift", shift);
    EffectSettings::Read(j, "UpDownEff", "direction", direction);
    // Read accepts whichever whole number the template holds, so the value is narrowed afterwards.
    direction = CleanDirection(direction);
}
