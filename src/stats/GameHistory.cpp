/*
 * Keeps the shared history and, apart from it, a one-use slot for the next deal. Instance loads
 * the record on first use; StartGame then fills Current, Progress refreshes it, and Enter copies
 * it to the end of Games. Current stays in place after that with Recorded set, which lets
 * FinishGame find the entry by id and turn it into a win. The game calls only mark the record as
 * changed, and SaveIfChanged does the writing.
 */
#include "stats/GameHistory.h"

#include <algorithm>
#include <memory>

#include "data/RecordStore.h"
#include "diagnostics/Debugger.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

// A name's position is its enum value, so both tables must keep the order of their enums.
constexpr std::string_view kDealNames[] = {"Random", "Replayed", "Winnable", "Daily"};
constexpr std::string_view kResultNames[] = {"Won", "Lost", "Abandoned"};

template <class E, std::size_t N>
std::string_view NameOf(E v, const std::string_view (&names)[N]) {
    // A negative value turns into a huge index, so the one comparison below catches both ends; an
    // unknown value gives an empty name.
    const auto i = static_cast<std::size_t>(static_cast<int32_t>(v));
    return i < N ? names[i] : std::string_view();
}

template <class E, std::size_t N>
bool FromName(std::string_view name, E& out, const std::string_view (&names)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    // Without a match, out keeps what it held.
    return false;
}

std::unique_ptr<GameHistory>& Shared() {
    static std::unique_ptr<GameHistory> instance;
    return instance;
}

// Lives outside the record, so a waiting deal is not saved with the history.
std::optional<GameSetup>& NextDeal() {
    static std::optional<GameSetup> next;
    return next;
}

} // namespace

std::string_view EnumName(DealKind kind) { return NameOf(kind, kDealNames); }
bool EnumFromName(std::string_view name, DealKind& out) { return FromName(name, out, kDealNames); }
std::string_view EnumName(GameResult result) { return NameOf(result, kResultNames); }
bool EnumFromName(std::string_view name, GameResult& out) { return FromName(name, out, kResultNames); }

GameHistory& GameHistory::Instance() {
    auto& instance = Shared();
    if (instance) return *instance;
    const std::string value = engine::PlayerPrefs::GetString(PrefsKey);
    if (!value.empty()) {
        std::string error;
        if (auto loaded = RecordStore::Decode<GameHistory>(value, &error)) {
            instance = std::make_unique<GameHistory>(std::move(*loaded));
            // Ids and the bound are put right before a caller sees the loaded record.
            instance->Tidy();
            return *instance;
        }
        // Kept as it was, so nothing the player had is thrown away.
        engine::PlayerPrefs::SetString(SetAsideKey, value);
        QuennUtilities::Debugger::Error("Stored {0} could not be read; kept as {1}, starting a new history: {2}",
                                        PrefsKey, SetAsideKey, error);
        instance = std::make_unique<GameHistory>();
        // Replaces the unreadable value at once, so the next start does not find the same damage
        // again. The copy under SetAsideKey has to be written before this.
        instance->Save();
        // Runs last, when the new history is in place, so the callback can itself call Instance.
        if (OnDamaged) OnDamaged();
        return *instance;
    }
    instance = std::make_unique<GameHistory>();
    return *instance;
}

// References handed out by Instance end here, and changes not yet saved are dropped.
void GameHistory::ResetInstance() {
    Shared().reset();
    NextDeal().reset();
}

void GameHistory::Save() const { RecordStore::Store(PrefsKey, *this); }

void GameHistory::Changed() {
    // Other GameHistory objects are never marked, so work on a copy causes no store.
    if (Shared().get() == this) changed_ = true;
}

void GameHistory::SaveIfChanged() {
    // Asks Shared rather than Instance, so a save does not load a history that nothing has used.
    GameHistory* h = Shared().get();
    if (!h || !h->changed_) return;
    h->Save();
    h->changed_ = false;
}

DateTime GameHistory::Now() { return Clock ? Clock() : DateTime::Now(); }

void GameHistory::Tidy() {
    // Drops from the front, the oldest: of 1,003 games the first 3 go.
    if (Games.size() > static_cast<std::size_t>(MaxGames))
        Games.erase(Games.begin(), Games.end() - MaxGames);
    int32_t top = std::max(Current.Id, 0);
    for (HistoryEntry& g : Games) {
        top = std::max(top, g.Id);
        g.Moves = std::max(g.Moves, 0);
        g.Seconds = std::max(g.Seconds, 0);
    }
    if (Current.Id < 0) Current = OpenGame{};
    // The next id must lie above all ids in use: with a highest id of 41, a NextId of 40 becomes
    // 42. At INT32_MAX it starts again at 1, because 0 means no game.
    if (NextId <= top) NextId = top == INT32_MAX ? 1 : top + 1;
}

const HistoryEntry* GameHistory::Find(int32_t id) const {
    if (id == 0) return nullptr;
    // Searches from the newest, so after ids have wrapped round the latest game with that id is
    // found.
    for (auto it = Games.rbegin(); it != Games.rend(); ++it)
        if (it->Id == id) return &*it;
    return nullptr;
}

void GameHistory::Enter(GameResult result) {
    HistoryEntry e;
    e.Id = Current.Id;
    e.Date = Now();
    e.CardMode = Current.CardMode;
    e.ScoreMode = Current.ScoreMode;
    e.Deal = Current.Deal;
    e.Result = result;
    e.Moves = Current.Moves;
    e.Seconds = Current.Seconds;
    e.Score = Current.Score;
    e.DailyDate = Current.DailyDate;
    Games.push_back(std::move(e));
    // One entry was added, so dropping one restores the bound that Tidy set up at load.
    if (Games.size() > static_cast<std::size_t>(MaxGames)) Games.erase(Games.begin());
    Current.Recorded = true;
}

int32_t GameHistory::StartGame(const GameSetup& setup) {
    // Has to come before Current is replaced, since Enter reads the old game from it.
    if (InGame()) Enter(GameResult::Abandoned);
    OpenGame g;
    g.Id = NextId;
    NextId = NextId == INT32_MAX ? 1 : NextId + 1;
    g.Started = Now();
    g.CardMode = setup.cardMode;
    g.ScoreMode = setup.scoreMode;
    g.Deal = setup.deal;
    if (setup.deal == DealKind::Daily) g.DailyDate = setup.dailyDate;
    Current = std::move(g);
    Changed();
    return Current.Id;
}

// A game already entered also keeps its id here, so a loss that is resumed, undone and won still
// changes its own entry.
int32_t GameHistory::ResumeGame(const GameSetup& setup) {
    // Another draw or score mode cannot be the saved game: the history lost track of it.
    if (Current.Id != 0 && Current.CardMode == setup.cardMode && Current.ScoreMode == setup.scoreMode)
        return Current.Id;
    return StartGame(setup);
}

void GameHistory::Progress(int32_t moves, int32_t seconds, int32_t score) {
    // Once a game is entered its figures stand still; only FinishGame with a win can change them.
    if (!InGame()) return;
    Current.Moves = std::max(moves, 0);
    Current.Seconds = std::max(seconds, 0);
    Current.Score = score;
    Changed();
}

void GameHistory::FinishGame(GameResult result, int32_t moves, int32_t seconds, int32_t score) {
    if (Current.Id == 0) return;
    if (!Current.Recorded) {
        // The final figures go into Current first, because Enter copies them from there.
        Current.Moves = std::max(moves, 0);
        Current.Seconds = std::max(seconds, 0);
        Current.Score = score;
        Enter(result);
        Changed();
        return;
    }
    // Entered already: a win only counts when the entry is not one yet.
    if (result != GameResult::Won) return;
    // When the entry has already been dropped by the bound, the loop ends and nothing changes.
    for (auto it = Games.rbegin(); it != Games.rend(); ++it) {
        if (it->Id != Current.Id) continue;
        if (it->Won()) return;
        // The entry becomes a win where it stands: its place in Games stays, while its figures and
        // date are those of the win.
        it->Result = GameResult::Won;
        it->Moves = std::max(moves, 0);
        it->Seconds = std::max(seconds, 0);
        it->Score = score;
        it->Date = Now();
        Changed();
        return;
    }
}

void GameHistory::Clear() {
    Games.clear();
    // The game in play is forgotten too, so Progress and FinishGame do nothing until a new game
    // starts. NextId stays, so old ids are not handed out again at once.
    Current = OpenGame{};
    Changed();
}

void GameHistory::SetNextDeal(DealKind kind, std::optional<std::string> dailyDate) {
    GameSetup s;
    s.deal = kind;
    if (kind == DealKind::Daily) s.dailyDate = std::move(dailyDate);
    NextDeal() = std::move(s);
}

std::optional<GameSetup> GameHistory::TakeNextDeal() {
    std::optional<GameSetup> next = std::move(NextDeal());
    // A moved-from optional still holds a value; without the reset the deal could be taken twice.
    NextDeal().reset();
    return next;
}

// Fills in only the deal kind and date; the card and score modes stay at the defaults of
// GameSetup.
GameSetup GameHistory::ReplaySetup() const {
    GameSetup s;
    s.deal = DealKind::Replayed;
    DealKind kind = Current.Deal;
    std::optional<std::string> date = Current.DailyDate;
    // Without an open game the newest entry decides; with no entries either, the result is a plain
    // replay.
    if (Current.Id == 0 && !Games.empty()) {
        kind = Games.back().Deal;
        date = Games.back().DailyDate;
    }
    if (kind == DealKind::Daily && date) {
        s.deal = DealKind::Daily;
        s.dailyDate = date;
    }
    return s;
}
