#pragma once
// The dialogs in a headless world of their own: a data folder, fresh records, sound on,
// a recording audio device, the application root, the back-key dispatcher and the real
// ad controller and video helper over the SDK stand-ins. The mode dialog is a probe
// (tests/screens/dialogs/fixtures/Prefabs/ModeSelectPop.json), so that these tests see
// what the dialogs open, not what the mode dialog then does. Scene loads are recorded;
// only the play scene is really built (for the dialogs over a real table).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/Records.h"
#include "support/TempFolder.h"
#include "ads/ADController.h"
#include "ads/AdComponents.h"
#include "ads/VungleAdHelper.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "diagnostics/Debugger.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/platform/Application.h"
#include "engine/sdk/StandInSettings.h"
#include "engine/sdk/VideoAds.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "resources/ResourceDataBase.h"
#include "screens/BackKeyManager.h"
#include "screens/DialogComponents.h"
#include "screens/GameRoot.h"
#include "screens/Pop.h"
#include "screens/ScreenComponents.h"
#include "table/GamePage.h"
#include "table/TableState.h"

namespace dialogtest {

using Lines = std::vector<std::string>;

// Stands in for the mode dialog: a plain dialog that notes when it shows.
class ProbePop : public PopOf<ProbePop> {
public:
    static inline int shown = 0;
    void Show(bool autoClose) override {
        Pop::Show(autoClose);
        ++shown;
    }
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Random::InitState(11);
        ProbePop::shown = 0;
        BuildAssets();
        engine::Assets::SetRoot(assets_.string());
        engine::Templates::ClearCache();
        ResourceDataBase::Reset();

        engine::RegisterUiComponents();
        engine::Audio::RegisterComponents();
        RegisterScreenComponents();
        RegisterDialogComponents();
        RegisterTableComponents();
        RegisterAdComponents();
        engine::ComponentRegistry::Register<ProbePop>("ProbePop");
        engine::Image::spriteLookup = [](const std::string& folder, const std::string& name) {
            return ResourceDataBase::SpriteGet(folder, name);
        };
        engine::Engine::Get().SetSceneLoader([this](const std::string& name) {
            scenes.push_back(name);
            if (name == "homeScene" || (name == "playScene" && !buildPlayScene)) return true;
            return engine::Templates::LoadScene(name);
        });
        auto device = std::make_unique<engine::RecordingAudioDevice>();
        audio = device.get();
        engine::Audio::SetDevice(std::move(device));

        engine::sdk::StandInSettings::Reset();
        engine::sdk::StandInSettings::Current().loadDelayFrames = 1;
        // No interstitial ever loads, so a placement point never covers the dialogs: each
        // one asks for an ad and the test counts the asks.
        engine::sdk::StandInSettings::Current().interstitial = engine::sdk::LoadOutcome::NoFill;
        engine::Application::openURLRecorder = [this](const std::string& url) { opened.push_back(url); };
        QuennUtilities::Debugger::SetDevelopmentBuild(true);
        engine::Log::SetMinimum(engine::LogType::Info);
        log = std::make_unique<engine::LogCapture>();

        testsupport::ReloadRecords();
        CommonSetting::Instance().IsSound = true;
        CommonSetting::Instance().UserGroup = 0;
    }

    void TearDown() override {
        engine::Engine::Reset();
        log.reset();
        engine::Audio::SetDevice(nullptr);
        engine::Application::openURLRecorder = nullptr;
        engine::sdk::StandInSettings::Reset();
        engine::Assets::SetRoot(std::string(CARDMERE_SOURCE_DIR) + "/assets");
        engine::Templates::ClearCache();
        ResourceDataBase::Reset();
        testsupport::ResetRecords();
        std::error_code ec;
        std::filesystem::remove_all(assets_, ec);
    }

    // The start-up scene (root and back-key dispatcher, then the recorded load of the
    // home scene), the ad services as the application makes them, their first loads.
    void Boot() {
        auto& e = engine::Engine::Get();
        e.RequestScene("Startup");
        e.FlushSceneLoad();
        engine::Node* ads = e.CreateNode("ADController");
        ads->AddComponent<ADController>();
        engine::Node* video = e.CreateNode("VungleAdHelper");
        video->AddComponent<VungleAdHelper>();
        Step(20);
        scenes.clear();
        log->Clear();
    }
    // Boot, then the real play scene with its deal over.
    void BootTable() {
        Boot();
        engine::Engine::Get().RequestScene("playScene");
        Step();
        ASSERT_NE(GamePage::Instance, nullptr) << "the play scene has no game page";
        Run(1.5f);
        scenes.clear();
        log->Clear();
        audio->Reset();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) backend.Step();
    }
    void Run(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // A dialog opened as the game does, then frames until its panel has scaled in.
    void Open(const std::string& name) {
        Pop::PopPanel(name);
        Step(40);
    }
    // A tap on a control, then frames for what it opens to settle.
    void Tap(const std::string& path) {
        std::string error;
        ASSERT_TRUE(backend.Tap(path, &error)) << error;
        Step(40);
    }
    void Back() {
        backend.BackKey();
        Step(40);
    }

    // Seeds the shared generator so that the next roll of 0..99 satisfies `want`.
    static void NextRoll(const std::function<bool(int)>& want) {
        for (uint64_t seed = 1;; ++seed) {
            engine::RandomGenerator probe(seed);
            if (want(probe.Range(0, 100))) {
                engine::Random::InitState(seed);
                return;
            }
        }
    }
    static void NextRollBelow(int n) { NextRoll([n](int r) { return r < n; }); }
    static void NextRollAtLeast(int n) { NextRoll([n](int r) { return r >= n; }); }

    static Lines OpenPops() {
        Lines names;
        for (Pop* p : Pop::PopList) names.push_back(p->node()->name);
        return names;
    }
    static Lines StackKeys() {
        Lines keys;
        if (BackKeyManager::Init)
            for (auto& d : BackKeyManager::Init->Stack) keys.push_back(d.Key);
        return keys;
    }
    static engine::Node* Find(const std::string& path) { return engine::Engine::Get().Find(path); }
    static std::string TextAt(const std::string& path) {
        engine::Node* n = Find(path);
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : std::string("<none>");
    }
    static std::string SpriteAt(const std::string& path) {
        engine::Node* n = Find(path);
        auto* i = n ? n->GetComponent<engine::Image>() : nullptr;
        return i && i->sprite() ? i->sprite()->Name() : std::string("<none>");
    }
    // The last LoadLevelCheck flag.
    static bool BannerWanted() { return ADController::Init && ADController::Init->BannerVisable(); }
    // "Banner: True" (or False) lines since the log was cleared: the banner asks.
    int BannerAsks(bool show) const {
        int n = 0;
        for (const auto& l : log->Lines()) n += l.text == (show ? "Banner: True" : "Banner: False");
        return n;
    }
    // Full-screen placement points reached since the log was cleared (with no ad ever
    // loaded, each one asks for the next).
    int FullScreenPoints() const {
        int n = 0;
        for (const auto& l : log->Lines()) n += l.text == "#### AdManager request fullscreen.";
        return n;
    }
    int Clicks() const { return audio->Count("buttonclick"); }

    Lines scenes;   // scene loads asked for, in order
    bool buildPlayScene = true;  // false: a play-scene load only empties the scene
    Lines opened;   // URLs handed to the system
    std::unique_ptr<engine::LogCapture> log;
    TempFolder data_;
    engine::HeadlessBackend backend;
    engine::RecordingAudioDevice* audio = nullptr;

private:
    void BuildAssets() {
        namespace fs = std::filesystem;
        const fs::path real = fs::path(CARDMERE_SOURCE_DIR) / "assets";
        const fs::path fixtures = fs::path(CARDMERE_SOURCE_DIR) / "tests/screens/dialogs/fixtures/Prefabs";
        assets_ = data_.Path() / "assets";
        fs::create_directories(assets_ / "Prefabs");
        for (const char* dir : {"Textures", "Sounds", "Scenes"})
            if (fs::exists(real / dir)) fs::create_directory_symlink(real / dir, assets_ / dir);
        for (const fs::path& dir : {fixtures, real / "Prefabs"})
            for (auto& f : fs::directory_iterator(dir)) {
                const fs::path link = assets_ / "Prefabs" / f.path().filename();
                if (!fs::exists(link)) fs::create_symlink(f.path(), link);
            }
    }
    std::filesystem::path assets_;
};

} // namespace dialogtest
