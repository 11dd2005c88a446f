#include "screens/NewGamePop.h"

#include "screens/DialogComponents.h"

void NewGamePop::Initialize() {
    Pop::Initialize();
    dialogs::Bind(UIParent, "statistics/btnOk", [this] { OnOkRelease(); });
    dialogs::Bind(UIParent, "statistics/btnCancel", [this] { OnCancelRelease(); });
}

bool NewGamePop::OnBackKeyPressed(const std::string&) {
    OnCancelRelease();
    return false;
}

void NewGamePop::Close() {
    // A second close (a button and another dialog in one frame) must not open a second
    // pause dialog.
    if (closed_) return;
    closed_ = true;
    Pop::Close();
    Pop::PopPanel("PausePop");
}

void NewGamePop::OnOkRelease() {
    Close();
    // Created after the pause dialog, so it shows after it and closes it.
    Pop::PopPanel("ModeSelectPop");
}

void NewGamePop::OnCancelRelease() { Close(); }
