/*
 * Holds the player's statistics in a process-wide slot, loaded at the first call of Instance or
 * set to starting values when no record comes back. The two counting methods take the draw mode
 * from the shared GameData record, so the modes there decide which counters move. They change
 * memory only; Save has to follow for the new counts to be stored.
 */
#include "data/PlayerData.h"

#include "data/Bounds.h"
#include "data/GameData.h"
#include "data/RecordStore.h"
#include "table/values/Modes.h"

namespace {
std::unique_ptr<PlayerData>& Shared() {
    static std::unique_ptr<PlayerData> instance;
    return instance;
}
}

PlayerData& PlayerData::Instance() {
    auto& instance = Shared();
    if (!instance) {
        if (auto loaded = RecordStore::Load<PlayerData>(PrefsKey)) {
            instance = std::make_unique<PlayerData>(std::move(*loaded));
            instance->Bound();
        } else {
            // BestPop gets its 0 from the member initialiser, since Intial does not touch it.
            instance = std::make_unique<PlayerData>();
            instance->Intial();
        }
    }
    return *instance;
}

void PlayerData::ResetInstance() { Shared().reset(); }

void PlayerData::Intial() {
    userId = "";
    Name = "Player";
    Coins = 200;
    HighScore = 0;
    MaxLevel = 1;
    OneCardPlayCounts = 0;
    OneCardWonCounts = 0;
    OneCardStandardHighScore = 0;
    OneCardVegasHighScore = -52;
    ThreeCardsPlayCounts = 0;
    ThreeCardsWonCounts = 0;
    ThreeCardsStandardHighScore = 0;
    ThreeCardsVegasHighScore = -52;
    NotFirstGame = true;
}

// Runs once after a load. Coins, BestPop, HighScore and MaxLevel stay as they were read.
void PlayerData::Bound() {
    Bounds::Text(userId);
    Bounds::Text(Name);
    for (int32_t* counter : {&OneCardPlayCounts, &OneCardWonCounts, &ThreeCardsPlayCounts, &ThreeCardsWonCounts})
        Bounds::Counter(*counter);
    for (int32_t* best : {&OneCardStandardHighScore, &OneCardVegasHighScore, &ThreeCardsStandardHighScore,
                          &ThreeCardsVegasHighScore})
        Bounds::Signed(*best);
}

void PlayerData::Save() { RecordStore::Store(PrefsKey, *this); }

// Asking for the game record may load it. cardMode must still be that of the game just won; a
// value that names neither mode counts nothing.
void PlayerData::AddWinCount() {
    const auto mode = table::StoredDraw(GameData::Instance().cardMode);
    if (mode == table::DrawMode::One) OneCardWonCounts = Bounds::SaturatingAdd(OneCardWonCounts, 1);
    else if (mode == table::DrawMode::Three) ThreeCardsWonCounts = Bounds::SaturatingAdd(ThreeCardsWonCounts, 1);
}

void PlayerData::AddPlayCount() {
    const auto mode = table::StoredDraw(GameData::Instance().cardMode);
    if (mode == table::DrawMode::One) OneCardPlayCounts = Bounds::SaturatingAdd(OneCardPlayCounts, 1);
    else if (mode == table::DrawMode::Three) ThreeCardsPlayCounts = Bounds::SaturatingAdd(ThreeCardsPlayCounts, 1);
}
