/*
 * Keeps the one game record in a process-wide slot, fills it when it is first asked for and writes
 * it back on request. Instance tries LoadStored first and falls back to MakeFresh. Bound runs
 * right after reading and again right before writing, so both directions share the same limits.
 * The deal order travels as text, split after a load and joined before a store.
 */
#include "data/GameData.h"

#include "data/Bounds.h"
#include "data/RecordStore.h"
#include "table/values/Modes.h"

namespace {
// Null means that no record is loaded yet, which is what Instance tests for.
std::unique_ptr<GameData>& Shared() {
    static std::unique_ptr<GameData> instance;
    return instance;
}
}

std::unique_ptr<GameData> GameData::LoadStored() {
    auto loaded = RecordStore::Load<GameData>(PrefsKey);
    if (!loaded) return nullptr;
    auto data = std::make_unique<GameData>(std::move(*loaded));
    if (!data->stepActions) data->stepActions = std::make_shared<std::vector<StepAction>>();
    data->Bound();
    if (data->PokerCardsForRestartStringList && !data->PokerCardsForRestartStringList->empty()) {
        auto deal = PokerCardsForRestart::SplitList(*data->PokerCardsForRestartStringList);
        if (deal) data->PokerCardsListForRestart = std::move(*deal);
        // The rest of the record is still good; without a readable deal order the
        // next restart simply shuffles afresh.
        else QuennUtilities::Debugger::Error("Stored {0} has an unreadable deal order; the deal cannot be replayed", PrefsKey);
    }
    return data;
}

std::unique_ptr<GameData> GameData::MakeFresh() {
    auto data = std::make_unique<GameData>();
    // Intial runs while both modes are still 0, hence score 0 and unlimited passes.
    data->Intial();
    data->scoreMode = 2;
    data->cardMode = 1;
    return data;
}

GameData& GameData::Instance() {
    auto& instance = Shared();
    if (!instance) instance = LoadStored();
    if (!instance) instance = MakeFresh();
    return *instance;
}

// Frees the record at once: references handed out by Instance() are invalid afterwards, and
// changes not yet saved are gone.
void GameData::ResetInstance() { Shared().reset(); }

void GameData::Intial() {
    state = GameState::LevelClear;
    steps = 0;
    IsContinue = false;
    IsRestart = false;
    // When StartScore gives nothing for the mode, score keeps its previous value.
    if (const auto start = table::StartScore(scoreMode)) score = *start;
    flipCardCount = table::StartPasses(cardMode, scoreMode);
    playTotalTime = 0;
    playTimeShow = "00:00:00";
}

void GameData::AddStep() { steps = Bounds::SaturatingAdd(steps, 1); }

void GameData::Bound() {
    if (!stepActions) stepActions = std::make_shared<std::vector<StepAction>>();
    auto& journal = *stepActions;
    // Trims in place, so every holder of the shared list sees the shorter journal: of 10003 steps
    // the three oldest go.
    if (journal.size() > MaxStoredSteps)
        journal.erase(journal.begin(), journal.end() - static_cast<std::ptrdiff_t>(MaxStoredSteps));
    if (PokerCardOptionsLists.size() > 13) PokerCardOptionsLists.resize(13);
    for (auto& pile : PokerCardOptionsLists)
        if (pile.size() > 52) pile.resize(52);
    if (PokerCardsListForRestart.size() > 52) PokerCardsListForRestart.clear(); // no deal of 52 cards
    Bounds::Text(StepActionList);
    Bounds::Text(playTimeShow);
    if (steps < 0) steps = 0;
    Bounds::Signed(score);
    flipCardCount = Bounds::Clamp(flipCardCount, -1, 3);
    if (playTotalTime < 0) playTotalTime = 0;
    CardBackNew = Bounds::Clamp(CardBackNew, 0, 7);
}

void GameData::Save() {
    Bound();
    // Has to come before Store, because Members lists this text but not the vector.
    PokerCardsForRestartStringList = PokerCardsForRestart::JoinList(PokerCardsListForRestart);
    RecordStore::Store(PrefsKey, *this);
}
