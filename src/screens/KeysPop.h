#pragma once
// The list of the table's keys (F1 or ? on the table). Its OK button (Enter, as it has
// the focus when the panel opens) and the back key close it.
//
//   | control        | handler          | effect       |
//   |----------------|------------------|--------------|
//   | "panel/btnOk"  | OnOkRelease      | click; close |
//   | back key       | OnBackKeyPressed | as OK        |
#include "screens/Pop.h"

class KeysPop : public PopOf<KeysPop> {
public:
    void Initialize() override;
    void Show(bool autoClose) override;
    bool OnBackKeyPressed(const std::string& key) override;

    void OnOkRelease();
};
