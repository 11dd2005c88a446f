#pragma once
// The game history: one entry per game played, oldest first, the last MaxGames kept.
// Stored as a record of its own under "GameHistory" (the XML form, scrambled, as the
// other records), so the saved game, the statistics and the settings keep their form.
//
// A game counts from its first card moved and is entered once, when it ends:
//
//   | call (by the table page)       | what happens                                      |
//   |--------------------------------|---------------------------------------------------|
//   | StartGame(setup)               | first card of a new game moved: a game still open |
//   |                                | is entered as abandoned, then a new id is drawn    |
//   | ResumeGame(setup)              | a saved game continued: the open game keeps its id |
//   |                                | (one game, not two); a new game only when there is |
//   |                                | none, or it was of another draw or score mode      |
//   | Progress(moves, seconds, score)| the open game's figures, for an abandon later      |
//   | FinishGame(result, ...)        | entered once; after that only a win can change the |
//   |                                | entry (a loss undone and then won), never a second |
//   |                                | win (a win undone and won again)                   |
//   | Clear()                        | the home page's reset: every game forgotten        |
//
// Calls on the shared instance mark it changed; the application root's save stores it
// with the other records (SaveIfChanged) right before the preferences are flushed, so a
// game's first move never pays for re-encoding up to 1,000 games. A stored value that cannot be read
// is set aside under "GameHistoryDamaged" with one log line, the history starts afresh
// and OnDamaged runs; the other records never depend on it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/DateTime.h"

enum class DealKind : int32_t { Random = 0, Replayed = 1, Winnable = 2, Daily = 3 };
enum class GameResult : int32_t { Won = 0, Lost = 1, Abandoned = 2 };

std::string_view EnumName(DealKind kind);
bool EnumFromName(std::string_view name, DealKind& out);
std::string_view EnumName(GameResult result);
bool EnumFromName(std::string_view name, GameResult& out);

// What a game is: modes and where its deal came from.
struct GameSetup {
    int32_t cardMode = 1;   // 1 draw one, 3 draw three
    int32_t scoreMode = 2;  // 1 none, 2 standard, 3 Vegas
    DealKind deal = DealKind::Random;
    std::optional<std::string> dailyDate;  // "yyyy-MM-dd" of a daily deal
};

struct HistoryEntry {
    int32_t Id = 0;
    DateTime Date;  // when the game ended, local time with its offset
    int32_t CardMode = 1;
    int32_t ScoreMode = 2;
    DealKind Deal = DealKind::Random;
    GameResult Result = GameResult::Lost;
    int32_t Moves = 0;
    int32_t Seconds = 0;
    int32_t Score = 0;
    std::optional<std::string> DailyDate;  // daily deals only: the date the deal belongs to

    bool Won() const { return Result == GameResult::Won; }

    static constexpr const char* XmlName = "HistoryEntry";
    template <class Self, class V>
    static void Members(Self& s, V&& v) {
        v("Id", s.Id);
        v("Date", s.Date);
        v("CardMode", s.CardMode);
        v("ScoreMode", s.ScoreMode);
        v("Deal", s.Deal);
        v("Result", s.Result);
        v("Moves", s.Moves);
        v("Seconds", s.Seconds);
        v("Score", s.Score);
        v("DailyDate", s.DailyDate);
    }
};

// The game in play since its first card moved; Id 0 while there is none.
struct OpenGame {
    int32_t Id = 0;
    DateTime Started;
    int32_t CardMode = 1;
    int32_t ScoreMode = 2;
    DealKind Deal = DealKind::Random;
    std::optional<std::string> DailyDate;
    int32_t Moves = 0;
    int32_t Seconds = 0;
    int32_t Score = 0;
    bool Recorded = false;  // its entry is in the history already

    static constexpr const char* XmlName = "OpenGame";
    template <class Self, class V>
    static void Members(Self& s, V&& v) {
        v("Id", s.Id);
        v("Started", s.Started);
        v("CardMode", s.CardMode);
        v("ScoreMode", s.ScoreMode);
        v("Deal", s.Deal);
        v("DailyDate", s.DailyDate);
        v("Moves", s.Moves);
        v("Seconds", s.Seconds);
        v("Score", s.Score);
        v("Recorded", s.Recorded);
    }
};

class GameHistory {
public:
    static constexpr int MaxGames = 1000;
    static constexpr const char* XmlName = "GameHistory";
    static constexpr const char* PrefsKey = "GameHistory";
    static constexpr const char* SetAsideKey = "GameHistoryDamaged";

    int32_t NextId = 1;
    OpenGame Current;
    std::vector<HistoryEntry> Games;  // oldest first

    template <class Self, class V>
    static void Members(Self& s, V&& v) {
        v("NextId", s.NextId);
        v("Current", s.Current);
        v("Games", s.Games);
    }

    // --- the shared record ----------------------------------------------------------------
    static GameHistory& Instance();
    static void ResetInstance();
    void Save() const;
    // Stores the shared history when a call changed it since the last store.
    static void SaveIfChanged();
    // Runs once when a damaged stored history was set aside (the notice to the player).
    static inline std::function<void()> OnDamaged;
    // The wall clock the history dates games by; tests set their own.
    static inline std::function<DateTime()> Clock;
    static DateTime Now();

    // --- the table page's calls (table above) ------------------------------------------
    int32_t StartGame(const GameSetup& setup);
    int32_t ResumeGame(const GameSetup& setup);
    void Progress(int32_t moves, int32_t seconds, int32_t score);
    void FinishGame(GameResult result, int32_t moves, int32_t seconds, int32_t score);
    void Clear();

    // A game is open and not yet entered.
    bool InGame() const { return Current.Id != 0 && !Current.Recorded; }
    // The entry of a game, or null once it was dropped (or never entered).
    const HistoryEntry* Find(int32_t id) const;

    // --- what screens set up for the next game page ------------------------------------
    // The home page's daily deal and the mode selection's winnable download say where the
    // next deal comes from; the page takes it when it sets up (one use).
    static void SetNextDeal(DealKind kind, std::optional<std::string> dailyDate = std::nullopt);
    static std::optional<GameSetup> TakeNextDeal();
    // The deal kind of a replay of the open (or last) game: a daily deal stays the daily
    // deal of its date, anything else is a replay.
    GameSetup ReplaySetup() const;

    // Keeps the record usable after a load: the bound, ids, no negative counts.
    void Tidy();

private:
    void Enter(GameResult result);
    void Changed();
    bool changed_ = false;
};
