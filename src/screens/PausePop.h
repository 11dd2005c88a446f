#pragma once
// The pause dialog over the game page (its pause button and back key, and whenever the
// new-game confirmation closes).
//
//   | control      | handler              | effect                                       |
//   |--------------|----------------------|----------------------------------------------|
//   | "btnResume"  | OnQuitRelease        | click; close: the game goes on               |
//   | "btnNewGame" | OnNewGameRelease     | click; page no longer showing; "NewGamePop"  |
//   | "btnSave"    | OnSaveAndExitRelease | click; IsContinue; the page stores the table;|
//   |              |                      | "homeScene"                                  |
//   | "btnSound"   | OnSoundRelease       | click, then sound flipped, image refreshed   |
//   | "btnDemo"    | OnDemoRelease        | click; with a winning line known, close and  |
//   |              |                      | play it on the table; else its label says why|
//   | back key     | OnBackKeyPressed     | as "btnResume"                               |
//
// Showing: the sound image, the bottom banner, and a 50 % chance of a full-screen ad.
#include "screens/Pop.h"

namespace engine {
class Image;
class Node;
}

class PausePop : public PopOf<PausePop> {
public:
    static constexpr int FullAdChance = 50;  // rolls below this reach the placement point

    engine::Image* soundImage = nullptr;  // "btnSound"
    engine::Node* demoButton = nullptr;   // "btnDemo"

    void Initialize() override;
    void Show(bool autoClose) override;
    bool OnBackKeyPressed(const std::string& key) override;

    void OnQuitRelease();
    void OnNewGameRelease();
    void OnSaveAndExitRelease();
    void OnSoundRelease();
    void OnDemoRelease();
    // "Show me how to win", or why there is nothing to show.
    void RefreshDemo();
    // "sound" of MenuScreen while sound is on, "sound_off" while off.
    void RefreshSound();
};
