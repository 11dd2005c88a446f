#pragma once
// Confirms the reset of the statistics, over the home page. The reset is stored with
// the next save of the application root.
//
//   | control                | handler          | effect                              |
//   |------------------------|------------------|-------------------------------------|
//   | "statistics/btnOk"     | OnResetRelease   | click; PlayerData::Intial and the   |
//   |                        |                  | game history cleared; the home      |
//   |                        |                  | page's board refreshed; close       |
//   | "statistics/btnCancel" | OnCancelRelease  | click; close                        |
//   | back key               | OnBackKeyPressed | as cancel                           |
#include "screens/Pop.h"

class ResetPop : public PopOf<ResetPop> {
public:
    void Initialize() override;
    bool OnBackKeyPressed(const std::string& key) override;

    void OnResetRelease();
    void OnCancelRelease();
};
