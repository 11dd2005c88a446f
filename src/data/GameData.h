#pragma once
// The game in progress as it outlives the game page and the process: modes, counters,
// clock, the deal order (to restart the same deal), a snapshot of every card and the
// undo journal. One shared instance, loaded from the preference "GameData" on first use.
#include "data/PokerCardOptions.h"
#include "journal/StepAction.h"
#include "table/values/GameState.h"
#include "table/values/PokerCardsForRestart.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GameData {
public:
    // Deal order, stock bottom first; 52 entries once a game was dealt. Not stored
    // itself: Save writes it as PokerCardsForRestartStringList and the load reads it back.
    std::vector<PokerCardsForRestart> PokerCardsListForRestart;
    // The deal order as "12|Heart_1|Spade_..."; null until the first store.
    std::optional<std::string> PokerCardsForRestartStringList;
    // Table snapshot, 13 lists: 0 stock, 1 waste, 2..8 columns 0..6, 9..12 foundations,
    // each bottom card first.
    std::vector<std::vector<PokerCardOptions>> PokerCardOptionsLists;
    // The undo journal, oldest first. Shared with the game page's journal on purpose:
    // both hold the same list, so the page's later steps are stored too. Never null.
    std::shared_ptr<std::vector<StepAction>> stepActions = std::make_shared<std::vector<StepAction>>();
    bool IsContinue = false;   // a game in progress was saved and can be continued
    bool IsRestart = false;    // the next game page replays PokerCardsListForRestart
    std::optional<std::string> StepActionList; // kept for the stored form; nothing sets it
    GameState state = GameState::Start;
    int32_t steps = 0;         // move counter shown on the page
    int32_t cardMode = 0;      // 1 draw one, 3 draw three
    int32_t scoreMode = 0;     // 1 no score, 2 standard, 3 Vegas
    int32_t score = 0;
    int32_t flipCardCount = 0; // passes through the stock left in Vegas; -1 unlimited
    std::optional<std::string> playTimeShow; // clock text as last shown
    int32_t playTotalTime = 0; // seconds played
    int32_t CardBackNew = 0;   // card-back picture 0..7

    static constexpr const char* XmlName = "GameData";
    static constexpr const char* PrefsKey = "GameData";
    template <class Self, class V>
    static void Members(Self& s, V&& v) {
        v("PokerCardsForRestartStringList", s.PokerCardsForRestartStringList);
        v("PokerCardOptionsLists", s.PokerCardOptionsLists);
        v("stepActions", s.stepActions);
        v("IsContinue", s.IsContinue);
        v("IsRestart", s.IsRestart);
        v("StepActionList", s.StepActionList);
        v("state", s.state);
        v("steps", s.steps);
        v("cardMode", s.cardMode);
        v("scoreMode", s.scoreMode);
        v("score", s.score);
        v("flipCardCount", s.flipCardCount);
        v("playTimeShow", s.playTimeShow);
        v("playTotalTime", s.playTotalTime);
        v("CardBackNew", s.CardBackNew);
    }

    // The process's record, loaded on first use; a fresh one (draw one, standard
    // scoring) when nothing readable was stored.
    static GameData& Instance();
    // Forgets the shared record, so that the next Instance() loads again (a restart).
    static void ResetInstance();

    // Undo steps kept by a store: the newest ones, so that undo still works back from
    // the table. A longer game keeps playing and storing; only its oldest steps can no
    // longer be undone after a store. Keeps the stored record near 2.5 MB, far below what
    // the preferences reader takes.
    static constexpr std::size_t MaxStoredSteps = 10000;

    // One more move on the counter, which stops at the 32-bit limit.
    void AddStep();
    // Brings a record read from storage (or about to be stored) within what the game
    // can produce: the journal cap, at most 13 piles of 52 cards, counters that cannot
    // overflow (score and moves within a billion, passes -1..3, card back 0..7), texts
    // of a sane length.
    void Bound();

    // Resets state, counters, score, passes and clock for a new game; lists, modes and
    // the card back stay.
    void Intial();
    // Writes the deal order text and stores the record (not flushed).
    void Save();

    // The record as loaded from one stored value, with the deal order rebuilt: what
    // Instance() does on first use, without touching the shared record.
    static std::unique_ptr<GameData> LoadStored();
    // A record as the first start on a device makes it.
    static std::unique_ptr<GameData> MakeFresh();
};
