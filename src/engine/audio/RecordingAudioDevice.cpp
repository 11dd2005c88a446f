/*
 * Stands in for real sound by keeping two records: played_, a log of starts that stopping does not
 * shorten, and voices_, the voices that still exist. One-shots enter only the log, while
 * StartVoice enters both.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include "engine/resources/AudioClip.h"
#include "engine/time/Time.h"

namespace engine {

void RecordingAudioDevice::PlayOneShot(const AudioClip& clip, float volume) {
    played_.push_back({clip.name, true, false, Time::frameCount, volume});
}

int RecordingAudioDevice::StartVoice(const AudioClip& clip, bool loop, float volume) {
    played_.push_back({clip.name, false, loop, Time::frameCount, volume});
    const int id = next_++;
    voices_[id] = {clip.name, loop, false};
    return id;
}

void RecordingAudioDevice::PauseVoice(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = true;
}

void RecordingAudioDevice::ResumeVoice(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = false;
}

void RecordingAudioDevice::StopVoice(int voice) { voices_.erase(voice); }

// The log keeps the volume a voice started with; later changes are not recorded.
void RecordingAudioDevice::SetVoiceVolume(int, float) {}

// next_ is not rewound, so an id held from before the reset cannot name a new voice.
void RecordingAudioDevice::Reset() {
    played_.clear();
    voices_.clear();
    outputPaused_ = false;
}

int RecordingAudioDevice::Count(std::string_view clip) const {
    int n = 0;
    for (auto& p : played_) n += p.clip == clip;
    return n;
}

std::vector<std::string> RecordingAudioDevice::Sounding() const {
    std::vector<std::string> out;
    // The map is ordered by id and ids only rise, which yields start order.
    for (auto& [id, v] : voices_)
        if (!v.paused) out.push_back(v.clip);
    return out;
}

} // namespace engine
