#pragma once
// Confirms a new game from the pause dialog. Its buttons play no click sound. However
// it closes (its buttons, the back key, or another dialog showing), the pause dialog
// opens again; after OK the mode dialog is opened right after it and so ends on top.
//
//   | control                | handler         | effect                               |
//   |------------------------|-----------------|--------------------------------------|
//   | "statistics/btnOk"     | OnOkRelease     | close (pause re-opens), then         |
//   |                        |                 | "ModeSelectPop"                      |
//   | "statistics/btnCancel" | OnCancelRelease | close (pause re-opens)               |
//   | back key               | OnBackKeyPressed| as cancel                            |
#include "screens/Pop.h"

class NewGamePop : public PopOf<NewGamePop> {
public:
    void Initialize() override;
    bool OnBackKeyPressed(const std::string& key) override;
    // The base Close, then "PausePop".
    void Close() override;

    void OnOkRelease();
    void OnCancelRelease();

private:
    bool closed_ = false;
};
