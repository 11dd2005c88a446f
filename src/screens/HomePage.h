#pragma once
// The page of "homeScene": new game, continue, the statistics board per draw mode with
// its reset, sound, settings, rating, the maker's other games and the support mail.
// The layout comes from the scene; the page finds its controls by path below its layout
// root (PageBase::UIParent).
//
//   | step     | what happens                                                         |
//   |----------|----------------------------------------------------------------------|
//   | Awake    | Instance; controls found and bound once; "btnRate" shown only while  |
//   |          | the player has not rated (kept while the page lives)                 |
//   | Start    | back key "HomePage" (-> quit panel); sound image; "btnMenu" at y 70  |
//   |          | with "btnContinue" shown when a game was saved, else y 18 and no      |
//   |          | continue; the draw-one tab; the board; the bottom banner             |
//   | OnDestroy| the "HomePage" back-key entry goes                                   |
//
// The quit panel and the more-games panel are opened by template name through
// OpenPanel, which logs and does nothing while the template does not exist.
//
// Beyond the board: "statistics/btnStatistics" opens the statistics screen
// ("StatisticsPop"); the "daily" panel offers today's daily deal with its date
// ("daily/dateText"), one button per draw mode ("daily/btnDaily1", "daily/btnDaily3",
// a tick on the label once that deal was won today). Starting it sets the deal as a
// replay (GameData.IsRestart), turns Vegas scoring into standard, gives up a saved game, counts a game played, tells the
// history it is the daily deal of its date and loads "playScene".
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "screens/PageBase.h"
#include "stats/CivilDate.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}

class HomePage : public PageBase {
public:
    static inline HomePage* Instance = nullptr;
    // Set when a game was restarted from the home page; the game page clears it when it shows.
    static inline bool IsReStart = false;

    static constexpr const char* BackKeyName = "HomePage";
    static constexpr const char* QuitPanelName = "QuitPanel";
    static constexpr const char* MoreGamePanelName = "MoreGamePanel";
    static constexpr float MenuYWithContinue = 70;
    static constexpr float MenuYAlone = 18;
    static constexpr float SelectMoveTime = 0.4f;   // the tab highlight's slide, seconds
    // The colour of the tab that is not selected (the selected one is white).
    static constexpr engine::Color TabIdle{0.24218f, 0.5664f, 0.3632f, 1};

    bool isModeOneCard = false;
    bool isModeThreeCards = false;

    // Fills the board for the selected tab; nothing when neither or both are selected.
    // The reset dialog calls it after resetting the statistics.
    void RefreshStatisticsBoard();
    // "MenuScreen/sound" while sound is on, "sound_off" while it is off.
    void BtnSoundRefresh();

    // --- handlers, bound once at creation --------------------------------------------
    void OnOneCardRelease();
    void OnThreeCardsRelease();
    void OnResetRelease();
    void OnRateUsRelease();
    void OnMoreGame2Release();  // no click sound
    void OnSoundRelease();      // click first, then the flip: switching on is silent
    void OnEmailRelease();
    void OnSettingRelease();
    void OnNewGameRelease();
    void OnContinueRelease();
    void OnStatisticsRelease();
    void OnDaily1Release();
    void OnDaily3Release();
    // Today's daily deal for the draw mode, through the replay entry of the game page.
    // False (one log line, nothing changed) when the shipped corpus cannot give it.
    bool StartDaily(int cardMode);
    // The daily panel's date and ticks.
    void RefreshDaily();
    // "Fri 25 Dec 2026".
    static std::string DailyDateText(const CivilDate& date);
    // The quit panel, created the first time; returns false.
    bool OnBackKeyPressed(const std::string& key);

    // --- board texts ------------------------------------------------------------------
    // "0" for no plays (or fewer); else won * 100 / played, truncated, then the percent
    // sign at size 40: "33<size=40>%</size>".
    static std::string WinPercentText(int won, int played);
    // "$" then the best in decimal: "$-52".
    static std::string VegasText(int best);

    // A panel made from its template by name, at the top level, unless a node of that
    // name is already there; with show, its BasePopupPanel::Show runs. Null (one log
    // line) when there is no such template.
    static engine::Node* OpenPanel(const std::string& name, bool show);

    // The controls, found at creation (null when the layout lacks one).
    engine::Node* statistics = nullptr;
    engine::Node* select = nullptr;
    engine::Node* btnMenu = nullptr;
    engine::Node* btnContinue = nullptr;
    engine::Node* btnRate = nullptr;
    engine::Text* onecardText = nullptr;
    engine::Text* threecardText = nullptr;
    engine::Text* wongameText = nullptr;
    engine::Text* playgameText = nullptr;
    engine::Text* standardText = nullptr;
    engine::Text* vegasText = nullptr;
    engine::Text* winpercentText = nullptr;
    engine::Image* soundImage = nullptr;
    engine::Text* dailyDateText = nullptr;
    engine::Text* daily1Text = nullptr;
    engine::Text* daily3Text = nullptr;

    void Awake() override;
    void Start() override;
    // A home page left open over midnight offers the new day's deal.
    void PageUpdate() override;
    void OnDestroy() override;

private:
    engine::Node* Control(const std::string& path) const;
    void Bind(const std::string& path, void (HomePage::*handler)());
    void LayoutGameButtons();
    static void Click();
    bool registered_ = false;
    int64_t dailyDay_ = -1;  // the day the daily panel shows
};
