// Redo after every kind of undo (the table, points, counters and passes as the step first
// left them), several steps back and forth, a new move ending redo, the redo button and
// the undo/redo keys; and the double click that sends a card home.
#include "AssistFixture.h"

#include <functional>

#include "data/DoubleClickSetting.h"
#include "engine/core/Log.h"
#include "table/TableState.h"

namespace tabletest {
namespace {

using nlohmann::json;

// Lays out small tables, plays a step on them, takes it back and makes it again, then compares the
// whole described table, the journal, the points and the sounds. The helpers act through the same
// page and card calls that presses end in, and Run() lets flights and turns finish before a
// snapshot is taken. An undo moves a step from the journal to the redo side and a redo moves it
// back, so journal size shows where play stands. The later tests send cards home by double click
// and read the result from piles, journal and score.
class Redoing : public AssistTest {
protected:
    // The headless `state`, without the clock and the move counter (compared apart).
    json State() {
        json out;
        std::string error;
        EXPECT_TRUE(DescribeTableState(out, error)) << error;
        // Time passes between two snapshots, and the undo and the redo both raise the move
        // counter, so these two would differ even when the table is the same.
        out.erase("clock");
        out.erase("steps");
        return out;
    }
    void Draw() { Page().ClickCardBackToOpen(nullptr); }
    void Recycle() { Page().OnResetBackCardsRelease(); }
    void TapMove(const std::string& card, int target) {
        // The press puts the card in the hand and the release then places it. Targets 0 to 6 are
        // columns and 7 to 10 foundations, so target 8 reaches the release as foundation 1.
        Card(card)->OnSeclected();
        if (target >= 7) Page().OnCollectAreaRelease(target - 7);
        else Page().OnPlayerRelease(-99, target, false, true);
    }
    // Waits out the cool-down an undo leaves in popStepTime, so a test may call this straight
    // after Undo(). The redo is asked for even when none is possible, which some tests rely on.
    void Redo() {
        while (Page().popStepTime > 0) Step();
        Page().redo().Redo();
    }
    bool RedoShown() { return Find("Canvas/GamePage/btnRedo")->ActiveInHierarchy(); }
    // Two presses of a card 0.1 s apart, each with its release, as a mouse double click.
    void DoubleClick(const std::string& name) {
        PokerCard* card = Card(name);
        // A failed assertion leaves only this helper, so the calling test still goes on to its own
        // checks.
        ASSERT_NE(card, nullptr) << name;
        card->OnSeclected();
        card->OnCardClick();
        // Short enough for the second press to count as a double click; the taps 0.4 s apart
        // further down do not.
        Run(0.1f);
        card->OnSeclected();
        card->OnCardClick();
        Run(0.5f);
    }
};

TEST_F(Redoing, EveryKindOfUndoneStepIsMadeAgainExactly) {
    // A pass count of -1 means unlimited recycling. Score mode 3 is Vegas, and the card mode is
    // the number of cards a draw turns over.
    const struct {
        const char* name;
        int scoreMode;
        int cardMode;
        int passes;  // flipCardCount before the step
        std::string layout;
        std::function<void()> act;
        std::function<void()> before = nullptr;  // play that leads up to the step
    } cases[] = {
        {"draw one", 2, 1, -1, "s=3C,4D,5H w=QH c0=KS", [this] { Draw(); }},
        {"draw one onto a long waste", 2, 1, -1, "s=3C,4D w=2D,3D,4S,5D,6D,7D,8D,9D,10D,JD,QD c0=KS",
         [this] { Draw(); }},
        {"draw three", 2, 3, -1, "s=2C,3C,4C,5C,6C w=7H,8H c0=KS", [this] { Draw(); }},
        {"draw three of two", 2, 3, -1, "s=2C,3C w=9H c0=KS c1=QH", [this] { Draw(); }},
        {"draw the last card", 2, 1, -1, "s=2C w=3C c0=KS c1=QH", [this] { Draw(); }},
        {"recycle", 2, 1, -1, "w=2C,3C,4C c0=KS", [this] { Recycle(); }},
        {"recycle in Vegas, a pass used", 3, 3, 3, "w=2C,3C,4C,5C c0=KS", [this] { Recycle(); }},
        {"recycle of nothing in Vegas", 3, 3, 2, "c0=KS", [this] { Recycle(); }},
        {"waste onto a column", 2, 1, -1, "w=2C,QH c0=KS", [this] { TapMove("QH", 0); }},
        {"waste onto a column, draw three", 2, 3, -1, "s=QH,3D,2C c0=KS", [this] { TapMove("QH", 0); },
         [this] { Draw(); }},
        {"waste King onto an empty column", 2, 1, -1, "w=KH", [this] { TapMove("KH", 3); }},
        {"waste onto a foundation, Vegas", 3, 1, -1, "w=2C,AH", [this] { TapMove("AH", 7); }},
        {"run onto a column, turning a card up", 2, 1, -1, "c0=#5C,8H,7S c1=9S", [this] { Move("8H", ColumnPoint(1)); }},
        {"the upper part of a run", 2, 1, -1, "c0=#5C,10H,9S,8H c1=9C", [this] { Move("10H", ColumnPoint(1)); }},
        {"King run onto an empty column", 2, 1, -1, "c0=#5C,KH,QS", [this] { Move("KH", ColumnPoint(2)); }},
        {"column onto a foundation, turning a card up", 2, 1, -1, "c0=#5C,AH", [this] { TapMove("AH", 8); }},
        {"foundation onto a column", 2, 1, -1, "f0=AS,2S c0=3H", [this] { Move("2S", ColumnPoint(0)); }},
        {"Ace between foundations", 2, 1, -1, "f1=AS c0=KD", [this] { Move("AS", FoundationPoint(3)); }},
        {"collected by a double tap", 2, 1, -1, "c0=#5C,AH", [this] { Page().OnBgDoubleClick(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mode(c.scoreMode, c.cardMode);
        Data().flipCardCount = c.passes;
        Lay(c.layout);
        Run(0.3f);
        // Only the draw-three waste row plays ahead: the stock gives up its last card first, so
        // 2C, 3D and QH land on the waste with QH on top, ready for the King.
        if (c.before) c.before();
        Run(0.5f);
        // Taken after the lead-up, so the journal may already hold a record; that is why its size
        // is checked against this one and not against 1.
        const json before = State();
        const size_t journal = Journal().size();
        audio->Clear();
        c.act();
        Run(1.0f);
        const json made = State();
        const int steps = Data().steps;
        const auto sounds = Sounds();
        // Each row must write exactly one record, even the recycle of nothing. With more or fewer,
        // the single undo below would not match the step, so the test stops here.
        ASSERT_EQ(Journal().size(), journal + 1);
        EXPECT_FALSE(Page().redo().CanRedo());
        EXPECT_FALSE(RedoShown());

        Undo();
        Run(0.5f);
        EXPECT_EQ(State()["journal"], before["journal"]);
        // A Vegas recycle spends a pass; its undo has to give the pass back, and the redo spends
        // it again as part of the full comparison below.
        EXPECT_EQ(State()["flipCardCount"], before["flipCardCount"]);
        EXPECT_TRUE(Page().redo().CanRedo());
        EXPECT_TRUE(RedoShown());

        // Drops the sounds of the step and its undo, so that only those of the redo are compared
        // with the first playing.
        audio->Clear();
        Redo();
        Run(1.0f);
        EXPECT_EQ(State(), made) << State().dump() << "\n" << made.dump();
        // A row without a lead-up goes from 1 after the step to 2 after the undo and 3 after the
        // redo.
        EXPECT_EQ(Data().steps, steps + 2) << "the undo and the redo each count a move";
        EXPECT_EQ(Data().score, Page().score);
        EXPECT_FALSE(Page().redo().CanRedo());
        EXPECT_FALSE(RedoShown());
        EXPECT_EQ(Sounds(), sounds) << "the move sounds as it did";
        // Keeps a collection or dialog started by this row from running on into the next layout.
        Page().tagForCheckCollection = false;
        CloseDialogs();
    }
}

TEST_F(Redoing, StepsComeBackInOrderAndANewMoveEndsRedo) {
    Mode(2, 1);
    Lay("s=3D,AH,2C w=6D c0=#9C,5S c1=#10C,4H c2=KS");
    Run(0.3f);
    Draw();  // 2C
    Run(0.3f);
    TapMove("4H", 0);  // turns 10C up
    Run(0.5f);
    Draw();  // AH
    Run(0.3f);
    TapMove("AH", 7);
    Run(0.5f);
    const json made = State();
    for (int i = 0; i < 4; ++i) {
        Undo();
        Run(0.3f);
    }
    EXPECT_EQ(Piles(), "s=#3D,#AH,#2C w=6D c0=#9C,5S c1=#10C,4H c2=KS");
    // The 15 points are gone again: 5 for the 4H that turned a card up and 10 for the ace.
    EXPECT_EQ(Page().score, 0);
    for (int i = 0; i < 4; ++i) {
        Redo();
        Run(0.3f);
    }
    Run(0.5f);
    EXPECT_EQ(State(), made);
    // Four moves, four undos and four redos count one each.
    EXPECT_EQ(Data().steps, 12);

    // Back two, forward one, then a move of its own: nothing is left to redo.
    Undo();
    Undo();
    Redo();
    Run(0.5f);
    EXPECT_TRUE(Page().redo().CanRedo());
    // The step still waiting is the ace's move to the foundation. Drawing 3D, the last stock card,
    // is a new move and drops it.
    Draw();
    Run(0.5f);
    EXPECT_FALSE(Page().redo().CanRedo());
    EXPECT_FALSE(RedoShown());
    const json after = State();
    Redo();
    Run(0.5f);
    EXPECT_EQ(State(), after) << "a redo with nothing to redo changes nothing";
}

TEST_F(Redoing, AStepThatNoLongerFitsEndsRedoQuietly) {
    Lay("w=2C,QH c0=KS c1=KD");
    TapMove("QH", 0);
    Run(0.5f);
    Undo();
    Run(0.3f);
    // The table changed behind the journal's back: the Queen no longer fits column 0.
    Lay("w=2C,QH c0=KH c1=KD");
    // Starts after the table was replaced, so it catches only what the redo itself logs.
    engine::LogCapture log;
    Redo();
    Run(0.5f);
    // A red Queen cannot go on a red King. The refused step must leave the table alone and be
    // dropped, with a log line but no dialog for the player.
    EXPECT_EQ(Piles(), "w=2C,QH c0=KH c1=KD");
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(Page().redo().CanRedo());
    EXPECT_TRUE(log.Contains("cannot be made again"));
    EXPECT_EQ(Requests("AlertPanel"), 0);
}

TEST_F(Redoing, CtrlZUndoesAndCtrlYOrCtrlShiftZRedoOnlyOnTheTable) {
    Lay("s=3C,4D,5H,6S c0=KS");
    Run(0.3f);
    Draw();
    Run(0.3f);
    Draw();
    Run(0.3f);
    // The 0.3 s after a key outlasts the undo's cool-down; without it a second Ctrl+Z could be
    // swallowed.
    auto key = [this](engine::KeyCode k, int mods) {
        backend.Key(k, mods);
        Run(0.3f);
    };
    key(engine::KeyCode::Z, engine::KeyModCtrl);
    EXPECT_EQ(Journal().size(), 1u);
    key(engine::KeyCode::Z, engine::KeyModCtrl);
    EXPECT_EQ(Journal().size(), 0u);
    // Two steps wait to be redone here, so a key wrongly taken for redo would raise the journal to
    // 1.
    key(engine::KeyCode::Z, engine::KeyModNone);
    key(engine::KeyCode::Y, engine::KeyModNone);
    key(engine::KeyCode::Z, engine::KeyModCtrl | engine::KeyModAlt);
    EXPECT_EQ(Journal().size(), 0u) << "only the shortcuts act";
    key(engine::KeyCode::Y, engine::KeyModCtrl);
    EXPECT_EQ(Journal().size(), 1u);
    key(engine::KeyCode::Z, engine::KeyModCtrl | engine::KeyModShift);
    EXPECT_EQ(Journal().size(), 2u);
    EXPECT_EQ(Piles(), "s=#3C,#4D w=6S,5H c0=KS");
    // Leaves one record in the journal and one step to redo, so both shortcuts have something to
    // act on under the dialog.
    key(engine::KeyCode::Z, engine::KeyModCtrl);
    ASSERT_TRUE(Page().redo().CanRedo());

    // With the pause dialog up the table's keys do nothing.
    Page().OnPauseRelease(nullptr);
    Run(0.5f);
    // Without an open dialog the key presses below would prove nothing, so the test stops if none
    // came up.
    ASSERT_FALSE(Pop::PopList.empty());
    key(engine::KeyCode::Y, engine::KeyModCtrl);
    key(engine::KeyCode::Z, engine::KeyModCtrl);
    EXPECT_EQ(Journal().size(), 1u);
}

TEST_F(Redoing, AContinuedGameHasNothingToRedo) {
    Lay("s=3C,4D,5H c0=KS");
    Run(0.3f);
    Draw();
    Run(0.3f);
    Draw();
    Run(0.3f);
    Undo();
    Run(0.3f);
    ASSERT_TRUE(Page().redo().CanRedo());
    // The application's save, then the records read back from the disk, as a new run.
    GameRoot::Instance->DataSave();
    // Dropping the records in memory makes the next page depend on what was stored. The one draw
    // left in the journal survives this; the undone one does not.
    GameData::ResetInstance();
    PlayerData::ResetInstance();
    CommonSetting::ResetInstance();
    engine::PlayerPrefs::Reload();
    ASSERT_TRUE(Data().IsContinue);
    engine::Engine::Get().RequestScene("playScene");
    // The requested scene is loaded during this step, so the page must not be looked at before it.
    Step();
    Run(0.5f);
    EXPECT_EQ(Journal().size(), 1u);
    EXPECT_FALSE(Page().redo().CanRedo());
    EXPECT_FALSE(RedoShown());
    Redo();
    Run(0.3f);
    EXPECT_EQ(Journal().size(), 1u);
}

// --- the double click -------------------------------------------------------------------------------

TEST_F(Redoing, ADoubleClickSendsACardHomeOrToAColumnOrLeavesItHeld) {
    // A record reads source, target, card count, whether a card was turned up, and whether it was
    // a recycle. Stock is -2, waste -1, columns 0 to 6, foundations 7 to 10. So "0_9_1_True_False"
    // is one card from column 0 to foundation 2 with a card turned up, worth 10 + 5 = 15 points.
    // In the piles, "h=" is the hand.
    const struct {
        const char* name;
        std::string layout;
        const char* card;
        std::string piles;    // after the double click
        const char* journal;  // the step made, "" for none
        int points;
    } cases[] = {
        {"waste Ace to the first empty foundation", "w=2C,AH f0=AS", "AH", "w=2C f0=AS f1=AH", "-1_8_1_False_False",
         10},
        {"column top to its foundation, turning a card up", "c0=#5C,2H f2=AH", "2H", "c0=5C f2=AH,2H",
         "0_9_1_True_False", 15},
        {"a card that fits both goes to the foundation", "c0=2H c1=3S f0=AH", "2H", "c1=3S f0=AH,2H",
         "0_7_1_False_False", 10},
        {"waste card to the first column that takes it", "w=2C,QH c0=KH c1=KS c2=KC", "QH", "w=2C c0=KH c1=KS,QH c2=KC",
         "-1_1_1_False_False", 5},
        {"a run from its bottom card", "c0=#5C,8H,7S c1=9S", "8H", "c0=5C c1=9S,8H,7S", "0_1_2_True_False", 5},
        {"the upper part of a run from a card inside it", "c0=#5C,10H,9S,8H c1=10D", "9S", "c0=#5C,10H c1=10D,9S,8H",
         "0_1_2_False_False", 0},
        {"a King run to an empty column", "c0=#5C,KH,QS", "KH", "c0=5C c1=KH,QS", "0_1_2_True_False", 5},
        {"nowhere to go: stays held", "w=2C,9H c0=KS", "9H", "w=2C c0=KS h=9H", "", 0},
        {"a King alone on its column stays held", "c0=KH,QS", "KH", "h=KH,QS", "", 0},
        {"a foundation card is home already", "f0=AS,2S c0=3H", "2S", "c0=3H f0=AS h=2S", "", 0},
        {"a card under the top does not go to a foundation", "c0=9C,AH c1=10H", "9C", "c1=10H,9C,AH",
         "0_1_2_False_False", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mode(2, 1);
        Lay(c.layout);
        Run(0.3f);
        audio->Clear();
        DoubleClick(c.card);
        EXPECT_EQ(Piles(), c.piles);
        EXPECT_EQ(Journal(), c.journal[0] ? Lines{c.journal} : Lines{});
        EXPECT_EQ(Page().score, c.points);
        // Both presses together make one move, or none when the card just stays held.
        EXPECT_EQ(Data().steps, c.journal[0] ? 1 : 0);
        EXPECT_EQ(SoundCount("putcard"), c.journal[0] ? 1 : 0);
        for (PokerCard* card : Page().SelectedCardsList) EXPECT_TRUE(card->IsSelecting());
        // Puts a card left in the hand back, so the next row starts with nothing selected.
        Page().CancelSelectCardList(true);
        Run(0.3f);
    }
}

TEST_F(Redoing, SlowPressesAndTheSettingOffLeaveTheCardAsATapDoes) {
    Lay("w=2C,AH");
    Run(0.3f);
    // Two taps 0.4 s apart: a tap-select, and a press of the held card that changes nothing.
    Tap("AH");
    Tap("AH");
    EXPECT_EQ(Piles(), "w=2C h=AH");
    Page().CancelSelectCardList(true);
    Run(0.3f);

    EXPECT_TRUE(DoubleClickSetting::IsOn());
    DoubleClickSetting::Set(false);
    // The layout is the same as for the last double click below, so only the setting can explain
    // the different result.
    DoubleClick("AH");
    EXPECT_EQ(Piles(), "w=2C h=AH");
    EXPECT_TRUE(Journal().empty());
    Page().CancelSelectCardList(true);
    Run(0.3f);
    DoubleClickSetting::Set(true);
    DoubleClick("AH");
    EXPECT_EQ(Piles(), "w=2C f0=AH");
}

TEST_F(Redoing, ADoubleClickByPointerOnTheTableSendsTheCardHomeAndTheBackgroundStillCollects) {
    Lay("w=3C,AH c0=#9C,AS c1=2S");
    Run(0.3f);
    PokerCard* ace = Card("AH");
    const engine::Vec2 at = Centre(ace);
    TapAt(at);
    Run(0.1f);
    // The second press goes on into a drag: the card is home already and stays there.
    Drag(at, at + engine::Vec2{40, -60});
    Run(0.5f);
    EXPECT_EQ(Piles(), "w=3C c0=#9C,AS c1=2S f0=AH");
    // Its next press is a tap-select as ever.
    Tap("AH");
    // The 0.5 s since the drag keeps this press from pairing with the earlier ones, so the ace is
    // picked up from its foundation.
    EXPECT_EQ(Piles(), "w=3C c0=#9C,AS c1=2S h=AH");
    Page().CancelSelectCardList(true);
    Run(0.3f);
    // The background's double tap collects what fits, as before.
    const engine::Vec2 bg{0, -200};
    TapAt(bg);
    Step(2);
    TapAt(bg);
    Run(1.5f);
    // The ace of spades goes up first, turning 9C over, and 2S follows in a later round, hence the
    // long wait. 3C stays, as no club foundation has been started.
    EXPECT_EQ(Piles(), "w=3C c0=9C f0=AH f1=AS,2S");
}

} // namespace
} // namespace tabletest
