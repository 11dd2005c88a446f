/*
 * Builds the world the game runs in, drives one backend through it and takes it down again. Run is
 * the spine: Boot settles the settings and fills the global registries and hooks, the backend
 * opens, StartScenes loads what the options ask for, and Shutdown follows the backend's loop. The
 * window, headless and screenshot entries differ just in the backend they pass to Run. Nearly
 * everything touched here is process-wide state, so the order of the steps matters, and both Boot
 * and Shutdown reset the saved-data singletons so that one process can boot repeatedly.
 */
#include "app/App.h"

#include <cmath>
#include <iostream>
#include <limits>

#include "app/HeadlessRun.h"
#include "app/WindowRun.h"
#include "ads/AdComponents.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "card/effects/CardEffects.h"
#include "card/object/CardComponents.h"
#include "diagnostics/Debugger.h"
#include "engine/audio/Audio.h"
#include "engine/backend/Backend.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiComponents.h"
#include "resources/AdaptiveHelper.h"
#include "resources/CameraAspectScale.h"
#include "resources/Config.h"
#include "resources/ResourceDataBase.h"
#include "platform/GameHelper.h"
#include "promo/MoreGameManager.h"
#include "promo/PromoComponents.h"
#include "promo/PromoViewComponents.h"
#include "resources/Rotate.h"
#include "screens/DialogComponents.h"
#include "screens/HomeComponents.h"
#include "screens/ScreenComponents.h"
#include "table/GamePage.h"
#include "table/TableAnalysis.h"
#include "table/TableState.h"

namespace app {
namespace {

// The clock on the table changes its text once a second of play: a resting window wakes
// for it, and for nothing else while the player thinks.
double SecondsToNextClockTick() {
    const GamePage* page = GamePage::Instance;
    // Infinity asks for no wake-up at all. Written as "not greater than 0", the test also turns
    // away a NaN time scale and keeps the division below from a zero.
    if (!page || !page->ClockRunning() || !(engine::Time::timeScale > 0))
        return std::numeric_limits<double>::infinity();
    // Distance to the next whole second of play: at 12.3 it is 0.7, and at a time scale of 2 that
    // passes in 0.35 real seconds.
    double left = std::ceil(page->clockTime) - page->clockTime;
    // On a whole second the distance is 0, which would ask for a wake-up at once; the next change
    // is a full second away. The margin treats a rounding error just below the second alike.
    if (left <= 1e-6) left = 1;
    return left / engine::Time::timeScale;
}

} // namespace

void App::RegisterComponents() {
    engine::RegisterUiComponents();
    engine::Audio::RegisterComponents();
    RegisterCardEffects();
    engine::ComponentRegistry::Register<engine::Camera>("Camera");
    engine::ComponentRegistry::Register<AdaptiveHelper>("AdaptiveHelper");
    engine::ComponentRegistry::Register<CameraAspectScale>("CameraAspectScale");
    engine::ComponentRegistry::Register<Rotate>("Rotate");
    RegisterCardComponents();
    RegisterTableComponents();
    RegisterAdComponents();
    RegisterScreenComponents();
    RegisterHomeComponents();
    RegisterDialogComponents();
    RegisterPromoComponents();
    RegisterPromoViewComponents();
}

bool App::Boot(const Options& o, std::string& error) {
    engine::Log::SetMinimum(o.verbose ? engine::LogType::Info : engine::LogType::Warning);
    QuennUtilities::Debugger::SetDevelopmentBuild(o.verbose);
    if (!o.dataDir.empty()) {
        std::error_code ec;
        // With an error code this does not throw, and a folder that already exists is no error.
        std::filesystem::create_directories(o.dataDir, ec);
        if (ec) {
            error = "cannot use data folder " + o.dataDir + ": " + ec.message();
            return false;
        }
        // Has to precede the reload below, which reads from whichever folder is set.
        engine::DataFolder::Set(o.dataDir);
    }
    // Every boot reads the records of its own data folder afresh (tests boot many times).
    engine::PlayerPrefs::Reload();
    GameData::ResetInstance();
    PlayerData::ResetInstance();
    CommonSetting::ResetInstance();
    // The seed is an optional, so --seed 0 counts as given and is not replaced by a random one.
    if (o.seed) engine::Random::InitState(*o.seed);
    else engine::Random::SeedFromOs();
    if (!o.server.empty()) Config::SetServerBaseUrl(o.server);
    TableAnalysis::inSlices = o.analysisSlices;

    RegisterComponents();
    MoreGameManager::isInstalled = [](const std::string& package) { return GameHelper::CheckAppInstalled(package); };
    engine::Image::spriteLookup = [](const std::string& folder, const std::string& name) {
        return ResourceDataBase::SpriteGet(folder, name);
    };
    engine::Engine::Get().SetSceneLoader([](const std::string& name) { return engine::Templates::LoadScene(name); });
    // A static initialiser runs once per process, so booting again does not add a second wake
    // source.
    static const int clockWake = engine::Engine::Get().AddWakeSource(SecondsToNextClockTick);
    (void)clockWake;
    if (o.hasDeal && !PrepareDealFromText(o.deal, error)) {
        error = "refused deal: " + error;
        return false;
    }
    return true;
}

void App::StartScenes(const Options& o) {
    auto& engine = engine::Engine::Get();
    engine.RequestScene("Startup");
    engine.FlushSceneLoad();
    // A deal from the command line is played at once.
    const std::string scene = !o.scene.empty() ? o.scene : (o.hasDeal ? "playScene" : "");
    // An explicit --scene wins over the playScene that a deal implies; with neither, start-up
    // takes its own course.
    if (!scene.empty()) {
        // The root asks for the home scene in its first frame. Its banner shows 0.2 s after
        // that and would land over the development scene, so let it settle first.
        for (int i = 0; i < 15; ++i) engine.Step(1.0f / 60.0f);
        // The first of the fifteen frames asks for the home scene; the other fourteen add 14/60,
        // about 0.23 s, which clears the banner's 0.2 s.
        engine.RequestScene(scene);
    }
}

void App::Shutdown() {
    engine::Engine::Reset();
    engine::Audio::Shutdown();
    engine::Templates::ClearCache();
    ResourceDataBase::Reset();
    Config::Reset();
    GameData::ResetInstance();
    PlayerData::ResetInstance();
    CommonSetting::ResetInstance();
}

int App::Run(const Options& o, engine::Backend& backend) {
    std::string error;
    if (!Boot(o, error)) {
        std::cerr << "cardmere: " << error << "\n";
        return 2;
    }
    if (!backend.Open(error)) {
        std::cerr << "cardmere: " << error << "\n";
        // Boot has succeeded at this point, so what it set up is taken down before leaving.
        Shutdown();
        return 1;
    }
    // Goes in before the scenes load, so that their first sounds find it. A backend may return
    // none, and the step is skipped.
    if (auto device = backend.MakeAudioDevice()) engine::Audio::SetDevice(std::move(device));
    StartScenes(o);
    const int status = backend.Run();
    Shutdown();
    return status;
}

int App::RunWindow(const Options& o) {
    // The backend is a local of the caller, so it still exists while Run goes through Shutdown.
    WindowRun window(o);
    return Run(o, window);
}

int App::RunHeadless(const Options& o, std::istream& in, std::ostream& out) {
    HeadlessRun run(o, in, out);
    return Run(o, run);
}

int App::RunScreenshot(const Options& o) {
    // A screenshot is a headless run with a fixed script; "step 1" comes to sixty frames.
    HeadlessRun run(o, {"step 1", "screenshot " + o.screenshot});
    return Run(o, run);
}

} // namespace app
