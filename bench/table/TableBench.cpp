// The table's assists in the headless game: the move search (a dealt table, and a
// draw-three table where nothing is found, the longest search), the auto-complete
// look-ahead, one frame of update while an automatic collection plays 51 cards out, and
// one frame while the analysis worker runs on a table that changes every frame.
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
#include "engine/tween/Tweens.h"
#include "table/GamePage.h"
#include "table/TableAnalysis.h"

namespace {

namespace fs = std::filesystem;

struct CardLay {
    Suit suit;
    int number;
    bool faceUp;
};

// The headless game on its dealt play scene.
class Game {
public:
    explicit Game(int cardMode = 1) {
        dir_ = fs::temp_directory_path() / ("cardmere_bench_table_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        engine::Assets::SetRoot(std::string(CARDMERE_SOURCE_DIR) + "/assets");
        options_.dataDir = dir_.string();
        options_.seed = 5;
        options_.scene = "playScene";
        std::string error;
        app::App::Boot(options_, error);
        GameData::Instance().cardMode = cardMode;
        session_ = std::make_unique<app::HeadlessSession>(options_);
        session_->Start();
        session_->Execute("step 2");
    }
    ~Game() {
        session_.reset();
        app::App::Shutdown();
        fs::remove_all(dir_);
    }
    GamePage& Page() { return *GamePage::Instance; }
    void Step() { session_->Backend().Step(); }

    // Every pile emptied and laid out anew, at rest, as play would leave it.
    void Lay(const std::vector<CardLay>& stock, const std::vector<CardLay>& waste, const std::vector<std::vector<CardLay>>& columns) {
        GamePage& page = Page();
        page.CancelSelectCardList(true);
        page.ClearLists();
        engine::Tweens::KillAll(false);
        auto make = [&](const CardLay& s, engine::Node* parent, int code) {
            PokerCard* card = page.MakeCard(s.suit, s.number, parent);
            page.ConnectCard(*card);
            if (s.faceUp) card->SetIsBack(false);
            card->CardColumn = code;
            card->IsInGamePool = code != -2;
            return card;
        };
        for (const CardLay& s : stock) {
            PokerCard* card = make({s.suit, s.number, false}, page.washTransform, -2);
            card->SetCurrentAndTarget(page.initialCardsPosition);
            page.washedCardsList.push_back(card);
        }
        for (const CardLay& s : waste) {
            PokerCard* card = make({s.suit, s.number, true}, page.openTransform, -1);
            card->SetCurrentAndTarget({page.initialCardsPosition.x, page.OpenCardLocalPositionY, 0});
            page.OpenCardsList.push_back(card);
        }
        for (size_t c = 0; c < columns.size(); ++c) {
            engine::Vec3 place = page.ColumnBase(static_cast<int>(c));
            for (const CardLay& s : columns[c]) {
                auto& column = page.DealCardsTotalList[c];
                if (!column.empty()) place.y -= column.back()->IsBack() ? GamePage::FaceDownSpacing : GamePage::FaceUpSpacing;
                PokerCard* card = make(s, page.DealAreaTransforms[c], static_cast<int>(c));
                card->CardIndex = static_cast<int>(column.size());
                card->SetCurrentDepth(5 * static_cast<int>(column.size()) + 5);
                card->SetCurrentAndTarget(place);
                column.push_back(card);
            }
        }
        page.RefreshWashedCardListCollider();
        page.RefreshOpenListCollider();
        page.StepActions->clear();
        page.ResyncModel();
        GameData::Instance().state = GameState::Playing;
        page.SetMaskForDealCard(false);
        Step();
    }

private:
    fs::path dir_;
    app::Options options_;
    std::unique_ptr<app::HeadlessSession> session_;
};

std::vector<CardLay> SuitDown(Suit suit) {
    std::vector<CardLay> out;
    for (int n = 13; n >= 1; --n) out.push_back({suit, n, true});
    return out;
}

void BM_MoveSearchDealt(benchmark::State& state) {
    Game game;
    GamePage& page = game.Page();
    for (auto _ : state) benchmark::DoNotOptimize(page.SearchMove());
}
BENCHMARK(BM_MoveSearchDealt)->Unit(benchmark::kNanosecond);

// Nothing to play, in draw three with 20 cards in the stock and 15 in the waste: every
// step runs to its end, the passes through stock and waste included.
void BM_MoveSearchNothingFound(benchmark::State& state) {
    Game game(3);
    const std::vector<std::vector<CardLay>> columns = {
        {{Suit::Spade, 1, false}, {Suit::Spade, 8, false}, {Suit::Spade, 2, true}},
        {{Suit::Heart, 1, false}, {Suit::Club, 8, false}, {Suit::Club, 2, true}},
        {{Suit::Club, 1, false}, {Suit::Heart, 5, false}, {Suit::Heart, 9, true}},
        {{Suit::Diamond, 1, false}, {Suit::Diamond, 5, false}, {Suit::Diamond, 9, true}},
        {{Suit::Spade, 11, false}, {Suit::Spade, 6, true}},
        {{Suit::Club, 11, false}, {Suit::Club, 6, true}},
        {{Suit::Heart, 12, true}},
    };
    bool used[4][14] = {};
    for (auto& column : columns)
        for (auto& s : column) used[static_cast<int>(s.suit)][s.number] = true;
    std::vector<CardLay> rest;
    for (int s = 0; s < 4; ++s)
        for (int n = 1; n <= 13; ++n)
            if (!used[s][n]) rest.push_back({static_cast<Suit>(s), n, false});
    const std::vector<CardLay> stock(rest.begin(), rest.begin() + 20);
    const std::vector<CardLay> waste(rest.begin() + 20, rest.end());
    game.Lay(stock, waste, columns);
    GamePage& page = game.Page();
    if (page.SearchMove().kind != HintMove::Kind::None) state.SkipWithError("the table has a move");
    for (auto _ : state) benchmark::DoNotOptimize(page.SearchMove());
    state.counters["stock"] = 20;
    state.counters["waste"] = 15;
}
BENCHMARK(BM_MoveSearchNothingFound)->Unit(benchmark::kNanosecond);

// All 52 cards in four columns, each suit from the King down to the Ace on top: the
// look-ahead plays 13 rounds of four cards.
void BM_LookAheadWholeDeck(benchmark::State& state) {
    Game game;
    game.Lay({}, {}, {SuitDown(Suit::Spade), SuitDown(Suit::Heart), SuitDown(Suit::Club), SuitDown(Suit::Diamond)});
    GamePage& page = game.Page();
    if (!page.CanAutoComplete()) state.SkipWithError("the deck does not play out");
    for (auto _ : state) benchmark::DoNotOptimize(page.CanAutoComplete());
}
BENCHMARK(BM_LookAheadWholeDeck)->Unit(benchmark::kNanosecond);

void BM_LookAheadDealt(benchmark::State& state) {
    Game game;
    GamePage& page = game.Page();
    for (auto _ : state) benchmark::DoNotOptimize(page.CanAutoComplete());
}
BENCHMARK(BM_LookAheadDealt)->Unit(benchmark::kNanosecond);

// Frames of the whole game while the automatic collection plays 51 cards onto the
// foundations (the King of diamonds stays in the stock, so no win dialog comes): the
// rounds, the flights and the page's update.
void BM_FrameDuringCollection(benchmark::State& state) {
    Game game;
    std::vector<CardLay> diamonds = SuitDown(Suit::Diamond);
    diamonds.erase(diamonds.begin());
    const std::vector<std::vector<CardLay>> columns{SuitDown(Suit::Spade), SuitDown(Suit::Heart), SuitDown(Suit::Club), diamonds};
    auto start = [&] {
        game.Lay({{Suit::Diamond, 13, false}}, {}, columns);
        game.Page().OnAutoCompleteRelease();
    };
    start();
    long frames = 0;
    long collections = 0;
    for (auto _ : state) {
        game.Step();
        ++frames;
        if (!game.Page().tagForCheckCollection) {
            state.PauseTiming();
            for (int i = 0; i < 12; ++i) game.Step();  // the last flights land
            ++collections;
            start();
            state.ResumeTiming();
        }
    }
    state.counters["frames/collection"] = collections ? static_cast<double>(frames) / static_cast<double>(collections) : 0;
}
BENCHMARK(BM_FrameDuringCollection)->Unit(benchmark::kMicrosecond);

// Frames of the whole game while the analysis worker runs: before each frame a card is
// drawn (or the waste turned back, whose landing takes a while), untimed, and nothing is
// answered from known verdicts, so a frame after a change works out the position, hands
// it over (calling off the analysis under way) and polls the queue: the most a frame
// pays for the analysis. The flights of the cards are in the figure too.
void BM_FrameWhileAnalysing(benchmark::State& state) {
    Game game(static_cast<int>(state.range(0)));
    long busy = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GamePage& page = game.Page();
        if (!page.IsDealMaskOn()) {
            if (page.washedCardsList.empty()) page.OnResetBackCardsRelease();
            else page.ClickCardBackToOpen(nullptr);
        }
        if (page.analysis) page.analysis->ForgetVerdicts();
        state.ResumeTiming();
        game.Step();
        ++frames;
        if (page.analysis && page.analysis->Current() == TableAnalysis::Status::Thinking) ++busy;
    }
    state.counters["thinking share"] = frames ? static_cast<double>(busy) / static_cast<double>(frames) : 0;
    state.counters["steps/frame"] = frames ? static_cast<double>(game.Page().StepActions->size()) / static_cast<double>(frames) : 0;
    state.counters["posted/frame"] =
        frames && game.Page().analysis ? static_cast<double>(game.Page().analysis->Posted()) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_FrameWhileAnalysing)->Arg(1)->Arg(3)->ArgName("draw")->Unit(benchmark::kMicrosecond);

// The analysis' own part of a frame after a change, alone: the table compared, its
// position worked out and handed over, the queue polled, the mark kept up to date.
void BM_AnalysisUpdateAfterAChange(benchmark::State& state) {
    Game game(static_cast<int>(state.range(0)));
    GamePage& page = game.Page();
    for (auto _ : state) {
        state.PauseTiming();
        if (page.washedCardsList.empty()) {
            page.OnResetBackCardsRelease();
            for (int i = 0; i < 200 && page.IsDealMaskOn(); ++i) game.Step();
        } else {
            page.ClickCardBackToOpen(nullptr);
        }
        page.analysis->ForgetVerdicts();
        state.ResumeTiming();
        page.analysis->Update();
    }
    state.counters["posted/update"] = static_cast<double>(page.analysis->Posted()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AnalysisUpdateAfterAChange)->Arg(1)->Arg(3)->ArgName("draw")->Unit(benchmark::kMicrosecond);

} // namespace
