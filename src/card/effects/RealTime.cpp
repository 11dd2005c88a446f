/*
 * Passes on the engine's unscaled clocks as float seconds.
 */
#include "card/effects/RealTime.h"

#include "engine/time/Time.h"

float RealTime::time() { return static_cast<float>(engine::Time::realtimeSinceStartup); }

float RealTime::deltaTime() { return engine::Time::unscaledDeltaTime; }
