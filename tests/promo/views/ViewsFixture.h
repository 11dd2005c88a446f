/*
 * Boots the game headless for each promo view test and lets the test drive and read it. SetUp
 * clears shared static state and boots, the test calls StartHome and then acts through taps, keys
 * and frames, and TearDown undoes the hooks. TextAt and SpriteAt answer a missing node with a text
 * naming the path, so a wrong path shows as a failed comparison.
 */
#pragma once
#include "support/SessionSteps.h"
// The game booted as the application does (App::Boot and a headless session) into a data
// folder of its own, standing on the real home page with the catalogue of the built-in
// file server. Pictures for review go to <build>/promo-shots.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "ads/ADController.h"
#include "ads/AdmobNativeAdManager.h"
#include "app/App.h"
#include "app/HeadlessSession.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Template.h"
#include "engine/platform/Application.h"
#include "engine/sdk/StandInSettings.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "promo/MoreGameManager.h"
#include "promo/PromoViewComponents.h"
#include "resources/Config.h"
#include "resources/ResourceDataBase.h"
#include "screens/BackKeyManager.h"
#include "screens/HomePage.h"

namespace viewstest {

class ViewsTest : public ::testing::Test, protected testsupport::SessionSteps {
protected:
    // Static state outlives a test, so it is reset before the boot. A failed boot is fatal: the
    // test body is skipped, but TearDown still runs, with session empty.
    void SetUp() override {
        engine::Engine::Reset();
        engine::Assets::SetRoot(std::string(CARDMERE_SOURCE_DIR) + "/assets");
        engine::Templates::ClearCache();
        ResourceDataBase::Reset();
        Config::Reset();
        engine::sdk::StandInSettings::Reset();
        // The quit panel tests set this hook to pick a catalogue index; left in place it would
        // decide the next test's choice too.
        MoreGameManager::RandomRange = nullptr;
        urls.clear();
        engine::Application::openURLRecorder = [this](const std::string& url) { urls.push_back(url); };

        options.dataDir = data_.Path().string();
        options.seed = 7;
        std::string error;
        ASSERT_TRUE(app::App::Boot(options, error)) << error;
        RegisterPromoViewComponents();
        session = std::make_unique<app::HeadlessSession>(options);
    }

    // The session ends before the application it runs on, the reverse of SetUp. The URL recorder
    // captures this fixture, so it must be cleared before the fixture is destroyed.
    void TearDown() override {
        session.reset();
        app::App::Shutdown();
        engine::Application::openURLRecorder = nullptr;
        MoreGameManager::RandomRange = nullptr;
    }

    // The start-up scene, the home page standing and the catalogue assembled from the
    // built-in server. `nativeAds` chooses what the native ad loader answers.
    void StartHome(engine::sdk::LoadOutcome nativeAds = engine::sdk::LoadOutcome::Fill) {
        // Chosen before Start, so that the first native ad request already gets this answer.
        engine::sdk::StandInSettings::Current().native = nativeAds;
        session->Start();
        Step(3);
        // A failed ASSERT returns from StartHome only; the calling test goes on unless it checks
        // for the failure itself.
        ASSERT_NE(HomePage::Instance, nullptr) << "no home page after start-up";
        ASSERT_NE(MoreGameManager::Instance, nullptr) << "no catalogue object after start-up";
        // The catalogue's arrival is not tied to a fixed number of frames, so frames are stepped
        // with 1 ms sleeps until the list exists or 10 s of real time have passed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!MoreGameManager::Instance->MoreGameItemList && std::chrono::steady_clock::now() < deadline) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_NE(MoreGameManager::Instance->MoreGameItemList, nullptr) << "the built-in catalogue did not load";
        ASSERT_NE(AdmobNativeAdManager::Instance, nullptr) << "no native ad manager in the home scene";
        Step(engine::sdk::StandInSettings::Current().loadDelayFrames + 3);
        Seconds(0.5f);  // the home page's banner show has come and gone
        // Start-up sounds are dropped, so that Clicks counts only what the test causes.
        if (audio()) audio()->Clear();
    }

    void Shot(const std::string& name) {
        const auto dir = std::filesystem::path(CARDMERE_BINARY_DIR) / "promo-shots";
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(session->Backend().Screenshot((dir / (name + ".png")).string(), &error)) << error;
    }

    static engine::Node* Find(const std::string& path) { return engine::Engine::Get().Find(path); }
    // False for a missing node as well as for an inactive one, so EXPECT_FALSE cannot tell the two
    // apart.
    static bool Active(const std::string& path) {
        engine::Node* n = Find(path);
        return n && n->ActiveInHierarchy();
    }
    static std::string TextAt(const std::string& path) {
        engine::Node* n = Find(path);
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    // A sprite with an empty folder gives a leading slash, as in "/GolfOrchard"; one with a folder
    // gives "Moregame/Spiderlane".
    static std::string SpriteAt(const std::string& path) {
        engine::Node* n = Find(path);
        auto* img = n ? n->GetComponent<engine::Image>() : nullptr;
        return img && img->sprite() ? img->sprite()->Folder() + "/" + img->sprite()->Name() : "<no sprite at " + path + ">";
    }
    static std::vector<std::string> StackKeys() {
        std::vector<std::string> keys;
        if (BackKeyManager::Init)
            for (auto& d : BackKeyManager::Init->Stack) keys.push_back(d.Key);
        return keys;
    }
    static bool BannerWanted() { return ADController::Init && ADController::Init->BannerVisable(); }
    static engine::RecordingAudioDevice* audio() { return engine::Audio::Recording(); }
    // Without a recording device this stays -1, so a check for clicks + 1 fails instead of passing
    // unnoticed.
    static int Clicks() { return audio() ? audio()->Count("buttonclick") : -1; }

    TempFolder data_;
    app::Options options;
    std::vector<std::string> urls;  // what the game asked the system to open
};

} // namespace viewstest
