#pragma once
// The win dialog, opened by the game page 1.5 s after the last card reaches a
// foundation. It shows the final score and time and records the win.
//
// Showing, after the base steps, in this order:
//   1. IsContinue cleared (a won game is not continued)   2. bottom banner on
//   3. standard scoring with playTotalTime != 0: score += 700000 / playTotalTime
//      (integer division; 300 after 60 s -> 11966)
//   4. "panel/ScoreText" = score, "panel/TimeText" = playTimeShow
//   5. the win counted; standard and Vegas in draw one or three: a strictly higher
//      score becomes the best of that draw and score mode and plays the new-record
//      effect (NewScore from scale 3 to 1 over 0.3 s, visible as it starts)
//   6. "wingame"
//   7. not rated: every third win (CommonSetting.WinCount) opens "RatePop" and stops
//   then the game's own lines: "panel/MovesText" = steps, and the game entered into the
//   history (EnterWin, set by the table page) with "panel/MarksText" saying what it beat
//   8. roll 0..99; 80 or more stops. Group 1, no video since OpenGameTime, a video
//      playable: the video (PlayVungle set, no finish callback). Else the placement point.
//
//   | control             | handler          | effect                                  |
//   |---------------------|------------------|-----------------------------------------|
//   | "panel/btnNewGame"  | OnNewGameRelease | click; table hidden; "ModeSelectPop";   |
//   |                     |                  | close                                   |
//   | "panel/btnContinue" | OnMenuRelease    | click; table hidden; "homeScene"        |
//   | back key            | OnBackKeyPressed | as "panel/btnContinue"                  |
//
// Close destroys the node at once (not through the base Close); the teardown takes the
// dialog off PopList and the back-key stack.
#include <cstdint>
#include <functional>
#include <string>

#include "screens/Pop.h"
#include "stats/WinMarks.h"

namespace engine {
class Node;
class Text;
}

class WinPop : public PopOf<WinPop> {
public:
    static constexpr int32_t TimeBonus = 700000;  // divided by the seconds played
    static constexpr int AdChance = 80;           // rolls below this reach a video or an ad
    static constexpr int RateEvery = 3;           // wins between rating requests
    static constexpr float RecordStartScale = 3;
    static constexpr float RecordScaleTime = 0.3f;

    engine::Node* NewScore = nullptr;     // "panel/NewScore", hidden until a record
    engine::Text* ScoreText = nullptr;    // "panel/ScoreText"
    engine::Text* TimeText = nullptr;     // "panel/TimeText"
    engine::Text* MovesText = nullptr;    // "panel/MovesText"
    engine::Text* MarksText = nullptr;    // "panel/MarksText": a new best time, a streak

    // Enters the won game into the history with its final score, when the dialog shows;
    // set by the table page that opens the dialog (none: nothing is entered or marked).
    static inline std::function<WinMarks(int32_t finalScore)> EnterWin;
    // "New best time!", "Win streak: 3", "New best streak: 4", or empty.
    static std::string MarksLine(const WinMarks& marks);

    void Initialize() override;
    void Show(bool autoClose) override;
    bool OnBackKeyPressed(const std::string& key) override;
    void Close() override;

    void OnNewGameRelease();
    void OnMenuRelease();

    // The bonus of step 3 for a game of that many seconds (0 for 0 s).
    static int32_t TimeBonusFor(int32_t playTotalTime);

private:
    void RecordWin();
    void PlayNewRecord();
    // Steps 7 and 8.
    void RateOrAdvert();
    void HideTable();
};
