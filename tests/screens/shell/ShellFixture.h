#pragma once
// A headless world per test: its own data folder, fresh records, a recording audio
// device, the shell's components, and an assets folder that is the game's own plus the
// test dialogs and scenes of tests/screens/shell/fixtures. The scene "Empty" has no page, so
// tests that load it do not depend on what the game's own scenes register.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/Records.h"
#include "support/TempFolder.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiComponents.h"
#include "resources/ResourceDataBase.h"
#include "screens/BackKeyManager.h"
#include "screens/GameRoot.h"
#include "screens/PageBase.h"
#include "screens/Pop.h"
#include "screens/ScreenComponents.h"
#include "table/GamePage.h"

namespace shelltest {

// What the test dialogs and pages did, in order.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

// A dialog that writes its steps into the journal.
class TestPop : public PopOf<TestPop> {
public:
    bool bound = false;  // set by the class part of Initialize
    // Every real dialog shows with auto-close; false lets a test keep several open.
    static inline bool autoCloseOnStart = true;
    void Start() override { Show(autoCloseOnStart); }
    void Initialize() override {
        Pop::Initialize();
        bound = true;
    }
    bool OnBackKeyPressed(const std::string& key) override {
        Journal().push_back("back " + key);
        return Pop::OnBackKeyPressed(key);
    }
    void Close() override {
        Journal().push_back("close " + node()->name);
        Pop::Close();
    }
};

// A page that takes the back key at its start step, like the home and game pages.
class TestPage : public PageBase {
public:
    void Start() override {
        BackKeyManager::TryRegister("TestPage", [](const std::string& key) {
            Journal().push_back("back " + key);
            return false;
        });
    }
    void OnDestroy() override {
        BackKeyManager::Rescind("TestPage");
        PageBase::OnDestroy();
    }
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Random::InitState(7);
        Journal().clear();
        TestPop::autoCloseOnStart = true;
        BuildAssets();
        engine::Assets::SetRoot(assets_.string());
        engine::Templates::ClearCache();
        ResourceDataBase::Reset();

        engine::RegisterUiComponents();
        engine::Audio::RegisterComponents();
        RegisterScreenComponents();
        engine::ComponentRegistry::Register<TestPop>("TestPop");
        engine::ComponentRegistry::Register<TestPage>("TestPage");
        engine::Image::spriteLookup = [](const std::string& folder, const std::string& name) {
            return ResourceDataBase::SpriteGet(folder, name);
        };
        engine::Engine::Get().SetSceneLoader([](const std::string& name) { return engine::Templates::LoadScene(name); });

        auto device = std::make_unique<engine::RecordingAudioDevice>();
        audio = device.get();
        engine::Audio::SetDevice(std::move(device));

        testsupport::ReloadRecords();
        GameRoot::Clock = nullptr;
        BackKeyManager::IsFullScreenAdVisible = nullptr;
        BackKeyManager::ForwardToFullScreenAd = nullptr;
    }

    void TearDown() override {
        engine::Engine::Reset();
        GamePage::IsGamePageShow = false;
        engine::Audio::SetDevice(nullptr);
        engine::Assets::SetRoot(std::string(CARDMERE_SOURCE_DIR) + "/assets");
        engine::Templates::ClearCache();
        ResourceDataBase::Reset();
        GameRoot::Clock = nullptr;
        BackKeyManager::IsFullScreenAdVisible = nullptr;
        BackKeyManager::ForwardToFullScreenAd = nullptr;
        testsupport::ResetRecords();
        std::error_code ec;
        std::filesystem::remove_all(assets_, ec);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) backend.Step();
    }
    // The back key pressed and released, then one frame.
    void Back() {
        backend.BackKey();
        Step();
    }
    static BackKeyManager& Keys() { return BackKeyManager::Ensure(); }
    static std::vector<std::string> StackKeys() {
        std::vector<std::string> keys;
        if (BackKeyManager::Init)
            for (auto& d : BackKeyManager::Init->Stack) keys.push_back(d.Key);
        return keys;
    }
    static std::vector<std::string> OpenPops() {
        std::vector<std::string> names;
        for (Pop* p : Pop::PopList) names.push_back(p->node()->name);
        return names;
    }
    static engine::Node* Find(const std::string& path) { return engine::Engine::Get().Find(path); }
    // The start-up scene, then the frame in which the root loads the home scene.
    void Boot() {
        engine::Engine::Get().RequestScene("Startup");
        engine::Engine::Get().FlushSceneLoad();
        Step();
    }
    // Replaces the current scene at the end of the next frame.
    void LoadScene(const std::string& name) {
        engine::Engine::Get().RequestScene(name);
        Step();
    }

    TempFolder data_;
    engine::HeadlessBackend backend;
    engine::RecordingAudioDevice* audio = nullptr;

private:
    void BuildAssets() {
        namespace fs = std::filesystem;
        const fs::path real = fs::path(CARDMERE_SOURCE_DIR) / "assets";
        const fs::path fixtures = fs::path(CARDMERE_SOURCE_DIR) / "tests/screens/shell/fixtures";
        assets_ = data_.Path() / "assets";
        fs::create_directories(assets_);
        for (const char* dir : {"Textures", "Sounds"})
            if (fs::exists(real / dir)) fs::create_directory_symlink(real / dir, assets_ / dir);
        for (const char* dir : {"Prefabs", "Scenes"}) {
            fs::create_directories(assets_ / dir);
            for (const fs::path& from : {real / dir, fixtures / dir})
                if (fs::exists(from))
                    for (auto& f : fs::directory_iterator(from))
                        fs::create_symlink(f.path(), assets_ / dir / f.path().filename());
        }
    }
    std::filesystem::path assets_;
};

} // namespace shelltest
