// Saving and continuing: the table captured into GameData and rebuilt by the next game
// page (faces, places, pressable cards, counters, clock, journal), through the stored
// preferences as a new process reads them, damaged snapshots, and two runs of the real
// executable.
#include "AssistFixture.h"

#include <sys/wait.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "table/values/PokerCardsForRestart.h"

namespace tabletest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class Saving : public AssistTest {
protected:
    // Every card with what a continued game must give back: pile, face, place, the
    // presses it takes, the foundation face scale.
    Lines Describe() {
        Lines out;
        for (int code = -2; code <= 10; ++code) {
            const auto& pile = *Page().PileOf(code);
            for (size_t i = 0; i < pile.size(); ++i) {
                const PokerCard* c = pile[i];
                const engine::Vec3 p = c->CurentPosition();
                char line[160];
                std::snprintf(line, sizeof line, "%d/%zu %s @%.2f,%.2f col=%d pool=%d face=%d back=%d drag=%d scale=%.2f",
                              code, i, Short(*c).c_str(), p.x, p.y, c->CardColumn, c->IsInGamePool,
                              !c->IsBack() && c->FaceButtonEnabled(), c->IsBack() && c->BackButtonEnabled(),
                              c->DragEnabled(), c->CardNumberSprite->node()->LocalScale().x);
                out.push_back(line);
                EXPECT_EQ(c->mTransform->Parent(), Page().PileTransform(code)) << line;
            }
        }
        return out;
    }
    struct Counters {
        int score, steps;
        std::string clock;
        Lines journal;
        int flips;
        bool operator==(const Counters&) const = default;
    };
    Counters Now() {
        return {Page().score, Data().steps, Text("Middle/timeIcon/Text"), Journal(), Data().flipCardCount};
    }
    // The application's save, then a new process: records and preferences read back
    // from the disk, the play scene loaded anew.
    void SaveAndContinue() {
        GameRoot::Instance->DataSave();
        GameData::ResetInstance();
        PlayerData::ResetInstance();
        CommonSetting::ResetInstance();
        engine::PlayerPrefs::Reload();
        ASSERT_TRUE(Data().IsContinue);
        engine::Engine::Get().RequestScene("playScene");
        Step();
        ASSERT_NE(GamePage::Instance, nullptr);
    }
    // Plays the moves the hint button finds, completing each by a press on its target.
    void PlayFound(int moves) {
        for (int i = 0; i < moves; ++i) {
            const HintMove m = Page().SearchMove();
            if (m.kind == HintMove::Kind::None) return;
            if (m.kind == HintMove::Kind::Draw) {
                if (Page().washedCardsList.empty()) Page().OnResetBackCardsRelease();
                else Page().ClickCardBackToOpen(nullptr);
            } else {
                // The hint puts the source in the hand; a press on the target puts it down.
                Page().OnHintRelease();
                auto& column = Page().DealCardsTotalList[m.target < 7 ? m.target : 0];
                if (m.target >= 7) Page().OnCollectAreaRelease(m.target - 7);
                else if (column.empty()) Page().OnCardAreaRelease(m.target);
                else column.back()->OnSeclected();
            }
            Run(0.6f);
        }
    }
    void UndoAll() {
        while (!Page().StepActions->empty()) Undo();
        Run(0.5f);
    }
};

TEST_F(Saving, AGameSavedMidPlayWithHeldCardsIsContinuedExactlyAndUndoneToTheDeal) {
    const Lines dealt = Describe();
    const Counters start = Now();
    PlayFound(14);
    ASSERT_GE(Journal().size(), 8u);
    // A run held in the hand when the application goes away goes back to its column.
    PokerCard* held = nullptr;
    for (auto& column : Page().DealCardsTotalList)
        if (!column.empty() && !column.back()->IsBack()) held = column.back();
    ASSERT_NE(held, nullptr);
    held->OnSeclected();
    ASSERT_FALSE(Page().SelectedCardsList.empty());
    GameRoot::Instance->DataSave();
    EXPECT_TRUE(Page().SelectedCardsList.empty());
    const Lines table = Describe();
    const Counters counters = Now();
    bool faceDownInAColumn = false;
    for (auto& column : Page().DealCardsTotalList)
        for (PokerCard* c : column) faceDownInAColumn |= c->IsBack();
    EXPECT_TRUE(faceDownInAColumn);

    SaveAndContinue();
    EXPECT_EQ(Describe(), table);
    EXPECT_EQ(Now(), counters);
    EXPECT_EQ(Data().state, GameState::Playing);
    EXPECT_EQ(Page().StepActions, Data().stepActions) << "the page and the record share one journal";
    EXPECT_FALSE(Page().IsDealMaskOn());
    // The clock goes on from the saved time.
    Run(1.0f);
    EXPECT_NE(Text("Middle/timeIcon/Text"), counters.clock);

    // Undone past the save, back to the deal.
    UndoAll();
    EXPECT_EQ(Describe(), dealt);
    EXPECT_EQ(Page().score, start.score);
}

TEST_F(Saving, ACardStillTurningUpIsSavedFaceUpAndACardFaceDownStaysSo) {
    Lay("s=3D c0=#5C,#9H,AH c1=KS");
    PokerCard* ace = Card("AH");
    ace->OnSeclected();
    Page().OnCollectAreaRelease(0);
    ASSERT_TRUE(Card("9H")->IsBack()) << "its turn has only begun";
    GameRoot::Instance->DataSave();
    const Lines table = Describe();
    SaveAndContinue();
    EXPECT_EQ(Describe(), table);
    EXPECT_EQ(Piles(), "s=#3D c0=#5C,9H c1=KS f0=AH");
    PokerCard* down = Card("5C");
    EXPECT_TRUE(down->IsBack());
    EXPECT_FALSE(down->BackButtonEnabled());
    EXPECT_FALSE(down->CardBgSprite->node()->ActiveSelf());
    EXPECT_EQ(Page().score, 15);
    // Nothing turns a second time, and the journal still takes the move back.
    Run(0.5f);
    EXPECT_EQ(Page().score, 15);
    Undo();
    Run(0.5f);
    EXPECT_EQ(Piles(), "s=#3D c0=#5C,#9H,AH c1=KS");
    EXPECT_EQ(Page().score, 0);
}

TEST_F(Saving, ASaveEndsARunningCollection) {
    // Saved between two rounds: the stored table and journal agree, and no later round
    // moves a card behind the snapshot's back.
    Lay("s=9D c0=2H,AH c1=AS");
    Page().OnBgDoubleClick();
    for (int frame = 0; frame < 20 && Journal().empty(); ++frame) Step();
    ASSERT_EQ(Journal().size(), 2u);
    GameRoot::Instance->DataSave();
    EXPECT_FALSE(Page().tagForCheckCollection);
    EXPECT_FALSE(Page().IsDealMaskOn());
    const Lines table = Describe();
    Run(0.5f);
    EXPECT_EQ(Describe(), table);
    SaveAndContinue();
    EXPECT_EQ(Describe(), table);
    EXPECT_EQ(Journal().size(), 2u);
    EXPECT_EQ(Page().score, 20);
}

TEST_F(Saving, TheStockKeepsItsSavedPlacesOnlyWithVersion127) {
    const std::string stock = "s=2C,3C,4C,5C,6C,7C,8C,9C,10C,JC,QC,KC c0=KS";
    Lay(stock);
    SaveAndContinue();
    EXPECT_EQ(Page().washedCardsList.front()->CurentPosition().x, Page().initialCardsPosition.x);
    EXPECT_EQ(Page().washedCardsList.back()->CurentPosition().x, Page().initialCardsPosition.x - 6);
    // A record from before the flag: the stock is laid at its place, unstepped.
    Lay(stock);
    CommonSetting::Instance().Version127 = false;
    GameRoot::Instance->DataSave();
    GameData::ResetInstance();
    engine::Engine::Get().RequestScene("playScene");
    Step();
    ASSERT_EQ(Page().washedCardsList.size(), 12u);
    for (PokerCard* c : Page().washedCardsList) EXPECT_EQ(c->CurentPosition(), Page().initialCardsPosition);
    EXPECT_TRUE(CommonSetting::Instance().Version127);
}

TEST_F(Saving, AContinuedGameAsksWhatItsTableNeeds) {
    // Already complete: the win dialog once more, 1.5 s after the set-up.
    Lay("f0=" + Seq('S', 1, 13) + " f1=" + Seq('H', 1, 13) + " f2=" + Seq('C', 1, 13) + " f3=" + Seq('D', 1, 13));
    SaveAndContinue();
    EXPECT_EQ(Page().WinWaitsStarted, 1);
    Run(1.6f);
    EXPECT_EQ(Requests("WinPop"), 1);
    CloseDialogs();
    // An empty stock that plays out: the auto-complete button comes into view.
    Lay("f0=" + Seq('S', 1, 10) + " f1=" + Seq('H', 1, 10) + " f2=" + Seq('C', 1, 10) + " f3=" + Seq('D', 1, 10) +
        " c0=KS,QH,JC c1=KH,QC,JD c2=KC,QD,JS c3=KD,QS,JH");
    SaveAndContinue();
    Run(0.6f);
    EXPECT_EQ(Page().AutoCompleteHeight(), 63);
    // Vegas without a pass left: the recycle button is gone from the start.
    Mode(3, 1);
    Data().flipCardCount = 1;
    Lay("w=2C c0=KS s=3H");
    SaveAndContinue();
    EXPECT_FALSE(Page().btnResetBackCards->ActiveSelf());
    EXPECT_TRUE(Page().unenableSpritebg->ActiveSelf());
    EXPECT_EQ(Page().score, -52);
    EXPECT_EQ(Text("Middle/scoreIcon/Text"), "-52");
}

TEST_F(Saving, ASnapshotWithImpossibleCardsStartsANewDeal) {
    const auto card = [](int id, Suit suit, int number, int column, bool back) {
        PokerCardOptions o;
        o.Id = id;
        o.CardSuit = suit;
        o.CardNumber = number;
        o.CardColumn = column;
        o.Isback = back;
        return o;
    };
    // A whole deck: the stock holds everything but the King of spades in column 0.
    auto whole = [&] {
        std::vector<std::vector<PokerCardOptions>> lists(13);
        for (int s = 0; s < 4; ++s)
            for (int n = 1; n <= 13; ++n) {
                if (s == 0 && n == 13) continue;
                lists[0].push_back(card(static_cast<int>(lists[0].size()), static_cast<Suit>(s), n, -2, true));
            }
        lists[2].push_back(card(0, Suit::Spade, 13, 0, false));
        return lists;
    };
    const struct {
        const char* name;
        std::function<void(std::vector<std::vector<PokerCardOptions>>&)> damage;
        bool continued;
    } cases[] = {
        {"the whole deck", [](auto&) {}, true},
        {"only the piles up to the last column", [](auto& l) { l.resize(9); }, true},
        {"piles after the 13th", [&](auto& l) { l.push_back({card(0, Suit::Heart, 1, 7, false)}); }, true},
        {"a card twice", [](auto& l) { l[0][3] = l[0][4]; }, false},
        {"a card missing", [](auto& l) { l[0].pop_back(); }, true},
        {"a rank that does not exist", [](auto& l) { l[0][0].CardNumber = 14; }, false},
        {"a suit that does not exist", [](auto& l) { l[0][0].CardSuit = static_cast<Suit>(7); }, false},
        {"nothing at all", [](auto& l) { l.clear(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto lists = whole();
        c.damage(lists);
        Data().PokerCardOptionsLists = lists;
        Data().IsContinue = true;
        Data().steps = 7;
        Data().stepActions->assign(3, *StepAction::StringToStepAction("-2_-1_1_False_False"));
        engine::LogCapture log;
        engine::Engine::Get().RequestScene("playScene");
        Step();
        if (c.continued) {
            EXPECT_EQ(Page().washedCardsList.size(), c.name == std::string("a card missing") ? 50u : 51u);
            EXPECT_EQ(Piles().substr(Piles().find(" c0=")), " c0=KS");
            EXPECT_EQ(Data().steps, 7);
            EXPECT_EQ(Journal().size(), 3u);
            EXPECT_FALSE(log.Contains("cannot be continued"));
            EXPECT_EQ(log.Contains("ones after the 13th are ignored"), c.name == std::string("piles after the 13th"));
        } else {
            EXPECT_TRUE(log.Contains("the saved table cannot be continued")) << Piles();
            Run(1.2f);
            EXPECT_EQ(Data().state, GameState::Playing);
            EXPECT_EQ(Page().washedCardsList.size(), 24u) << "a new deal was dealt";
            EXPECT_EQ(Data().steps, 0);
            EXPECT_TRUE(Journal().empty());
        }
        Data().stepActions = std::make_shared<std::vector<StepAction>>();
    }
}

// Two runs of the game itself: a game played and put in the background, the process
// ended, then started again with the play scene.
class SavedAcrossRuns : public ::testing::Test {
protected:
    fs::path dir = fs::path(::testing::TempDir()) / ("cardmere_assist_exe_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    // Runs the executable on a script; the answers, one per command.
    std::vector<json> Run(const std::string& script, const std::string& args) {
        const fs::path scriptFile = dir / "script.txt";
        const fs::path out = dir / "out.txt";
        std::ofstream(scriptFile) << script;
        const std::string exe = std::string(CARDMERE_BINARY_DIR) + "/m/src_app/cardmere";
        const std::string cmd = exe + " --script " + scriptFile.string() + " --data-dir " + (dir / "data").string() +
                                " " + args + " >" + out.string() + " 2>&1";
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
        std::vector<json> answers;
        std::ifstream in(out);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] == '{') answers.push_back(json::parse(line));
        return answers;
    }
    static int Seconds(const std::string& clock) {
        return std::stoi(clock.substr(0, 2)) * 3600 + std::stoi(clock.substr(3, 2)) * 60 + std::stoi(clock.substr(6, 2));
    }
};

TEST_F(SavedAcrossRuns, APausedGameIsContinuedByTheNextRun) {
    // A known deal: K of spades on column 0, Q of hearts on column 1, J of clubs drawn first.
    std::vector<PokerCardsForRestart> record;
    for (int s = 0; s < 4; ++s)
        for (int n = 1; n <= 13; ++n) record.emplace_back(static_cast<Suit>(s), n);
    auto put = [&](int entry, Suit suit, int number) {
        auto it = std::find(record.begin(), record.end(), PokerCardsForRestart(suit, number));
        std::iter_swap(it, record.begin() + entry);
    };
    put(51, Suit::Spade, 13);
    put(44, Suit::Heart, 12);
    put(23, Suit::Club, 11);
    std::ofstream(dir / "deal.txt") << PokerCardsForRestart::JoinList(record);

    const std::string play =
        "step 2.5\n"
        "down -77 80\nmove -120 60\nmove -163 40\nup -163 40\nstep 0.5\n"  // Q of hearts onto the K of spades
        "down -324 -80\nup -324 -80\nstep 0.5\n"                            // draw the J of clubs
        "down -312 50\nup -312 50\nstep 0.1\n"                              // hold it
        "state\npause\nquit\n";
    const auto first = Run(play, "--deal @" + (dir / "deal.txt").string());
    ASSERT_GE(first.size(), 13u);
    const json before = first[first.size() - 3];
    ASSERT_TRUE(before.value("ok", false)) << before.dump();
    ASSERT_EQ(before["held"].size(), 1u) << "the J of clubs is in the hand when the game goes away";
    ASSERT_EQ(before["journal"].size(), 2u);

    const auto second = Run("step 0.5\nstate\nquit\n", "--scene playScene");
    ASSERT_GE(second.size(), 2u);
    const json after = second[1];
    ASSERT_TRUE(after.value("ok", false)) << after.dump();
    EXPECT_EQ(after["stateName"], "Playing");
    // The held card went back to the waste when the game was saved.
    json expectedWaste = before["held"];
    for (auto& c : expectedWaste) c["pile"] = -1;
    for (const char* pile : {"stock", "waste", "columns", "foundations"}) {
        const json& want = std::string(pile) == "waste" ? expectedWaste : before[pile];
        const json& got = after[pile];
        ASSERT_EQ(got.size(), want.size()) << pile;
        auto same = [](const json& a, const json& b) {
            EXPECT_EQ(a["suit"], b["suit"]);
            EXPECT_EQ(a["number"], b["number"]);
            EXPECT_EQ(a["faceUp"], b["faceUp"]);
            EXPECT_EQ(a["pile"], b["pile"]);
        };
        if (std::string(pile) == "columns" || std::string(pile) == "foundations") {
            for (size_t i = 0; i < got.size(); ++i) {
                ASSERT_EQ(got[i].size(), want[i].size()) << pile << " " << i;
                for (size_t j = 0; j < got[i].size(); ++j) {
                    same(got[i][j], want[i][j]);
                    EXPECT_NEAR(got[i][j]["x"].get<double>(), want[i][j]["x"].get<double>(), 0.01);
                    EXPECT_NEAR(got[i][j]["y"].get<double>(), want[i][j]["y"].get<double>(), 0.01);
                }
            }
        } else {
            for (size_t i = 0; i < got.size(); ++i) same(got[i], want[i]);
        }
    }
    EXPECT_TRUE(after["held"].empty());
    EXPECT_EQ(after["waste"][0]["x"], -312);
    EXPECT_EQ(after["score"], before["score"]);
    EXPECT_EQ(after["steps"], before["steps"]);
    EXPECT_EQ(after["journal"], before["journal"]);
    const int was = Seconds(before["clock"]);
    const int now = Seconds(after["clock"]);
    EXPECT_GE(now, was);
    EXPECT_LE(now, was + 1);
}

} // namespace
} // namespace tabletest
