/*
 * Collects the keys of records reported as restored or reset, turns them into one message when the
 * text is taken, and remembers whether the current run of failed saves was announced. Both kinds
 * of report share one State object, but taking the text empties only the lists and leaves the save
 * flag alone.
 */
#include "data/StoreNotice.h"

#include <vector>

namespace StoreNotice {
namespace {
struct State {
    std::vector<std::string> restored, reset;
    bool saveFailureTold = false;
};
State& S() { static State s; return s; }

void Add(std::vector<std::string>& list, std::string_view key) {
    for (const auto& k : list)
        if (k == key) return;
    list.emplace_back(key);
}

// What the player calls each record.
std::string Title(const std::string& key) {
    if (key == "GameData") return "the saved game";
    if (key == "PlayerData") return "statistics";
    if (key == "CommonSetting") return "settings";
    if (key == "GameHistory") return "the game history";
    return key;
}
} // namespace

void Restored(std::string_view key) { Add(S().restored, key); }
void Reset(std::string_view key) { Add(S().reset, key); }

std::string TakeLoadText() {
    State& s = S();
    std::string text;
    if (!s.reset.empty()) {
        text = ResetText;
        for (std::size_t i = 0; i < s.reset.size(); ++i) {
            // Only the last name is joined with "and": three keys can read "the saved game,
            // statistics and settings".
            if (i) text += i + 1 == s.reset.size() ? " and " : ", ";
            text += Title(s.reset[i]);
        }
        text += ".";
    } else if (!s.restored.empty()) {
        text = RestoredText;
    }
    // Both lists go, so restored records hidden behind a reset text are not announced later.
    s.restored.clear();
    s.reset.clear();
    return text;
}

bool AfterSave(bool ok) {
    State& s = S();
    if (ok) {
        s.saveFailureTold = false;
        return false;
    }
    if (s.saveFailureTold) return false;
    s.saveFailureTold = true;
    return true;
}

void Clear() { S() = State(); }

} // namespace StoreNotice
