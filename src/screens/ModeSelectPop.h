#pragma once
// The new-game dialog: draw one or three, the scoring (none, standard, Vegas) and the
// winnable-deal switch, then play. A normal game starts at once; a winnable one first
// downloads a deal that is known to be winnable and has the game page deal it as a
// restart.
//
// Play, by case:
//   | case                                          | what happens                    |
//   |-----------------------------------------------|---------------------------------|
//   | Vegas, or winnable deals off                  | PlayGame                        |
//   | group 1                                       | LoadData (count untouched)      |
//   | group 0, count > 0 or no video playable       | count - 1, LoadData             |
//   | group 0, count <= 0, a video playable         | the video; when it finishes the |
//   |                                               | count is WinDealCount, LoadData |
//
// LoadData, across frames: a random index below the server's count for the draw mode,
// GET WinDealUrl with the mode and the index (at most WinDealTimeout seconds), the
// loading panel while it runs (the back key is swallowed). A 2xx body that reads as a
// full deck of 52 distinct cards becomes GameData.PokerCardsListForRestart, IsRestart
// is set and PlayGame runs. Anything else (transport failure, error status, time-out,
// a body that is no full deck) leaves the record as it was, shows the alert and keeps
// the dialog open; a group-0 player's count stays reduced.
//
// PlayGame: the saved game is given up (IsContinue cleared), the mode's play count
// grows by one, "playScene" loads.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "screens/Pop.h"
#include "table/model/PokerCardsForRestart.h"

namespace engine {
class Image;
class Node;
class Text;
class WebRequest;
}

class ModeSelectPop : public PopOf<ModeSelectPop> {
public:
    // Seconds the deal download may take in all before it counts as failed, so a
    // stalled server ends in the alert. Tests shorten it.
    static inline float WinDealTimeout = 15;
    static constexpr float DefaultWinDealTimeout = 15;
    // Largest deal body taken in: 52 entries of at most 10 characters, with room to spare.
    static constexpr std::size_t MaxDealBytes = 4 * 1024;

    void Initialize() override;
    void Show(bool autoClose) override;
    // Same as "btnMenu"; returns false.
    bool OnBackKeyPressed(const std::string& key) override;
    void OnDestroy() override;

    // --- handlers, bound once -----------------------------------------------------------
    void OnOneCardRelease();
    void OnThreeCardsRelease();
    void OnNoScoreRelease();
    void OnStandardRelease();
    void OnVegasRelease();
    void OnWinDealRelease();  // no click sound
    // Back: home page exists -> close, else load "homeScene"; then a 50 % chance of the
    // interstitial placement 1.
    void OnLeftGoRelease();
    void OnRightGoRelease();

    // --- operations -----------------------------------------------------------------------
    void RefreshCardMode();
    void RefreshCardScore();
    void ShowWinDeal();
    void RefreshWinDeal();
    void PlayGame();
    // Starts the download routine on this dialog.
    void LoadData();
    void OnAdFinishAction();

    bool IsDownloading() const { return downloading_; }

    // The downloaded text as a deal: surrounding white space dropped, then the list form;
    // empty unless it names each of the 52 cards exactly once.
    static std::optional<std::vector<PokerCardsForRestart>> ParseDeal(std::string_view body);
    // WinDealUrl with {0} the draw mode and {1} the index.
    static std::string DealUrl(int cardMode, int index);

    // Text colours of the score switch's labels (white on the chosen green segment).
    static constexpr engine::Color ScoreLabelOn{1, 1, 1, 1};
    static constexpr engine::Color ScoreLabelOff{0.2f, 0.27f, 0.23f, 1};

private:
    engine::Routine Download();
    void Bind(const std::string& path, void (ModeSelectPop::*handler)());
    void EndLoadPanel();
    void DropAdCallback();
    static void Click();

    engine::Node* draw1Select_ = nullptr;
    engine::Node* draw3Select_ = nullptr;
    engine::Image* score_[3] = {nullptr, nullptr, nullptr};
    engine::Text* scoreLabel_[3] = {nullptr, nullptr, nullptr};
    engine::Node* winDealToggle_ = nullptr;
    engine::Node* winDealDesc_ = nullptr;
    engine::Image* winDealImage_ = nullptr;

    std::shared_ptr<engine::WebRequest> request_;
    bool downloading_ = false;
    bool ownsLoadPanel_ = false;
    int adFinishSub_ = 0;
};
