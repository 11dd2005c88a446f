// Frame cost of a table-sized scene: update with running tweens, offscreen render, the
// fingerprint a resting window takes of each frame, and the start-up of the headless
// game to its first frame. The window's own figures (idle CPU, first frame, frames
// during a flight) come from bench/window.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/App.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "resources/ResourceDataBase.h"

using namespace engine;

namespace {

// About 150 nodes: a felt, 13 pile slots, 52 cards of three images each, counters.
void BuildTable() {
    Node* canvas = Engine::Get().CreateNode("Canvas");
    canvas->EnableRect();
    canvas->AddComponent<Canvas>();
    Node* felt = canvas->CreateChild("bg");
    felt->SetAnchors({0, 0}, {1, 1});
    felt->SetSizeDelta({0, 0});
    felt->AddComponent<Image>().SetSprite(ResourceDataBase::SpriteGet("GameScreen", "table_felt"));
    for (int i = 0; i < 13; ++i) {
        Node* slot = canvas->CreateChild("slot" + std::to_string(i));
        slot->SetSizeDelta({80, 110});
        // Slots 0 to 6 form a row of seven at y 49, from x -312 to 204 in steps of 86. Slots 7 to
        // 12 go to y 179, where i % 7 starts again at x -312.
        slot->SetLocalPosition({-312.0f + 86 * (i % 7), i < 7 ? 49.0f : 179.0f, 0});
        slot->AddComponent<Image>().SetSprite(ResourceDataBase::SpriteGet("GameScreen", "slot_column"));
    }
    // The order counts: the rank pictures below are red for the odd indices, so heart and diamond
    // have to stay at 1 and 3.
    static const char* suits[] = {"spade", "heart", "club", "diamond"};
    for (int c = 0; c < 52; ++c) {
        Node* card = canvas->CreateChild("card" + std::to_string(c));
        card->SetSizeDelta({80, 110});
        // Seven cards a row, each row 22 lower than the last. The cards are 110 high, so they
        // overlap as in a fanned column: card 51 has c % 7 = 2 and c / 7 = 7, which puts it at
        // (-128, -114).
        card->SetLocalPosition({-300.0f + 86 * (c % 7), 40.0f - 22 * (c / 7), 0});
        card->AddComponent<Image>().SetSprite(ResourceDataBase::SpriteGet("GameScreen", "card_bg"));
        const int rank = c % 13 + 1;
        Node* r = card->CreateChild("rank");
        r->SetSizeDelta({36, 26});
        r->SetLocalPosition({-26, 44, 0});
        // c / 13 is the suit and c % 13 + 1 the rank: card 24 is suit 1, rank 12, and takes
        // card_Red12.
        r->AddComponent<Image>().SetSprite(
            ResourceDataBase::SpriteGet("GameScreen", std::string(c / 13 % 2 ? "card_Red" : "card_Black") + std::to_string(rank)));
        Node* s = card->CreateChild("suit");
        s->SetSizeDelta({80, 110});
        // Ranks above 10 have a picture of their own in each suit, while the others share the
        // plain suit picture: card 24 takes card_heart12, card 14 (rank 2) takes card_heart.
        s->AddComponent<Image>().SetSprite(ResourceDataBase::SpriteGet(
            "GameScreen", std::string("card_") + suits[c / 13] + (rank > 10 ? std::to_string(rank) : "")));
    }
    for (const char* name : {"steps", "score", "time"}) {
        Node* t = canvas->CreateChild(name);
        t->SetSizeDelta({120, 30});
        t->AddComponent<Text>().text = "00:00:00";
    }
}

// Finds its nodes by name, so BuildTable has to run first.
void StartTweens() {
    Node* canvas = Engine::Get().Find("Canvas");
    for (int c = 0; c < 60; ++c) {
        // Sixty tweens on 52 cards: the index wraps, so cards 0 to 7 carry two each.
        Node* card = canvas->Find("card" + std::to_string(c % 52));
        // The loop count of -1 keeps the tweens running however many frames are timed, so that
        // late frames cost the same as early ones.
        Tweens::MoveLocal(card, card->LocalPosition() + Vec3(30, -30, 0), 2).SetUpdate(true).SetLoops(-1);
    }
}

void BM_FrameUpdate(benchmark::State& state) {
    HeadlessBackend backend(1280, 768);
    Engine::Reset();
    ResourceDataBase::Intial();
    BuildTable();
    StartTweens();
    for (auto _ : state) backend.Step();
    state.counters["nodes"] = 150;
    // Read before the reset below, while the scene and its tweens still exist.
    state.counters["tweens"] = Tweens::ActiveCount();
    Engine::Reset();
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_OffscreenRender(benchmark::State& state) {
    HeadlessBackend backend(1280, 768);
    Engine::Reset();
    ResourceDataBase::Intial();
    BuildTable();
    backend.Step();
    const std::string file = (std::filesystem::temp_directory_path() / "cardmere_bench.png").string();
    backend.Screenshot(file);  // warms the texture caches
    // No step runs between the renders, so the same unchanged scene is drawn each time and only
    // the drawing is timed.
    for (auto _ : state) backend.Render();
    std::filesystem::remove(file);
    Engine::Reset();
}
BENCHMARK(BM_OffscreenRender)->Unit(benchmark::kMillisecond);

// What a resting window pays per frame it runs to learn whether to draw it.
void BM_FrameFingerprint(benchmark::State& state) {
    // No tweens are started here: the table is at rest and each pass takes the fingerprint of the
    // same frame.
    HeadlessBackend backend(1280, 768);
    Engine::Reset();
    ResourceDataBase::Intial();
    BuildTable();
    backend.Step();
    for (auto _ : state) benchmark::DoNotOptimize(FramePacer::Fingerprint());
    Engine::Reset();
}
BENCHMARK(BM_FrameFingerprint)->Unit(benchmark::kMicrosecond);

void BM_HeadlessStartup(benchmark::State& state) {
    const std::string exe = std::string(CARDMERE_BINARY_DIR) + "/m/src_app/cardmere";
    const std::string data = (std::filesystem::temp_directory_path() / "cardmere_bench_data").string();
    // The doubled backslashes leave the \n for the shell's printf to turn into line ends. A
    // pipeline returns the status of its last command, here the game, so the check in the loop
    // sees the game fail and not printf.
    const std::string cmd = "printf 'step 0 1\\nquit\\n' | " + exe + " --headless --data-dir " + data + " >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("cardmere --headless failed");
    }
    // Removed only after the loop, so later runs start on whatever the earlier ones left in the
    // folder.
    std::filesystem::remove_all(data);
}
// Each pass starts a shell and a whole process, so the count is fixed at ten instead of being left
// to the library.
BENCHMARK(BM_HeadlessStartup)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
