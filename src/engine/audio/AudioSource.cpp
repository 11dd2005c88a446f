/*
 * Drives one controllable voice on the current audio device and passes one-shots straight through.
 * Play stores the voice id together with the device generation, and the other voice calls reach
 * the device only while that pair is valid, so an id from a replaced device is never used on its
 * successor.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/AudioClip.h"

namespace engine {
namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}

bool AudioSource::VoiceValid() const { return voice_ != 0 && generation_ == Audio::Generation(); }

void AudioSource::PlayOneShot(const AudioClip* shot, float volumeScale) {
    if (!shot || !IsActiveAndEnabled()) return;
    // Clamped after multiplying: volume 0.8 with scale 2 plays at 1.
    Audio::Device().PlayOneShot(*shot, Clamp01(volume * volumeScale));
}

void AudioSource::Play() {
    // Stopping comes before the checks, so a Play that is refused still ends the old voice.
    Stop();
    if (!IsActiveAndEnabled()) return;
    if (!clip) {
        Log::Warning("AudioSource on " + (node() ? node()->name : std::string("?")) + ": Play without a clip");
        return;
    }
    appliedVolume_ = Clamp01(volume);
    // A device that cannot start the voice returns 0, which VoiceValid reads as no voice.
    voice_ = Audio::Device().StartVoice(*clip, loop, appliedVolume_);
    generation_ = Audio::Generation();
}

void AudioSource::Pause() {
    if (!VoiceValid() || paused_) return;
    Audio::Device().PauseVoice(voice_);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!VoiceValid() || !paused_) return;
    Audio::Device().ResumeVoice(voice_);
    paused_ = false;
}

void AudioSource::Stop() {
    if (VoiceValid()) Audio::Device().StopVoice(voice_);
    // The id is dropped even when its device is gone.
    voice_ = 0;
    paused_ = false;
}

bool AudioSource::isPlaying() const { return VoiceValid() && !paused_ && Audio::Device().VoiceAlive(voice_); }

void AudioSource::LateUpdate() {
    // Volume is a plain field; hand changes to a sounding voice once a frame.
    const float v = Clamp01(volume);
    // Comparing with the last applied value spares the device a call in frames without a change.
    if (v != appliedVolume_ && VoiceValid()) Audio::Device().SetVoiceVolume(voice_, v);
    appliedVolume_ = v;
}

void AudioSource::Configure(const nlohmann::json& settings) {
    if (!settings.is_object()) return;
    if (auto it = settings.find("loop"); it != settings.end() && it->is_boolean()) loop = it->get<bool>();
    if (auto it = settings.find("volume"); it != settings.end() && it->is_number()) volume = Clamp01(it->get<float>());
}

} // namespace engine
