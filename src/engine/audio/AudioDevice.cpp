/*
 * Hands out rising voice ids and keeps the live ones in a set; stopping an unknown id does
 * nothing.
 */
#include "engine/audio/AudioDevice.h"

namespace engine {

int SilentAudioDevice::StartVoice(const AudioClip&, bool, float) {
    const int id = next_++;
    alive_.insert(id);
    return id;
}

void SilentAudioDevice::StopVoice(int voice) { alive_.erase(voice); }

bool SilentAudioDevice::VoiceAlive(int voice) const { return alive_.count(voice) > 0; }

} // namespace engine
