/*
 * Starts the application, plays its sounds and writes its data out. Awake publishes the instance,
 * then Start prepares resources and audio before it loads the home scene. Pausing and quitting
 * both go through DataSave, whose steps run independently of each other's failures. OpenGameTime,
 * set at launch, is the reference for the one-day check on return.
 */
#include "screens/GameRoot.h"

#include <exception>

#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "resources/ResourceDataBase.h"
#include "screens/Extension.h"
#include "screens/ScreenState.h"
#include "stats/GameHistory.h"
#include "table/GamePage.h"
#include "table/model/GameState.h"

namespace {

// A failing step is logged and the sequence goes on; the next pause or quit saves again.
template <class F>
void SaveStep(const char* what, F&& step) {
    // Only exceptions derived from std::exception are caught, so a step has to fail with one of
    // those for the later steps to run.
    try {
        step();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("save of ") + what + " failed: " + e.what());
    }
}

} // namespace

DateTime GameRoot::Now() { return Clock ? Clock() : DateTime::Now(); }

void GameRoot::Awake() {
    screens::InstallResetHook();
    Instance = this;
    if (!node()->Parent()) node()->DontDestroyOnLoad();
    engine::Time::targetFrameRate = TargetFrameRate;
}

void GameRoot::Start() {
    ResourceDataBase::Intial();
    // As a child of the root node the player stays alive across scene loads together with it.
    engine::Node* audio = Extension::AddGo(node(), "AudioManager", "");
    AudioSound = &audio->AddComponent<engine::AudioSource>();
    CommonSetting& setting = CommonSetting::Instance();
    setting.LaunchCount += 1;
    setting.OpenGameTime = Now();
    engine::SceneManager::LoadScene(HomeScene);
}

void GameRoot::OnDestroy() {
    // If another root has already put itself in Instance, this one must not clear it.
    if (Instance == this) Instance = nullptr;
    AudioSound = nullptr;
}

void GameRoot::PlayOneShot(const std::string& soundName) {
    // Checked before the lookup, so a missing clip is logged only while sound is on.
    if (!CommonSetting::Instance().IsSound) return;
    const engine::AudioClip* clip = ResourceDataBase::ClipGet(soundName);
    if (!clip) {
        engine::Log::Error("no sound named " + soundName);
        return;
    }
    if (AudioSound) AudioSound->PlayOneShot(clip);
}

void GameRoot::PlayButtonClick() { PlayOneShot("buttonclick"); }

void GameRoot::DataSave() {
    SaveStep("PlayerData", [] { PlayerData::Instance().Save(); });
    SaveStep("the table", [] {
        GameData& game = GameData::Instance();
        // When any of these conditions fails, IsContinue keeps its value. A true flag from an
        // earlier save therefore survives a save made on the home page.
        if (GamePage::IsGamePageShow && GamePage::Instance && game.state == GameState::Playing) {
            game.IsContinue = true;
            GamePage::Instance->GameDataSave();
        }
    });
    SaveStep("GameData", [] { GameData::Instance().Save(); });
    SaveStep("CommonSetting", [] { CommonSetting::Instance().Save(); });
    SaveStep("GameHistory", [] { GameHistory::SaveIfChanged(); });
    SaveStep("preferences", [] { engine::PlayerPrefs::Save(); });
}

void GameRoot::OnApplicationPause(bool paused) {
    if (paused) {
        DataSave();
        return;
    }
    CommonSetting& setting = CommonSetting::Instance();
    const DateTime now = Now();
    // Strictly more than a day since the launch (or the last re-arm) lets a win show the
    // video once more.
    if (now - setting.OpenGameTime > DateTime::Ticks(DateTime::TicksPerDay)) {
        // Launched Monday 10:00, a return on Tuesday at exactly 10:00 changes nothing, while one
        // tick later passes. The next day is then counted from that return, not from the launch.
        setting.OpenGameTime = now;
        setting.PlayVungle = false;
    }
}

void GameRoot::OnApplicationQuit() { DataSave(); }
