#pragma once
// The window's audio device on SDL_mixer. The first kVoiceChannels mixer channels are
// reserved for sources' voices (a voice owns its channel until it stops), the rest
// take one-shots and grow when all are busy. Clips are decoded once and kept.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerDevice final : public AudioDevice {
public:
    static constexpr int kVoiceChannels = 8;
    static constexpr int kShotChannels = 24;
    static constexpr int kMaxChannels = 64;

    SdlMixerDevice() = default;
    ~SdlMixerDevice() override;
    SdlMixerDevice(const SdlMixerDevice&) = delete;
    SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

    bool Open(std::string& error) override;
    const char* Name() const override { return "SDL_mixer"; }
    void PlayOneShot(const AudioClip& clip, float volume) override;
    int StartVoice(const AudioClip& clip, bool loop, float volume) override;
    void PauseVoice(int voice) override;
    void ResumeVoice(int voice) override;
    void StopVoice(int voice) override;
    void SetVoiceVolume(int voice, float volume) override;
    bool VoiceAlive(int voice) const override;
    void PauseOutput(bool paused) override;
    void Reset() override;
    // No channel is playing (a paused one counts as playing): the output may be stopped.
    bool Silent() const;

private:
    Mix_Chunk* Chunk(const AudioClip& clip);
    void Close();

    struct Voice { int channel; bool paused; };
    bool opened_ = false;
    bool ownsAudioSubsystem_ = false;
    bool outputPaused_ = false;
    int channels_ = 0;
    std::map<std::string, Mix_Chunk*> chunks_;  // null: the clip failed to decode (logged once)
    std::map<int, Voice> voices_;
    int nextVoice_ = 1;
};

} // namespace engine
