/*
 * Tests audio sources against a device that records what it is asked to play. One-shots are only
 * logged, while Play starts a voice that can be paused, resumed and stopped and that ends when its
 * node is hidden or destroyed. The last test swaps in a device that fails to open and checks that
 * the game carries on in silence.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Template.h"
#include "engine/resources/AudioClip.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// The data is four bytes and no real sound; the tests compare names, volumes and flags.
AudioClip Clip(const std::string& name) {
    return {name, "Sounds/" + name + ".wav", std::make_shared<const std::string>("RIFF")};
}

struct AudioTest : ::testing::Test {
    RecordingAudioDevice* rec = nullptr;
    // Sources take a clip by address, so the clips are members of the fixture and outlive the
    // nodes that point to them.
    AudioClip putcard = Clip("putcard"), click = Clip("buttonclick"), shuffle = Clip("shuffle");

    void SetUp() override {
        Engine::Reset();
        auto dev = std::make_unique<RecordingAudioDevice>();
        // The pointer is taken before ownership moves to Audio. It is valid only until the device
        // is replaced or shut down.
        rec = dev.get();
        Audio::SetDevice(std::move(dev));
    }
    void TearDown() override {
        // The engine goes first, so that sources are destroyed while there is still a device.
        Engine::Reset();
        Audio::Shutdown();
    }
    static AudioSource& Source(const char* name = "AudioManager") {
        return Engine::Get().CreateNode(name)->AddComponent<AudioSource>();
    }
    static void Frame() { Engine::Get().Step(1.0f / 60); }
};

TEST_F(AudioTest, OneShotsOverlapAndAreRecordedWithTheirFrame) {
    AudioSource& s = Source();
    s.volume = 0.5f;
    Frame();
    s.PlayOneShot(putcard);
    s.PlayOneShot(putcard);
    s.PlayOneShot(click, 2.0f);  // clamped to 1
    ASSERT_EQ(Audio::Recording(), rec);
    ASSERT_EQ(rec->Played().size(), 3u);
    EXPECT_EQ(rec->Count("putcard"), 2);
    EXPECT_TRUE(rec->WasPlayed("buttonclick"));
    EXPECT_FALSE(rec->WasPlayed("wingame"));
    for (auto& p : rec->Played()) {
        EXPECT_TRUE(p.oneShot);
        EXPECT_FALSE(p.loop);
        // No frame has been stepped since the sounds were played, so all three carry the current
        // frame number.
        EXPECT_EQ(p.frame, Time::frameCount);
    }
    EXPECT_FLOAT_EQ(rec->Played()[0].volume, 0.5f);
    // The source's volume times the one passed in: 0.5 by 2.0 gives 1.0, while the first sound,
    // with none passed, stays at 0.5.
    EXPECT_FLOAT_EQ(rec->Played()[2].volume, 1.0f);
    EXPECT_TRUE(rec->Sounding().empty());  // one-shots are no voices

    // A switched-off source is mute; a null clip is ignored.
    s.SetEnabled(false);
    s.PlayOneShot(putcard);
    s.SetEnabled(true);
    s.PlayOneShot(nullptr);
    // Neither of the last two calls is recorded, so the count is still three.
    EXPECT_EQ(rec->Played().size(), 3u);

    // Resetting the engine also empties the recorder but keeps the device, so rec can still be
    // read.
    Engine::Reset();  // between tests nothing is remembered
    EXPECT_TRUE(rec->Played().empty());
}

TEST_F(AudioTest, LoopedSourcePlaysPausesAndStops) {
    // The template names its component by a string, so AudioSource must be registered before
    // Build.
    Audio::RegisterComponents();
    Node* page = Templates::Build(
        {{"name", "GamePage"}, {"components", {{{"type", "AudioSource"}, {"loop", true}, {"volume", 0.25}}}}}, nullptr);
    ASSERT_NE(page, nullptr);
    AudioSource& s = *page->GetComponent<AudioSource>();
    EXPECT_TRUE(s.loop);
    EXPECT_FLOAT_EQ(s.volume, 0.25f);
    s.clip = &shuffle;

    s.Play();
    EXPECT_TRUE(s.isPlaying());
    ASSERT_EQ(rec->Played().size(), 1u);
    EXPECT_FALSE(rec->Played()[0].oneShot);
    EXPECT_TRUE(rec->Played()[0].loop);
    EXPECT_EQ(rec->Sounding(), std::vector<std::string>{"shuffle"});

    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(rec->Sounding().empty());
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(rec->Sounding(), std::vector<std::string>{"shuffle"});

    s.Play();  // restarts: one voice, two starts
    // The two starts are the two Play calls; resuming with UnPause is not counted as a start.
    EXPECT_EQ(rec->Count("shuffle"), 2);
    EXPECT_EQ(rec->Sounding().size(), 1u);

    // Hiding the page stops the loop; it does not come back by itself.
    page->SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(rec->Sounding().empty());
    page->SetActive(true);
    EXPECT_FALSE(s.isPlaying());

    s.Play();
    // Destruction happens at the end of the frame, so a frame must run before the voice is gone.
    Node::Destroy(page);
    Frame();
    EXPECT_TRUE(rec->Sounding().empty());
}

// Open always fails, so no sound may ever reach this device: both calls that would start one fail
// the test.
struct BrokenDevice : AudioDevice {
    bool Open(std::string& error) override {
        error = "no audio output";
        return false;
    }
    const char* Name() const override { return "broken"; }
    void PlayOneShot(const AudioClip&, float) override { ADD_FAILURE(); }
    int StartVoice(const AudioClip&, bool, float) override { ADD_FAILURE(); return 1; }
    void PauseVoice(int) override {}
    void ResumeVoice(int) override {}
    void StopVoice(int) override {}
    void SetVoiceVolume(int, float) override {}
    // Claims that every voice lives, so a source still tied to this device would not look stopped
    // by chance.
    bool VoiceAlive(int) const override { return true; }
    void Reset() override {}
};

TEST_F(AudioTest, DeviceThatCannotOpenFallsBackToSilenceWithOneWarning) {
    AudioSource& s = Source();
    s.clip = &shuffle;
    s.loop = true;
    s.Play();
    ASSERT_TRUE(s.isPlaying());

    // The capture must exist before SetDevice, which is where the warning is written.
    LogCapture log;
    Audio::SetDevice(std::make_unique<BrokenDevice>());
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains("no audio output"));
    EXPECT_STREQ(Audio::Device().Name(), "silent");
    EXPECT_EQ(Audio::Recording(), nullptr);
    EXPECT_FALSE(s.isPlaying());  // its voice went with the old device

    // The game goes on: sources behave as with sound, silently and without more lines.
    s.PlayOneShot(putcard);
    s.Play();
    // The silent device still keeps voices, so code that asks isPlaying gets the same answers as
    // with sound.
    EXPECT_TRUE(s.isPlaying());
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    s.UnPause();
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    Frame();
    // Counts lines of every kind since the capture began: the one warning and nothing from the
    // calls after it.
    EXPECT_EQ(log.Lines().size(), 1u);
}

} // namespace
