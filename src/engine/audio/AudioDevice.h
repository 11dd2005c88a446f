#pragma once
// Where sound goes. The window uses SDL_mixer (backend/sdl/SdlMixerDevice), headless
// runs record what was played (RecordingAudioDevice), and a device that cannot be
// opened is replaced by the silent one. Voices are owned by AudioSource; one-shots
// belong to nobody and may overlap freely.
#include <set>
#include <string>

namespace engine {

struct AudioClip;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Opens the output; false with a reason when there is none. Called once by Audio::SetDevice.
    virtual bool Open(std::string& /*error*/) { return true; }
    virtual const char* Name() const = 0;

    // Fire and forget; volume 0..1.
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
    // A controllable voice: returns its id (> 0), or 0 when it could not start.
    virtual int StartVoice(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void PauseVoice(int voice) = 0;
    virtual void ResumeVoice(int voice) = 0;
    virtual void StopVoice(int voice) = 0;
    virtual void SetVoiceVolume(int voice, float volume) = 0;
    // The voice still exists: sounding or paused, not stopped, not run out.
    virtual bool VoiceAlive(int voice) const = 0;

    // All output held while the application is in the background.
    virtual void PauseOutput(bool /*paused*/) {}
    // Stops everything and forgets what was played (between tests).
    virtual void Reset() = 0;
};

// Plays nothing, but voices live until stopped, so the game behaves as it does with sound.
class SilentAudioDevice final : public AudioDevice {
public:
    const char* Name() const override { return "silent"; }
    void PlayOneShot(const AudioClip&, float) override {}
    int StartVoice(const AudioClip&, bool, float) override;
    void PauseVoice(int) override {}
    void ResumeVoice(int) override {}
    void StopVoice(int voice) override;
    void SetVoiceVolume(int, float) override {}
    bool VoiceAlive(int voice) const override;
    void Reset() override { alive_.clear(); }

private:
    std::set<int> alive_;
    int next_ = 1;
};

} // namespace engine
