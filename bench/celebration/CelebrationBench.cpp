// The win cascade in the headless game: the updates of a whole cascade, and
// one drawing of the whole painting (every trail picture and flying card) into a context
// that only counts, i.e. the game's side of a frame; the sprite draws per frame are
// reported as a counter.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/HeadlessSession.h"
#include "card/object/PokerCard.h"
#include "data/GameData.h"
#include "engine/core/Assets.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RenderContext.h"
#include "table/GamePage.h"
#include "table/WinCascade.h"

namespace {

namespace fs = std::filesystem;

class Counting : public engine::RenderContext {
public:
    long long sprites = 0;
    void DrawSprite(const engine::Sprite&, const engine::Affine&, engine::Vec2, engine::Vec2, engine::Color) override { ++sprites; }
    void DrawQuad(const engine::Affine&, engine::Vec2, engine::Vec2, engine::Color) override {}
    void DrawText(const std::vector<engine::TextRun>&, const engine::TextStyle&, const engine::Affine&, engine::Vec2,
                  engine::Vec2) override {}
};

// A headless game whose table is all on the foundations: the cascade has begun.
class WonGame {
public:
    WonGame() {
        dir_ = fs::temp_directory_path() / ("cardmere_bench_celebration_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        engine::Assets::SetRoot(std::string(CARDMERE_SOURCE_DIR) + "/assets");
        options_.dataDir = dir_.string();
        options_.seed = 5;
        options_.scene = "playScene";
        std::string error;
        app::App::Boot(options_, error);
        session_ = std::make_unique<app::HeadlessSession>(options_);
        session_->Start();
        session_->Execute("step 2");
        GamePage& page = *GamePage::Instance;
        page.CancelSelectCardList(true);
        page.ClearLists();
        engine::Tweens::KillAll(false);
        for (int f = 0; f < 4; ++f)
            for (int n = 1; n <= 13; ++n) {
                PokerCard* card = page.MakeCard(static_cast<Suit>(f), n, page.CollecTransforms[f]);
                page.ConnectCard(*card);
                card->SetIsBack(false);
                card->CardColumn = 7 + f;
                card->IsInGamePool = true;
                card->SetISSelectedScale(GamePage::CollectFaceScale);
                card->SetCurrentAndTarget(page.EndPositionGet(f));
                page.CollectionCardsTotalList[f].push_back(card);
            }
        page.ResyncModel();
        page.CheckIsWin();
        engine::Node* root = page.UIParent ? page.UIParent : page.node();
        cascade_ = root->Find("winCascade")->GetComponent<WinCascade>();
    }
    ~WonGame() {
        session_.reset();
        app::App::Shutdown();
        fs::remove_all(dir_);
    }
    void Step() { session_->Backend().Step(); }
    WinCascade& Cascade() { return *cascade_; }

private:
    fs::path dir_;
    app::Options options_;
    std::unique_ptr<app::HeadlessSession> session_;
    WinCascade* cascade_ = nullptr;
};

// A whole cascade's updates: begun, then 5 s of frames at 60 a second (every card off
// the screen); the time is per cascade, 300 frames.
void BM_CascadeUpdates(benchmark::State& state) {
    WonGame game;
    engine::Time::unscaledDeltaTime = 1.0f / 60;
    for (auto _ : state) {
        game.Cascade().Begin(*GamePage::Instance, nullptr);
        for (int frame = 0; frame < 300; ++frame) game.Cascade().Update();
        benchmark::DoNotOptimize(game.Cascade().Stamps());
    }
    state.counters["stamps"] = static_cast<double>(game.Cascade().Stamps());
    state.counters["flying_at_end"] = game.Cascade().Flying();
}
BENCHMARK(BM_CascadeUpdates)->Unit(benchmark::kMicrosecond);

// The full painting, once every card has left: what each later frame draws.
void BM_CascadePaintingDrawn(benchmark::State& state) {
    WonGame game;
    for (int i = 0; i < 600 && game.Cascade().Flying() + (52 - game.Cascade().Launched()) > 0; ++i) game.Step();
    Counting ctx;
    for (auto _ : state) game.Cascade().Render(ctx);
    state.counters["stamps"] = static_cast<double>(game.Cascade().Stamps());
    state.counters["sprites_per_frame"] = static_cast<double>(ctx.sprites) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CascadePaintingDrawn)->Unit(benchmark::kMicrosecond);

} // namespace
