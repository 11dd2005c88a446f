#pragma once
// The player's statistics per draw mode. One shared instance, loaded from the
// preference "PlayerData" on first use.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class PlayerData {
public:
    std::optional<std::string> userId = std::string();
    std::optional<std::string> Name = std::string();
    int32_t Coins = 0;
    int32_t BestPop = 0;
    int32_t HighScore = 0;
    int32_t MaxLevel = 0;
    int32_t OneCardPlayCounts = 0;           // games started in draw-one mode
    int32_t OneCardWonCounts = 0;            // games won in draw-one mode
    int32_t OneCardStandardHighScore = 0;
    int32_t OneCardVegasHighScore = 0;
    int32_t ThreeCardsPlayCounts = 0;
    int32_t ThreeCardsWonCounts = 0;
    int32_t ThreeCardsStandardHighScore = 0;
    int32_t ThreeCardsVegasHighScore = 0;
    bool NotFirstGame = false;               // set whenever a game page starts; dealing waits for it

    static constexpr const char* XmlName = "PlayerData";
    static constexpr const char* PrefsKey = "PlayerData";
    template <class Self, class V>
    static void Members(Self& s, V&& v) {
        v("userId", s.userId);
        v("Name", s.Name);
        v("Coins", s.Coins);
        v("BestPop", s.BestPop);
        v("HighScore", s.HighScore);
        v("MaxLevel", s.MaxLevel);
        v("OneCardPlayCounts", s.OneCardPlayCounts);
        v("OneCardWonCounts", s.OneCardWonCounts);
        v("OneCardStandardHighScore", s.OneCardStandardHighScore);
        v("OneCardVegasHighScore", s.OneCardVegasHighScore);
        v("ThreeCardsPlayCounts", s.ThreeCardsPlayCounts);
        v("ThreeCardsWonCounts", s.ThreeCardsWonCounts);
        v("ThreeCardsStandardHighScore", s.ThreeCardsStandardHighScore);
        v("ThreeCardsVegasHighScore", s.ThreeCardsVegasHighScore);
        v("NotFirstGame", s.NotFirstGame);
    }

    static PlayerData& Instance();
    static void ResetInstance();

    // Resets every statistic (Vegas bests to -52); BestPop is kept.
    void Intial();
    void Save();
    // Keeps counters read from storage where the game's additions cannot overflow them
    // (within a billion) and names of a sane length.
    void Bound();
    // One more win in the saved game's draw mode (stops at the 32-bit limit); not
    // stored by itself.
    void AddWinCount();
    // One more game started in GameData's draw mode (none when it names no mode).
    void AddPlayCount();
};
