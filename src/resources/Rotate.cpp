/*
 * Starts from the node's own angles and adds a deltaTime step each Update.
 */
#include "resources/Rotate.h"

#include "engine/core/Node.h"
#include "engine/time/Time.h"

void Rotate::Start() { angle = node()->LocalEulerAngles(); }

void Rotate::Update() {
    angle.y += 100.0f * engine::Time::deltaTime;
    node()->SetLocalEulerAngles(angle);
}
