#pragma once
// The application root. Lives on a node of the start-up scene and survives every scene
// load. It starts the system (resource tables, audio player, launch counters, the home
// scene), plays one-shot sounds, and saves everything when the application goes to the
// background or quits.
//
// Save sequence (DataSave), in order:
//   1. PlayerData::Save
//   2. while the game page shows, exists and the game is Playing: GameData.IsContinue =
//      true and GamePage::GameDataSave (the table into GameData)
//   3. GameData::Save   4. CommonSetting::Save   5. the game history, when it changed
//   6. PlayerPrefs::Save (flush)
//
// Returning from the background more than one day after OpenGameTime sets it to now and
// clears PlayVungle; exactly one day does not.
#include <functional>
#include <string>

#include "data/DateTime.h"
#include "engine/core/Component.h"

namespace engine { class AudioSource; }

class GameRoot : public engine::Component {
public:
    static inline GameRoot* Instance = nullptr;

    // The player on the child node "AudioManager"; every one-shot sound goes through it.
    engine::AudioSource* AudioSound = nullptr;

    static constexpr int TargetFrameRate = 60;
    static constexpr const char* HomeScene = "homeScene";
    static constexpr const char* PlayScene = "playScene";

    // Plays the sound table's clip once, when CommonSetting.IsSound is on. Shots overlap.
    void PlayOneShot(const std::string& soundName);
    // "buttonclick" through PlayOneShot.
    void PlayButtonClick();
    void DataSave();

    // The current local time; tests replace it to check the one-day rule.
    static inline std::function<DateTime()> Clock;
    static DateTime Now();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};
