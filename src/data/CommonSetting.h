#pragma once
// The application's settings and counters. One shared instance, loaded from the
// preference "CommonSetting" on first use.
#include "data/DateTime.h"

#include <cstdint>
#include <memory>

class CommonSetting {
public:
    int32_t UserGroup = 0;          // advertising group 0 or 1, drawn once per installation
    bool IsSound = false;
    int32_t LaunchCount = 0;        // +1 at every application start
    int32_t WinCount = 0;           // wins counted toward the rating prompt
    bool IsRated = false;
    bool IsRateScreenShow = false;  // stored only
    bool Version127 = false;        // the saved stock positions can be used as stored
    bool Version128 = false;        // false: written before the fields below existed
    bool WinDeal = false;           // the mode selection's winnable-deal switch
    DateTime OpenGameTime;          // last start, or a resume more than a day after it
    bool PlayVungle = false;        // a rewarded video followed a win since OpenGameTime
    int32_t WinDealVungleCount = 0; // winnable deals left before a rewarded video is asked for
    int32_t KingAlert = 0;          // showings left of the "only a king" alert

    // Same as Config::WinDealCount.
    static constexpr int32_t WinDealCount = 10;

    static constexpr const char* XmlName = "CommonSetting";
    static constexpr const char* PrefsKey = "CommonSetting";
    template <class Self, class V>
    static void Members(Self& s, V&& v) {
        v("UserGroup", s.UserGroup);
        v("IsSound", s.IsSound);
        v("LaunchCount", s.LaunchCount);
        v("WinCount", s.WinCount);
        v("IsRated", s.IsRated);
        v("IsRateScreenShow", s.IsRateScreenShow);
        v("Version127", s.Version127);
        v("Version128", s.Version128);
        v("WinDeal", s.WinDeal);
        v("OpenGameTime", s.OpenGameTime);
        v("PlayVungle", s.PlayVungle);
        v("WinDealVungleCount", s.WinDealVungleCount);
        v("KingAlert", s.KingAlert);
    }

    static CommonSetting& Instance();
    static void ResetInstance();

    // Defaults of a new installation, with a freshly drawn user group.
    void Intial();
    void Save();
    // Brings a record stored before Version128 up to date (in memory only).
    void Version128Migrate();
    // Keeps counters read from storage where the game's additions and subtractions
    // cannot overflow them (within a billion).
    void Bound();

    static int32_t RandomUserGroup();
};
