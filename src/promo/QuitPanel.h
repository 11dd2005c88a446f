#pragma once
// The panel the back key opens on the home page: "leave the game?", with a native ad in
// its upper part when one is loaded, else one promoted game as a card.
//
//   | call        | what happens                                                      |
//   |-------------|-------------------------------------------------------------------|
//   | Show        | "ad" and "prize" hidden; CheckNativeAdLoaded(true): loaded -> the |
//   |             | native ad rendered and "ad" slid in, else the card filled and     |
//   |             | slid in; back key under the node's name (acts as index 0);        |
//   |             | banner hidden                                                     |
//   | OnClick(0)  | banner shown again at once; the shown area slides out, then the   |
//   |             | panel is destroyed (after the native ad item is hidden, which     |
//   |             | asks for the next ad); with neither shown, destroyed at once      |
//   | OnClick(1)  | the card's store page (utm "_QuitPanel"); the panel stays         |
//   | OnClick(2)  | GameRoot::DataSave, the catalogue released, 0.2 s of game time,   |
//   |             | then the application quits                                        |
//   | OnDestroy   | the back-key entry goes                                           |
//
// Slides take 0.6 s of real time with out-back easing: in to local y 0, out to -1000.
// The template places "ad" and "prize" at their slide-out place.
//
// Which control carries which index is the layout's: template setting "buttons", an
// object of paths below the panel's node and indices, {"panel/btnQuit": 2, ...}.
// Controls of the card, found by name below the panel: "ad", "prize", and under
// "prize": "picture" (the promotional picture), "icon", "name", "desc".
// The layout's transparent "adGuard" strips around the card take the taps outside it,
// so the native ad's wide touch areas (the picture's is 700 x 360) only count taps on
// the card itself.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/time/Routine.h"
#include "promo/MoreGameItem.h"
#include "screens/BasePopupPanel.h"

namespace engine {
class Image;
class Node;
class Sprite;
class Text;
}
class AdmobNativeItem;

class QuitPanel : public BasePopupPanel {
public:
    static inline QuitPanel* Instance = nullptr;

    static constexpr float SlideTime = 0.6f;     // real seconds
    static constexpr float SlideOutY = -1000;    // design units
    static constexpr float QuitDelay = 0.2f;     // game seconds
    static constexpr const char* Utm = "_QuitPanel";
    // Where the built-in entries' promotional pictures are, by DescIcon.
    static constexpr const char* RecommendFolder = "Textures/RecommendGame/";

    AdmobNativeItem* NativeItem = nullptr;
    engine::Node* nativeAdTransform = nullptr;  // "ad"
    engine::Node* gameAd = nullptr;             // "prize"
    engine::Image* BtnAdImage = nullptr;
    engine::Image* IconImage = nullptr;
    engine::Text* NameText = nullptr;
    engine::Text* DescText = nullptr;
    std::optional<MoreGameItem> _moreGameItem;

    void Show() override;
    void Hide() override;
    // 0 close, 1 the card's store page, 2 quit. Plays the click first. Ignored once the
    // panel is closing or quitting.
    void OnClick(int index);
    bool OnBackKeyPressed(const std::string& key) override;

    bool IsClosing() const { return closing_; }
    bool IsQuitting() const { return quitting_; }

    // A built-in entry's promotional picture from the game's files; null (one log line)
    // when there is none or the name could leave the folder.
    static std::shared_ptr<const engine::Sprite> LoadRecommendPicture(const std::string& descIcon);

    void Awake() override;
    void OnDestroy() override;
    void Configure(const nlohmann::json& settings) override;

private:
    void FillCard();
    static void SlideIn(engine::Node* area);
    void SlideOut(engine::Node* area, bool hideNativeAd);
    engine::Routine QuitGame();

    std::vector<std::pair<std::string, int>> buttons_;
    bool shown_ = false;
    bool closing_ = false;
    bool quitting_ = false;
    bool registered_ = false;
    std::string backKeyName_;
};
