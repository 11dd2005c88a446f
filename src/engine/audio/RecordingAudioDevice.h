#pragma once
// The headless device: plays nothing and remembers every start, so tests can ask
// whether "putcard" was played, how, and in which frame. A voice started once stays
// sounding until it is stopped (clip lengths are not decoded here).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

struct PlayedSound {
    std::string clip;      // the clip's name
    bool oneShot = false;  // PlayOneShot, otherwise a source's Play
    bool loop = false;
    int frame = 0;         // Time::frameCount when it started
    float volume = 1;
};

class RecordingAudioDevice final : public AudioDevice {
public:
    const char* Name() const override { return "recording"; }
    void PlayOneShot(const AudioClip& clip, float volume) override;
    int StartVoice(const AudioClip& clip, bool loop, float volume) override;
    void PauseVoice(int voice) override;
    void ResumeVoice(int voice) override;
    void StopVoice(int voice) override;
    void SetVoiceVolume(int voice, float volume) override;
    bool VoiceAlive(int voice) const override { return voices_.count(voice) > 0; }
    void PauseOutput(bool paused) override { outputPaused_ = paused; }
    void Reset() override;

    // Every start, oldest first.
    const std::vector<PlayedSound>& Played() const { return played_; }
    int Count(std::string_view clip) const;
    bool WasPlayed(std::string_view clip) const { return Count(clip) > 0; }
    // Clips of the voices sounding now (started, not paused, not stopped), in start order.
    std::vector<std::string> Sounding() const;
    bool OutputPaused() const { return outputPaused_; }
    void Clear() { played_.clear(); }

private:
    struct Voice { std::string clip; bool loop; bool paused; };
    std::vector<PlayedSound> played_;
    std::map<int, Voice> voices_;
    int next_ = 1;
    bool outputPaused_ = false;
};

} // namespace engine
