#pragma once
// A player on a node. PlayOneShot fires a clip that may overlap any other sound;
// clip + loop + Play is the one controllable voice (music, the shuffle loop).
// The voice stops when the component is disabled, its node deactivated or destroyed.
// Nothing plays while the component is not active and enabled.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"

namespace engine {

struct AudioClip;

class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;  // what Play plays; not owned (resources keep clips)
    bool loop = false;
    float volume = 1;                 // 0..1, applies to one-shots and to the voice

    // volumeScale multiplies volume for this shot only. A null clip is ignored.
    void PlayOneShot(const AudioClip* shot, float volumeScale = 1);
    void PlayOneShot(const AudioClip& shot, float volumeScale = 1) { PlayOneShot(&shot, volumeScale); }
    // Starts clip from the beginning (a voice already playing is restarted).
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // The voice sounds now: started, not paused, not stopped, not run out.
    bool isPlaying() const;

    void LateUpdate() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }
    // Settings: "loop" (bool), "volume" (0..1).
    void Configure(const nlohmann::json& settings) override;

private:
    bool VoiceValid() const;
    int voice_ = 0;
    int generation_ = 0;
    bool paused_ = false;
    float appliedVolume_ = 1;
};

} // namespace engine
