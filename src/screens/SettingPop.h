#pragma once
// The settings dialog: the design of the card backs (eight buttons, the chosen one
// carries the mark) and four buttons that open the store pages of the maker's other
// games with the campaign tag "CardmereClassic_Setting" in the referrer.
//
//   | control               | effect                                                   |
//   |-----------------------|----------------------------------------------------------|
//   | "btncardback" + 0..7  | click; GameData.CardBackNew = i; the mark moves there    |
//   | "btnMoreGame" + 0..3  | click; store page of MoreGameList[i]                     |
//   | "btnMenu"             | click; close                                             |
//   | "toggleShowOutlook"   | click; "Show whether the game can still be won" flipped  |
//   | "toggleHintsFollowLine" | click; "Hints follow a winning line" flipped           |
//   | back key              | close, silent                                            |
#include <array>
#include <string>

#include "screens/Pop.h"

namespace engine { class Node; }

class SettingPop : public PopOf<SettingPop> {
public:
    static constexpr int BackCount = 8;
    static constexpr const char* CampaignTag = "CardmereClassic_Setting";
    // The maker's other games, in button order.
    static inline const std::array<std::string, 4> MoreGameList = {
        "com.quenn.spiderlane", "com.quenn.freecellcove", "com.quenn.pyramiddawn", "com.quenn.golforchard"};

    // The card-back buttons in index order (null where the layout lacks one).
    std::array<engine::Node*, BackCount> backList{};
    // The mark of the chosen back: "select" under the first back button in the layout.
    engine::Node* selecTransform = nullptr;
    engine::Node* showOutlookCheck = nullptr;      // "toggleShowOutlook/box/check"
    engine::Node* hintsFollowLineCheck = nullptr;  // "toggleHintsFollowLine/box/check"

    void Initialize() override;
    void Show(bool autoClose) override;

    void OnSelectCardBack(int index);
    void OnMoreGame(int index);
    void OnLeftGoRelease();
    // The two switches of the live analysis (AnalysisSettings), and their ticks.
    void OnToggleShowOutlook();
    void OnToggleHintsFollowLine();
    void RefreshToggles();
    // The mark under the button of GameData.CardBackNew, at its local origin.
    void SetCard();

    // The row "btnDoubleClick": whether a double click sends a card home (on by default,
    // kept under its own preference key). A click turns it over.
    engine::Node* doubleClickBox = nullptr;
    void WireDoubleClick();
    void OnDoubleClickToggle();
    // The box's tick as the setting is.
    void ShowDoubleClick();

private:
    static void Click();
};
