#pragma once
// Clocks that ignore the game's time scale.
class RealTime {
public:
    // Seconds since start-up.
    static float time();
    // Duration of the last frame in seconds.
    static float deltaTime();
};
