/*
 * Keeps the process's one audio device and swaps it on request. The state is built on first use
 * with the silent device, and SetDevice bumps a generation number that AudioSource compares with
 * its own before touching a voice.
 */
#include "engine/audio/Audio.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"

namespace engine {
namespace {

struct State {
    std::unique_ptr<AudioDevice> device = std::make_unique<SilentAudioDevice>();
    int generation = 1;
    // The hook looks the device up when it runs, so it resets whichever one is current then.
    State() {
        // Between tests: stop every voice and forget what was played; keep the device.
        Engine::Get().AddResetHook([] { Audio::Device().Reset(); });
    }
};

State& S() {
    static State s;
    return s;
}

} // namespace

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    State& s = S();
    s.device.reset();  // the old device lets go of the output first
    // Voice ids can repeat between devices, as the silent and recording ones both start at 1; the
    // generation tells them apart.
    ++s.generation;
    std::string error;
    if (device && !device->Open(error)) {
        Log::Warning(std::string("audio: no sound, ") + device->Name() + " device failed: " +
                     (error.empty() ? "unknown error" : error));
        device.reset();
    }
    s.device = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
}

AudioDevice& Audio::Device() { return *S().device; }

RecordingAudioDevice* Audio::Recording() { return dynamic_cast<RecordingAudioDevice*>(S().device.get()); }

int Audio::Generation() { return S().generation; }

void Audio::SetPaused(bool paused) { S().device->PauseOutput(paused); }

void Audio::Shutdown() { SetDevice(nullptr); }

void Audio::RegisterComponents() { ComponentRegistry::Register<AudioSource>("AudioSource"); }

} // namespace engine
