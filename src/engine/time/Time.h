#pragma once
// The two clocks, advanced once per frame by the engine.
//   deltaTime / time            game time: scaled by timeScale
//   unscaledDeltaTime / unscaledTime, realtimeSinceStartup   real time: ignore timeScale
namespace engine {

struct Time {
    static inline float deltaTime = 0;           // seconds of game time in this frame
    static inline float unscaledDeltaTime = 0;   // seconds of real time in this frame
    static inline float timeScale = 1;           // 0 pauses game time; real time goes on
    static inline double time = 0;               // game seconds since start-up
    static inline double unscaledTime = 0;       // real seconds since start-up (frame-stepped)
    static inline double realtimeSinceStartup = 0;
    static inline int frameCount = 0;
    static inline int targetFrameRate = 60;

    // Advances both clocks by one frame of dt real seconds.
    static void Advance(float dt) {
        if (dt < 0) dt = 0;
        unscaledDeltaTime = dt;
        deltaTime = dt * timeScale;
        time += deltaTime;
        unscaledTime += dt;
        realtimeSinceStartup += dt;
        ++frameCount;
    }
    static void Reset() {
        deltaTime = unscaledDeltaTime = 0;
        timeScale = 1;
        time = unscaledTime = realtimeSinceStartup = 0;
        frameCount = 0;
        targetFrameRate = 60;
    }
};

} // namespace engine
