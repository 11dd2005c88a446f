#pragma once
#include "support/SessionSteps.h"
// The game booted as the application does (App::Boot and a headless session) into a
// data folder of its own, with an assets folder that is the game's own plus the stand-in
// promotion panels of tests/screens/home/fixtures/Prefabs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "app/App.h"
#include "app/HeadlessSession.h"
#include "ads/VungleAdHelper.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/platform/Application.h"
#include "engine/sdk/StandInSettings.h"
#include "engine/sdk/VideoAds.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "resources/Config.h"
#include "resources/ResourceDataBase.h"
#include "screens/BackKeyManager.h"
#include "screens/BasePopupPanel.h"
#include "screens/HomeComponents.h"
#include "screens/HomePage.h"
#include "screens/ModeSelectPop.h"
#include "screens/Pop.h"
#include "screens/SettingPop.h"

namespace hometest {

// Stands in for the quit and more-games panels, which are built elsewhere.
class PromoPanelStub : public BasePopupPanel {
public:
    static inline int shows = 0;
    void Show() override { ++shows; }
};

class HomeTest : public ::testing::Test, protected testsupport::SessionSteps {
protected:
    using testsupport::SessionSteps::Run;  // not testing::Test::Run

    void SetUp() override {
        engine::Engine::Reset();
        BuildAssets();
        engine::Assets::SetRoot(assets_.string());
        engine::Templates::ClearCache();
        ResourceDataBase::Reset();
        Config::Reset();
        engine::sdk::StandInSettings::Reset();
        engine::sdk::VideoAds::Reset();
        PromoPanelStub::shows = 0;
        ModeSelectPop::WinDealTimeout = ModeSelectPop::DefaultWinDealTimeout;
        urls.clear();
        engine::Application::openURLRecorder = [this](const std::string& url) { urls.push_back(url); };

        options.dataDir = data_.Path().string();
        options.seed = 7;
        std::string error;
        ASSERT_TRUE(app::App::Boot(options, error)) << error;
        RegisterHomeComponents();
        engine::ComponentRegistry::Register<PromoPanelStub>("PromoPanelStub");
        session = std::make_unique<app::HeadlessSession>(options);
    }

    void TearDown() override {
        session.reset();
        app::App::Shutdown();
        engine::Application::openURLRecorder = nullptr;
        ModeSelectPop::WinDealTimeout = ModeSelectPop::DefaultWinDealTimeout;
        engine::Assets::SetRoot(std::string(CARDMERE_SOURCE_DIR) + "/assets");
        std::error_code ec;
        std::filesystem::remove_all(assets_, ec);
    }

    // The start-up scene, then frames until the home page stands (its start step done).
    void StartHome() {
        session->Start();
        Step(3);
        ASSERT_NE(HomePage::Instance, nullptr) << "no home page after start-up";
        audio()->Clear();
    }

    // Frames until the start-up scene's rewarded-video helper has heard from the SDK
    // whether its placement is playable.
    void WaitForVideoHelper() {
        Step(engine::sdk::StandInSettings::Current().loadDelayFrames + 5);
        ASSERT_NE(VungleAdHelper::Instance, nullptr);
    }

    // Opens a dialog by tapping, then waits for its open effect so its controls take taps.
    void TapOpen(const std::string& path) {
        Tap(path);
        Seconds(0.6f);
    }


    static engine::Node* Find(const std::string& path) { return engine::Engine::Get().Find(path); }
    static std::string TextAt(const std::string& path) {
        engine::Node* n = Find(path);
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    static std::string SpriteAt(const std::string& path) {
        engine::Node* n = Find(path);
        auto* img = n ? n->GetComponent<engine::Image>() : nullptr;
        return img && img->sprite() ? img->sprite()->Name() : "<no sprite at " + path + ">";
    }
    static bool Active(const std::string& path) {
        engine::Node* n = Find(path);
        return n && n->ActiveInHierarchy();
    }
    static std::vector<std::string> StackKeys() {
        std::vector<std::string> keys;
        if (BackKeyManager::Init)
            for (auto& d : BackKeyManager::Init->Stack) keys.push_back(d.Key);
        return keys;
    }
    static std::string Scene() { return engine::Engine::Get().CurrentScene(); }
    static engine::RecordingAudioDevice* audio() { return engine::Audio::Recording(); }
    static int Clicks() { return audio() ? audio()->Count("buttonclick") : -1; }

    // Writes a file below the given folder (parents made).
    static void WriteFile(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    TempFolder data_;
    app::Options options;
    std::vector<std::string> urls;  // what the game asked the system to open

private:
    void BuildAssets() {
        namespace fs = std::filesystem;
        const fs::path real = fs::path(CARDMERE_SOURCE_DIR) / "assets";
        const fs::path fixtures = fs::path(CARDMERE_SOURCE_DIR) / "tests/screens/home/fixtures/Prefabs";
        assets_ = data_.Path() / "assets";
        fs::create_directories(assets_ / "Prefabs");
        for (const char* dir : {"Textures", "Sounds", "Scenes", "server"})
            if (fs::exists(real / dir)) fs::create_directory_symlink(real / dir, assets_ / dir);
        // The stand-ins take the place of real panels of the same name.
        for (const fs::path& dir : {real / "Prefabs", fixtures})
            for (auto& f : fs::directory_iterator(dir)) {
                const fs::path link = assets_ / "Prefabs" / f.path().filename();
                fs::remove(link);
                fs::create_symlink(f.path(), link);
            }
    }
    std::filesystem::path assets_;
};

} // namespace hometest
