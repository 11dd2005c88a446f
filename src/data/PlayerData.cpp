#include "data/PlayerData.h"

#include "data/GameData.h"
#include "data/RecordStore.h"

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
        } else {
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

void PlayerData::Save() { RecordStore::Store(PrefsKey, *this); }

void PlayerData::AddWinCount() {
    const int mode = GameData::Instance().cardMode;
    if (mode == 1) ++OneCardWonCounts;
    else if (mode == 3) ++ThreeCardsWonCounts;
}
