#pragma once
// The audio service: one current device for the process. Until a backend sets one,
// and whenever the chosen one cannot be opened, sound goes to the silent device.
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

class RecordingAudioDevice;

class Audio {
public:
    // Opens and installs the device. Null means silence by choice (no log line); a device
    // that fails to open logs one warning and is replaced by the silent device.
    static void SetDevice(std::unique_ptr<AudioDevice> device);
    // The current device; never null.
    static AudioDevice& Device();
    // The current device when it is the recording one (headless runs), else null.
    static RecordingAudioDevice* Recording();
    // Bumped by every SetDevice: voices of an older device are gone.
    static int Generation();

    // Holds all output (application in the background) or lets it go again.
    static void SetPaused(bool paused);
    // Closes the device (before the platform layer shuts down); silence afterwards.
    static void Shutdown();
    // Makes "AudioSource" available to templates.
    static void RegisterComponents();
};

} // namespace engine
