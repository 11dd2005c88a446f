/*
 * Plays a list of solver moves on a freshly booted headless game and checks the table after each
 * one. Replay owns the session and its folder, and PlaySolution sends it text commands and reads
 * the JSON state it answers. For each move the state is taken, the move becomes a tap or a drag,
 * frames pass, and a second state is compared with the first. A drag starts from the card position
 * in the state taken just before it, so an older state must not be used.
 */
#include "replay/SolutionPlay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/HeadlessSession.h"
#include "data/GameData.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace testsupport {

namespace {

struct Replay {
    std::unique_ptr<app::HeadlessSession> session;
    fs::path dir;

    Replay(const std::string& deal, int draw, uint64_t seed, const std::string& tag) {
        dir = fs::path(::testing::TempDir()) / ("cardmere_replay_" + std::to_string(::getpid()) + "_" + tag);
        fs::remove_all(dir);
        app::Options o;
        o.dataDir = dir.string();
        o.seed = seed;
        o.deal = deal;
        o.hasDeal = true;
        std::string error;
        // An ASSERT cannot stand in a constructor, so a failed boot is recorded and the lines
        // below still run.
        EXPECT_TRUE(app::App::Boot(o, error)) << error;
        session = std::make_unique<app::HeadlessSession>(o);
        GameData::Instance().cardMode = draw;
        GameData::Instance().scoreMode = 2;
        session->Start();
        Run("step 1.5");
    }
    // This also runs when a failed ASSERT leaves PlaySolution early. The folder goes last, once
    // session and application are gone.
    ~Replay() {
        session.reset();
        app::App::Shutdown();
        fs::remove_all(dir);
    }
    json Run(const std::string& line) {
        if (!session) return json::object();
        return json::parse(session->Execute(line));
    }
    json State() { return Run("state"); }
};

std::string CardName(const json& card) {
    return card["suit"].get<std::string>() + std::to_string(card["number"].get<int>());
}

// The two negative codes are tested first because `code <= 6` holds for them too. The reference
// returned points into `state`.
const json& Pile(const json& state, int code) {
    if (code == -2) return state["stock"];
    if (code == -1) return state["waste"];
    if (code <= 6) return state["columns"][code];
    return state["foundations"][code - 7];
}

// A dialog in either list counts, so one that is requested but not yet among `dialogs` is found
// too.
bool HasDialog(const json& state, const std::string& name) {
    for (auto& d : state["dialogs"]) if (d == name) return true;
    for (auto& d : state["requestedDialogs"]) if (d == name) return true;
    return false;
}

// Drags the top card of `from` so that it comes to rest over pile `to`.
void Drag(Replay& r, const json& state, int from, int to) {
    const json& top = Pile(state, from).back();
    const float x0 = top["x"].get<float>(), y0 = top["y"].get<float>();
    // The drop point follows from the pile code alone. Column 6 gives x = 353 and foundation 10
    // gives 352, so there it is y, 0 or 179, that tells the two apart.
    const float x1 = to <= 6 ? -163.0f + 86.0f * to : 142.0f + 70.0f * (to - 7);
    const float y1 = to <= 6 ? 0.0f : 179.0f;
    r.Run("down " + std::to_string(x0) + " " + std::to_string(y0));
    r.Run("step 0.017 1");
    for (int i = 1; i <= 6; ++i) {
        const float t = i / 6.0f;
        r.Run("move " + std::to_string(x0 + (x1 - x0) * t) + " " + std::to_string(y0 + (y1 - y0) * t));
        r.Run("step 0.017 1");
    }
    r.Run("up " + std::to_string(x1) + " " + std::to_string(y1));
    r.Run("step 0.4");
}

// Held cards are counted as well, so the sum is still 52 while cards are in the hand.
size_t Cards(const json& state) {
    size_t n = state["stock"].size() + state["waste"].size() + state["held"].size();
    for (auto& c : state["columns"]) n += c.size();
    for (auto& f : state["foundations"]) n += f.size();
    return n;
}

} // namespace

void PlaySolution(const std::string& deal, int draw, uint64_t seed, const std::string& tag,
                  const solver::SolveResult& result) {
    Replay r(deal, draw, seed, tag);
    for (size_t i = 0; i < result.moves.size(); ++i) {
        const solver::SolutionMove& m = result.moves[i];
        const json before = r.State();
        ASSERT_TRUE(before["ok"]) << before.dump();
        ASSERT_FALSE(HasDialog(before, "GameOverPop")) << "game over before move " << i << " " << m.Text();
        const size_t journal = before["journal"].size();
        if (m.kind == solver::MoveKind::Draw) {
            // Calling back() on an empty array is undefined, so the stock is checked before its
            // last card is named.
            ASSERT_FALSE(before["stock"].empty()) << "move " << i;
            r.Run("tap " + CardName(before["stock"].back()));
            r.Run("step 0.3");
        } else if (m.kind == solver::MoveKind::Recycle) {
            const size_t waste = before["waste"].size();
            r.Run("tap btnResetBackCards");
            // Ten waste cards give 0.1 * 12 + 0.3 = 1.5 seconds.
            r.Run("step " + std::to_string(0.1 * (waste + 2) + 0.3));
        } else {
            Drag(r, before, m.from, m.to);
        }
        const json after = r.State();
        ASSERT_EQ(Cards(after), 52u);
        ASSERT_TRUE(after["held"].empty()) << "move " << i << " " << m.Text() << " left cards held";
        ASSERT_EQ(after["journal"].size(), journal + 1)
            << "the game refused move " << i << " " << m.Text();
        if (m.kind == solver::MoveKind::Move) {
            const json& target = Pile(after, m.to);
            ASSERT_GE(target.size(), static_cast<size_t>(m.count));
            // The newest journal entry has to begin with the code of the source pile: for a move
            // from the waste, "-1" must be found at position 0. A code found later or not at all
            // fails.
            ASSERT_EQ(after["journal"].back().get<std::string>().substr(0, 4).find(std::to_string(m.from)), 0u)
                << after["journal"].back();
        }
    }
    r.Run("step 2");
    const json end = r.State();
    for (auto& f : end["foundations"]) EXPECT_EQ(f.size(), 13u);
    EXPECT_TRUE(HasDialog(end, "WinPop")) << end["dialogs"].dump() << end["requestedDialogs"].dump();
}

} // namespace testsupport
