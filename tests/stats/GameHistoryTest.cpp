// The history's rules as the table page will drive them, and its stored record.
#include "HistoryFixture.h"

#include "data/RecordStore.h"
#include "engine/core/Log.h"

namespace {

// The game stays in Current while it is played, and FinishGame moves it into Games. The first
// result reported is the one kept, so the later Lost with 140 moves leaves the entry at Won and
// 131.
TEST_F(HistoryTest, AGameIsEnteredOnceWhenItEndsWithWhatItWas) {
    GameHistory& h = GameHistory::Instance();
    EXPECT_FALSE(h.InGame());
    const int id = h.StartGame(Setup(3, 3, DealKind::Winnable));
    EXPECT_TRUE(h.InGame());
    EXPECT_TRUE(h.Games.empty()) << "a game enters the history when it ends";
    // Moving the clock between start and finish lets the Date check tell the two apart: the entry
    // must carry 20:04:10, not the 20:00:00 set by the fixture.
    SetClock(2026, 12, 25, 20, 4, 10);
    h.FinishGame(GameResult::Won, 131, 250, 18);
    h.FinishGame(GameResult::Lost, 140, 260, 10);  // a late second report changes nothing
    ASSERT_EQ(h.Games.size(), 1u);
    const HistoryEntry& e = h.Games[0];
    EXPECT_EQ(e.Id, id);
    EXPECT_EQ(e.Date, now_);
    EXPECT_EQ(e.CardMode, 3);
    EXPECT_EQ(e.ScoreMode, 3);
    EXPECT_EQ(e.Deal, DealKind::Winnable);
    EXPECT_EQ(e.Result, GameResult::Won);
    EXPECT_EQ(e.Moves, 131);
    EXPECT_EQ(e.Seconds, 250);
    EXPECT_EQ(e.Score, 18);
    EXPECT_FALSE(e.DailyDate);
    EXPECT_FALSE(h.InGame());
}

// A finished game stays current so that play can go on after an undo, but an entry already Won
// takes no further result or figures.
TEST_F(HistoryTest, AWinUndoneAndWonAgainIsOneWin) {
    GameHistory& h = GameHistory::Instance();
    h.StartGame(Setup(1));
    h.FinishGame(GameResult::Won, 100, 200, 600);
    // The player undoes out of the won table, plays on and wins again, then gives up.
    h.Progress(130, 260, 550);
    h.FinishGame(GameResult::Won, 140, 280, 500);
    // Giving up after the recorded win must not turn it into an abandoned game, which would also
    // break a streak in the statistics.
    h.FinishGame(GameResult::Abandoned, 150, 300, 480);
    ASSERT_EQ(h.Games.size(), 1u);
    EXPECT_EQ(h.Games[0].Result, GameResult::Won);
    EXPECT_EQ(h.Games[0].Moves, 100) << "the first win stands";
    // Starting the next game enters nothing more for it.
    h.StartGame(Setup(1));
    EXPECT_EQ(h.Games.size(), 1u);
}

// Lost is not final in the way Won is. The entry is rewritten in place under the same id and takes
// the win's figures, 400 seconds instead of 300, so one game never counts as both a loss and a
// win.
TEST_F(HistoryTest, ALossUndoneAndThenWonBecomesTheWin) {
    GameHistory& h = GameHistory::Instance();
    const int id = h.StartGame(Setup(1));
    h.FinishGame(GameResult::Lost, 90, 300, 120);
    h.FinishGame(GameResult::Won, 120, 400, 700);
    ASSERT_EQ(h.Games.size(), 1u);
    EXPECT_EQ(h.Games[0].Id, id);
    EXPECT_EQ(h.Games[0].Result, GameResult::Won);
    EXPECT_EQ(h.Games[0].Seconds, 400);
}

// StartGame closes the game still open. It is given no figures for that game, so the entry takes
// those of the last Progress call: 12 moves, 40 seconds, score 35.
TEST_F(HistoryTest, ANewGameOverAnOpenOneEntersItAsAbandonedWithItsLastFigures) {
    GameHistory& h = GameHistory::Instance();
    const int first = h.StartGame(Setup(1));
    h.Progress(12, 40, 35);
    const int second = h.StartGame(Setup(3));
    EXPECT_NE(first, second);
    ASSERT_EQ(h.Games.size(), 1u);
    EXPECT_EQ(h.Games[0].Id, first);
    EXPECT_EQ(h.Games[0].Result, GameResult::Abandoned);
    EXPECT_EQ(h.Games[0].Moves, 12);
    EXPECT_EQ(h.Games[0].Seconds, 40);
    EXPECT_EQ(h.Games[0].Score, 35);
    EXPECT_EQ(h.Current.Id, second);
}

// The open game is stored with its figures, and ResumeGame hands back its id when the setup
// matches. Instance() is asked for again after each Restart because the reset drops the object
// that earlier references point to.
TEST_F(HistoryTest, AGameContinuedAfterARestartIsOneGame) {
    const int id = GameHistory::Instance().StartGame(Setup(3, 2));
    GameHistory::Instance().Progress(30, 95, 80);
    Restart();
    GameHistory& h = GameHistory::Instance();
    EXPECT_EQ(h.ResumeGame(Setup(3, 2)), id);
    EXPECT_TRUE(h.InGame());
    EXPECT_EQ(h.Current.Moves, 30);
    h.FinishGame(GameResult::Won, 77, 300, 640);
    Restart();
    // Continued once more (the win undone before the save): still the same, one win.
    EXPECT_EQ(GameHistory::Instance().ResumeGame(Setup(3, 2)), id);
    // The finished game was resumed under its old id, so the rule that the first win stands holds
    // across a restart too and no second entry appears.
    GameHistory::Instance().FinishGame(GameResult::Won, 90, 360, 600);
    ASSERT_EQ(GameHistory::Instance().Games.size(), 1u);
    EXPECT_TRUE(GameHistory::Instance().Games[0].Won());
}

// A saved game in another draw mode cannot be the open one. ResumeGame then acts like StartGame:
// the draw one game is entered as abandoned and the draw three game gets a new id.
TEST_F(HistoryTest, ResumingWithoutAnOpenGameOrInAnotherModeStartsOne) {
    GameHistory& h = GameHistory::Instance();
    const int a = h.ResumeGame(Setup(1, 2));  // the history lost the saved game: count it from here
    EXPECT_TRUE(h.InGame());
    const int b = h.ResumeGame(Setup(3, 2));
    EXPECT_NE(a, b);
    ASSERT_EQ(h.Games.size(), 1u);
    EXPECT_EQ(h.Games[0].Result, GameResult::Abandoned);
}

TEST_F(HistoryTest, ProgressAndFinishWithoutAGameDoNothing) {
    GameHistory& h = GameHistory::Instance();
    h.Progress(5, 5, 5);
    h.FinishGame(GameResult::Won, 5, 5, 5);
    EXPECT_TRUE(h.Games.empty());
    // Without a game the calls must not even write an empty record, so the key stays absent.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(GameHistory::PrefsKey));
}

TEST_F(HistoryTest, TheLastThousandGamesAreKept) {
    GameHistory& h = GameHistory::Instance();
    // Moves runs from 0 to MaxGames + 4 and so names each game's place in the order. Dropping the
    // five oldest leaves 5 at the front.
    for (int i = 0; i < GameHistory::MaxGames + 5; ++i) {
        h.StartGame(Setup(1));
        h.FinishGame(i % 2 ? GameResult::Won : GameResult::Lost, i, i, i);
    }
    ASSERT_EQ(h.Games.size(), static_cast<size_t>(GameHistory::MaxGames));
    EXPECT_EQ(h.Games.front().Moves, 5) << "the five oldest went";
    EXPECT_EQ(h.Games.back().Moves, GameHistory::MaxGames + 4);
    // The bound must hold for the stored record as well as for the list in memory.
    Restart();
    EXPECT_EQ(GameHistory::Instance().Games.size(), static_cast<size_t>(GameHistory::MaxGames));
    EXPECT_EQ(GameHistory::Instance().Games.back().Moves, GameHistory::MaxGames + 4);
}

TEST_F(HistoryTest, EveryFieldReadsBackAfterARestart) {
    GameHistory& h = GameHistory::Instance();
    GameSetup daily = Setup(3, 1, DealKind::Daily);
    // The deal's date is the day before the finish, as when a daily game runs past midnight, so a
    // mix-up of DailyDate and Date would show.
    daily.dailyDate = "2026-12-24";
    h.StartGame(daily);
    SetClock(2026, 12, 25, 0, 10, 5);
    h.FinishGame(GameResult::Won, 88, 612, 0);
    h.StartGame(Setup(1, 3, DealKind::Replayed));
    // A score can be below zero and must keep its sign in the stored text.
    h.Progress(3, 9, -47);
    // A copy is needed here, since Restart resets the instance h refers to.
    const GameHistory before = h;
    Restart();
    const GameHistory& after = GameHistory::Instance();
    ASSERT_EQ(after.Games.size(), 1u);
    const HistoryEntry& e = after.Games[0];
    EXPECT_EQ(e.Date, now_);
    EXPECT_EQ(e.Deal, DealKind::Daily);
    EXPECT_EQ(e.DailyDate, std::optional<std::string>("2026-12-24"));
    EXPECT_EQ(e.Seconds, 612);
    EXPECT_EQ(after.NextId, before.NextId);
    EXPECT_EQ(after.Current.Id, before.Current.Id);
    EXPECT_EQ(after.Current.Deal, DealKind::Replayed);
    EXPECT_EQ(after.Current.Score, -47);
    EXPECT_EQ(after.Current.Started, before.Current.Started);
}

// One character is cut from the middle of the stored text. Loading must then keep the damaged text
// under SetAsideKey, report once, and begin an empty history without touching the player's other
// records.
TEST_F(HistoryTest, ADamagedHistoryIsSetAsideAndStartedAfreshKeepingTheOtherRecords) {
    PlayerData::Instance().OneCardWonCounts = 7;
    PlayerData::Instance().Save();
    GameHistory::Instance().StartGame(Setup(1));
    // Saving now gives the test a text to damage. It also leaves nothing changed for the save
    // inside Restart, which would otherwise write a good record over the damaged one.
    GameHistory::SaveIfChanged();
    std::string stored = engine::PlayerPrefs::GetString(GameHistory::PrefsKey);
    stored.erase(stored.size() / 2, 1);
    engine::PlayerPrefs::SetString(GameHistory::PrefsKey, stored);
    Restart();
    // Without this the 7 would come from memory and prove nothing about what is stored.
    PlayerData::ResetInstance();

    int notices = 0;
    // The hook has to be set before Instance(), because the history is loaded on the first call
    // after a reset.
    GameHistory::OnDamaged = [&] { ++notices; };
    engine::LogCapture log;
    GameHistory& h = GameHistory::Instance();
    EXPECT_TRUE(h.Games.empty());
    EXPECT_FALSE(h.InGame());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("GameHistoryDamaged"));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString(GameHistory::SetAsideKey), stored);
    EXPECT_EQ(PlayerData::Instance().OneCardWonCounts, 7);
    // The fresh history is what is stored now, and reads without a word.
    Restart();
    // This capture covers only the second load, so a single line in it would mean the damage was
    // met again.
    engine::LogCapture quiet;
    GameHistory::Instance();
    EXPECT_TRUE(quiet.Lines().empty());
    EXPECT_EQ(notices, 1);
}

// Ids run from 1 to MaxGames + 20. Keeping the newest MaxGames drops 1 to 20, so 21 comes first.
// The negative time becomes 0, and NextId is raised from 3 to one past the highest id, MaxGames +
// 21, so no id is given out twice.
TEST_F(HistoryTest, AStoredRecordBeyondTheBoundOrWithStaleIdsIsTidiedOnLoad) {
    GameHistory big;
    for (int i = 1; i <= GameHistory::MaxGames + 20; ++i) {
        HistoryEntry e;
        e.Id = i;
        e.Seconds = i == GameHistory::MaxGames + 20 ? -5 : i;
        big.Games.push_back(e);
    }
    big.NextId = 3;  // behind the ids in use
    // The record goes straight to the store, past the bound GameHistory keeps itself, and before
    // the first Instance() call that loads it.
    RecordStore::Store(GameHistory::PrefsKey, big);
    GameHistory& h = GameHistory::Instance();
    EXPECT_EQ(h.Games.size(), static_cast<size_t>(GameHistory::MaxGames));
    EXPECT_EQ(h.Games.front().Id, 21);
    EXPECT_EQ(h.Games.back().Seconds, 0);
    EXPECT_EQ(h.StartGame(Setup(1)), GameHistory::MaxGames + 21);
}

TEST_F(HistoryTest, ClearForgetsEveryGameAndTheOpenOne) {
    GameHistory& h = GameHistory::Instance();
    h.StartGame(Setup(1));
    h.FinishGame(GameResult::Won, 1, 2, 3);
    // A second game is left open so that Clear has both a finished and a current game to forget.
    h.StartGame(Setup(1));
    h.Clear();
    EXPECT_TRUE(h.Games.empty());
    EXPECT_FALSE(h.InGame());
    Restart();
    EXPECT_TRUE(GameHistory::Instance().Games.empty());
}

// The next deal is a single slot that taking empties, so one choice cannot mark two games.
TEST_F(HistoryTest, TheNextDealIsTakenOnceAndAReplayOfADailyDealStaysDaily) {
    EXPECT_FALSE(GameHistory::TakeNextDeal());
    GameHistory::SetNextDeal(DealKind::Daily, "2026-12-25");
    auto next = GameHistory::TakeNextDeal();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->deal, DealKind::Daily);
    EXPECT_EQ(next->dailyDate, std::optional<std::string>("2026-12-25"));
    EXPECT_FALSE(GameHistory::TakeNextDeal());

    GameHistory& h = GameHistory::Instance();
    GameSetup daily = Setup(1, 2, DealKind::Daily);
    daily.dailyDate = "2026-12-25";
    h.StartGame(daily);
    EXPECT_EQ(h.ReplaySetup().deal, DealKind::Daily);
    EXPECT_EQ(h.ReplaySetup().dailyDate, daily.dailyDate);
    h.StartGame(Setup(1, 2, DealKind::Winnable));
    // Other kinds become Replayed and carry no date; a daily deal keeps both its kind and its
    // date, so a win on a replay still counts for that day.
    EXPECT_EQ(h.ReplaySetup().deal, DealKind::Replayed);
    EXPECT_FALSE(h.ReplaySetup().dailyDate);
}

} // namespace
