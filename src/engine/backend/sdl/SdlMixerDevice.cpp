/*
 * Plays decoded clips through SDL_mixer, on two kinds of channel. A voice gets an id tied to one
 * reserved channel, found through voices_, so it can be paused, resumed, stopped or re-levelled
 * later; a one-shot goes to a free unreserved channel and is then forgotten. Both take their
 * samples from Chunk, which decodes a clip at first use and keeps the result until Close. Open has
 * to succeed before anything sounds. outputPaused_ holds the output as a whole, apart from each
 * voice's own paused flag.
 */
#include "engine/backend/sdl/SdlMixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/resources/AudioClip.h"

namespace engine {
namespace {
// Rounds to the mixer's 0 to 128 range: 0.3 gives 38.4 + 0.5, cut to 38; volumes outside 0 to 1
// are clamped first.
int MixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}

SdlMixerDevice::~SdlMixerDevice() { Close(); }

bool SdlMixerDevice::Open(std::string& error) {
    if (opened_) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        // Remembered so that Close shuts the subsystem down only if this device started it.
        ownsAudioSubsystem_ = true;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsAudioSubsystem_ = false;
        return false;
    }
    opened_ = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC | MIX_INIT_MP3);  // WAV needs none; the rest when available
    channels_ = Mix_AllocateChannels(kVoiceChannels + kShotChannels);
    // Keeps Mix_PlayChannel(-1, ...) from putting one-shots on the channels StartVoice hands out.
    Mix_ReserveChannels(kVoiceChannels);
    return true;
}

void SdlMixerDevice::Close() {
    if (!opened_) return;
    Mix_HaltChannel(-1);
    for (auto& [key, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    chunks_.clear();
    voices_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened_ = ownsAudioSubsystem_ = false;
}

Mix_Chunk* SdlMixerDevice::Chunk(const AudioClip& clip) {
    const std::string key = clip.path.empty() ? clip.name : clip.path;
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (clip.bytes && !clip.bytes->empty()) {
        // The stream reads the clip's bytes in place; the 1 passed to the loader closes it,
        // whether decoding succeeds or not.
        SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes->data(), static_cast<int>(clip.bytes->size()));
        chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) Log::Warning("audio: cannot decode clip " + clip.name + ": " + Mix_GetError());
    } else {
        Log::Warning("audio: clip " + clip.name + " has no data");
    }
    chunks_[key] = chunk;
    return chunk;
}

void SdlMixerDevice::PlayOneShot(const AudioClip& clip, float volume) {
    if (!opened_ || outputPaused_) return;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    int ch = Mix_PlayChannel(-1, chunk, 0);
    if (ch < 0 && channels_ < kMaxChannels) {
        // Every one-shot channel is busy: make room rather than drop the sound.
        channels_ = Mix_AllocateChannels(std::min(kMaxChannels, channels_ + 8));
        ch = Mix_PlayChannel(-1, chunk, 0);
    }
    if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

int SdlMixerDevice::StartVoice(const AudioClip& clip, bool loop, float volume) {
    if (!opened_) return 0;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return 0;
    // A voice that has played to its end still holds its channel here, until StopVoice or Reset
    // removes it.
    std::vector<bool> taken(kVoiceChannels, false);
    for (auto& [id, v] : voices_) taken[v.channel] = true;
    auto freeIt = std::find(taken.begin(), taken.end(), false);
    if (freeIt == taken.end()) {
        Log::Warning("audio: all " + std::to_string(kVoiceChannels) + " voices busy, " + clip.name + " not played");
        return 0;
    }
    const int ch = static_cast<int>(freeIt - taken.begin());
    // Set before playing, so the first samples do not come out at the volume of the channel's
    // previous voice.
    Mix_Volume(ch, MixVolume(volume));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return 0;
    // The voice starts held but not marked paused, so PauseOutput(false) lets it run.
    if (outputPaused_) Mix_Pause(ch);
    const int id = nextVoice_++;
    voices_[id] = {ch, false};
    return id;
}

void SdlMixerDevice::PauseVoice(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.paused = true;
    Mix_Pause(it->second.channel);
}

void SdlMixerDevice::ResumeVoice(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.paused = false;
    // While the output is paused only the flag changes; PauseOutput(false) restarts the channel
    // later.
    if (!outputPaused_) Mix_Resume(it->second.channel);
}

void SdlMixerDevice::StopVoice(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Mix_HaltChannel(it->second.channel);
    voices_.erase(it);
}

void SdlMixerDevice::SetVoiceVolume(int voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) Mix_Volume(it->second.channel, MixVolume(volume));
}

bool SdlMixerDevice::VoiceAlive(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && Mix_Playing(it->second.channel) != 0;  // paused counts as playing
}

bool SdlMixerDevice::Silent() const { return !opened_ || Mix_Playing(-1) == 0; }

void SdlMixerDevice::PauseOutput(bool paused) {
    if (!opened_ || paused == outputPaused_) return;
    outputPaused_ = paused;
    if (paused) {
        Mix_Pause(-1);
        return;
    }
    // This wakes voices that were paused one by one as well, so the loop below pauses those again.
    Mix_Resume(-1);
    for (auto& [id, v] : voices_)
        if (v.paused) Mix_Pause(v.channel);
}

// Decoded clips stay cached, and nextVoice_ keeps counting, so an id from before the reset does
// not match a new voice.
void SdlMixerDevice::Reset() {
    if (opened_) Mix_HaltChannel(-1);
    voices_.clear();
    outputPaused_ = false;
}

} // namespace engine
