#pragma once
// Shown by the game page when no move is left. The game itself goes on: continue
// returns to the table, where the player may undo.
//
//   | control              | handler                      | effect                      |
//   |----------------------|------------------------------|-----------------------------|
//   | "panel/btnReplay"    | OnReStartRelease             | click; close; one more game |
//   |                      |                              | played; IsRestart; the same |
//   |                      |                              | deal again ("playScene")    |
//   | "panel/btnNewGame"   | OnNewGameRelease             | click; close; "ModeSelectPop"|
//   | "panel/btnContinue"  | OnContinueAndTryUndosRelease | click; the page active      |
//   |                      |                              | again; close                |
//   | back key             | OnBackKeyPressed             | as continue                 |
//
// Showing: the saved game is given up (IsContinue cleared), the banner goes, "lostgame".
#include "screens/Pop.h"

class GameOverPop : public PopOf<GameOverPop> {
public:
    void Initialize() override;
    void Show(bool autoClose) override;
    bool OnBackKeyPressed(const std::string& key) override;

    void OnReStartRelease();
    void OnNewGameRelease();
    void OnContinueAndTryUndosRelease();
};
