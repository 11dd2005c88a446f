// The game as the headless application runs it: `--deal` puts a known table up, the
// line protocol's pointer commands drag and tap real cards, and `state` reads it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/HeadlessSession.h"
#include "data/GameData.h"
#include "engine/core/Engine.h"
#include "journal/StepAction.h"
#include "table/values/PokerCardsForRestart.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A deal record with chosen cards at chosen record entries, the rest in a fixed order.
// Column c's face-up card is entry 51, 44, 38, 33, 29, 26, 24 for c = 0..6; the first
// card drawn is entry 23.
std::string DealWith(const std::vector<std::pair<int, PokerCardsForRestart>>& placed) {
    std::vector<PokerCardsForRestart> record(52);
    std::vector<bool> taken(52, false);
    std::vector<PokerCardsForRestart> rest;
    for (auto& [entry, card] : placed) {
        record[entry] = card;
        taken[entry] = true;
    }
    for (int s = 0; s < 4; ++s)
        for (int n = 1; n <= 13; ++n) {
            PokerCardsForRestart card(static_cast<Suit>(s), n);
            if (std::none_of(placed.begin(), placed.end(), [&](auto& p) { return p.second == card; })) rest.push_back(card);
        }
    size_t next = 0;
    for (int k = 0; k < 52; ++k)
        if (!taken[k]) record[k] = rest[next++];
    return PokerCardsForRestart::JoinList(record);
}

const std::string kDeal = DealWith({
    {51, {Suit::Spade, 13}},   // column 0: K of spades
    {44, {Suit::Heart, 12}},   // column 1: Q of hearts
    {38, {Suit::Diamond, 10}}, // column 2: 10 of diamonds
    {33, {Suit::Spade, 1}},    // column 3: Ace of spades
    {29, {Suit::Club, 5}},     // column 4: 5 of clubs
    {23, {Suit::Club, 11}},    // first draw: J of clubs
});

class TableEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = fs::path(::testing::TempDir()) / ("cardmere_table_e2e_" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
        options.dataDir = dataDir.string();
        options.seed = 11;
        options.deal = kDeal;
        options.hasDeal = true;
        std::string error;
        ASSERT_TRUE(app::App::Boot(options, error)) << error;
        session = std::make_unique<app::HeadlessSession>(options);
        session->Start();
        Run("step 1.5");
    }
    void TearDown() override {
        session.reset();
        app::App::Shutdown();
        fs::remove_all(dataDir);
    }
    json Run(const std::string& line) {
        json answer = json::parse(session->Execute(line));
        EXPECT_TRUE(answer.value("ok", false)) << line << ": " << answer.dump();
        return answer;
    }
    json State() { return Run("state"); }
    // "KS" for a card of the state.
    static std::string Name(const json& card) {
        static const char* ranks[] = {"?", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
        const std::string suit = card["suit"];
        return std::string(ranks[card["number"].get<int>()]) + suit[0] + (card["faceUp"].get<bool>() ? "" : "#");
    }
    static std::vector<std::string> Names(const json& pile) {
        std::vector<std::string> out;
        for (auto& c : pile) out.push_back(Name(c));
        return out;
    }
    static std::string Top(const json& pile) { return pile.empty() ? "" : Name(pile.back()); }
    void Drag(float x0, float y0, float x1, float y1) {
        Run("down " + std::to_string(x0) + " " + std::to_string(y0));
        for (int i = 1; i <= 5; ++i) {
            const float t = i / 5.0f;
            Run("move " + std::to_string(x0 + (x1 - x0) * t) + " " + std::to_string(y0 + (y1 - y0) * t));
        }
        Run("up " + std::to_string(x1) + " " + std::to_string(y1));
        Run("step 0.3");
    }
    void Tap(float x, float y) {
        Run("down " + std::to_string(x) + " " + std::to_string(y));
        Run("step 0.02");
        Run("up " + std::to_string(x) + " " + std::to_string(y));
        Run("step 0.3");
    }

    fs::path dataDir;
    app::Options options;
    std::unique_ptr<app::HeadlessSession> session;
};

TEST_F(TableEndToEnd, ADealFromTheCommandLineIsPlayedByPointer) {
    json s = State();
    ASSERT_EQ(s["columns"].size(), 7u);
    EXPECT_EQ(Top(s["columns"][0]), "KS");
    EXPECT_EQ(Top(s["columns"][1]), "QH");
    EXPECT_EQ(s["stock"].size(), 24u);
    EXPECT_EQ(Top(s["stock"]), "JC#");
    EXPECT_EQ(s["stateName"], "Playing");
    EXPECT_EQ(s["scoreMode"], 2);
    EXPECT_EQ(s["cardMode"], 1);
    EXPECT_EQ(s["flipCardCount"], -1);
    EXPECT_EQ(s["hintMask"], false);
    EXPECT_EQ(s["autoCompleteHeight"], -63);
    EXPECT_EQ(s["backKeys"], json::array({"GamePage"}));
    EXPECT_EQ(s["columns"][1][1]["x"], -77);
    EXPECT_EQ(s["columns"][1][1]["y"], 43);
    EXPECT_EQ(s["columns"][1][1]["pile"], 1);

    // Drag the Q of hearts by its visible top onto the K of spades.
    Drag(-77, 80, -163, 40);
    s = State();
    EXPECT_EQ(Names(s["columns"][0]), (std::vector<std::string>{"KS", "QH"}));
    EXPECT_EQ(s["columns"][1].size(), 1u);
    EXPECT_TRUE(s["columns"][1][0]["faceUp"].get<bool>());  // turned up
    EXPECT_EQ(s["journal"], json::array({"1_0_1_True_False"}));
    EXPECT_EQ(s["score"], 5);
    EXPECT_EQ(s["steps"], 1);
    EXPECT_EQ(s["columns"][0][1]["y"], 27);

    // Press the stock: the J of clubs is drawn.
    Tap(-324, -80);
    s = State();
    EXPECT_EQ(Names(s["waste"]), std::vector<std::string>{"JC"});
    EXPECT_EQ(s["waste"][0]["x"], -312);
    EXPECT_EQ(s["waste"][0]["y"], 50);

    // Tap the J, then tap the Q: it flies there.
    Tap(-312, 50);
    EXPECT_EQ(Names(State()["held"]), std::vector<std::string>{"JC"});
    Tap(-163, 27);
    s = State();
    EXPECT_EQ(Names(s["columns"][0]), (std::vector<std::string>{"KS", "QH", "JC"}));
    EXPECT_TRUE(s["held"].empty());
    EXPECT_EQ(s["score"], 10);

    // A refused drop flies back: the 10 of diamonds onto the 5 of clubs.
    Drag(9, 70, 181, 40);
    s = State();
    EXPECT_EQ(Top(s["columns"][2]), "10D");
    EXPECT_EQ(s["columns"][2].back()["x"], 9);
    EXPECT_EQ(s["columns"][2].back()["y"], 37);

    // The Ace of spades dragged up to the first foundation.
    Drag(95, 60, 142, 208);
    s = State();
    EXPECT_EQ(Names(s["foundations"][0]), std::vector<std::string>{"AS"});
    EXPECT_EQ(s["foundations"][0][0]["x"], 142);
    EXPECT_EQ(s["foundations"][0][0]["y"], 179);
    EXPECT_EQ(s["score"], 25);
    EXPECT_EQ(s["steps"], 4);
    EXPECT_EQ(s["journal"], json::array({"1_0_1_True_False", "-2_-1_1_False_False", "-1_0_1_False_False",
                                         "3_7_1_True_False"}));
    // The journal's text form reads back to the page's records.
    for (auto& text : s["journal"]) {
        auto step = StepAction::StringToStepAction(text.get<std::string>());
        ASSERT_TRUE(step.has_value());
        EXPECT_EQ(step->ToString(), text.get<std::string>());
    }

    // The clock ran from the end of the deal; the back key asks for the pause dialog.
    EXPECT_NE(s["clock"], "00:00:00");
    Run("back");
    Run("step 0.1");
    s = State();
    EXPECT_EQ(s["requestedDialogs"], json::array({"PausePop"}));
}

TEST_F(TableEndToEnd, ARefusedDealStopsTheStart) {
    app::Options bad = options;
    std::string error;
    bad.deal = kDeal.substr(0, kDeal.rfind('_'));
    EXPECT_FALSE(app::App::Boot(bad, error));
    EXPECT_NE(error.find("51 entries"), std::string::npos) << error;
    bad.deal = "13|Spade_" + kDeal.substr(kDeal.find('_') + 1);
    EXPECT_FALSE(app::App::Boot(bad, error));
    EXPECT_NE(error.find("twice"), std::string::npos) << error;
}

TEST_F(TableEndToEnd, StateNeedsTheTable) {
    session->Execute("step 0.1");
    engine::Engine::Get().RequestScene("homeScene");
    Run("step 0.1");
    const json s = json::parse(session->Execute("state"));
    EXPECT_FALSE(s.value("ok", true));
    EXPECT_NE(s.dump().find("play scene"), std::string::npos);
}

} // namespace
