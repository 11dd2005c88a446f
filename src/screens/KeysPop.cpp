/*
 * Sends the OK button and the back key through one handler, so both click and close alike, and
 * gives OK the focus once the base Show has run.
 */
#include "screens/KeysPop.h"

#include "engine/core/Node.h"
#include "engine/ui/Focus.h"
#include "screens/DialogComponents.h"

void KeysPop::Initialize() {
    Pop::Initialize();
    dialogs::Bind(UIParent, "panel/btnOk", [this] { OnOkRelease(); });
}

void KeysPop::Show(bool autoClose) {
    Pop::Show(autoClose);
    // Opened by a key: Enter closes it at once.
    if (engine::Node* ok = UIParent ? UIParent->Find("panel/btnOk") : nullptr) engine::Focus::Set(ok);
}

bool KeysPop::OnBackKeyPressed(const std::string&) {
    OnOkRelease();
    return false;
}

void KeysPop::OnOkRelease() {
    dialogs::Click();
    Close();
}
