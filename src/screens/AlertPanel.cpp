/*
 * Shows one message panel and ties its lifetime to the back key and its button. Awake publishes
 * the panel as Instance, Start claims the key and the button, and both end in OnClick, whose
 * destruction of the node leads to OnDestroy.
 */
#include "screens/AlertPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/BackKeyManager.h"
#include "screens/Extension.h"
#include "screens/Pop.h"
#include "screens/ScreenState.h"

void AlertPanel::Awake() {
    screens::InstallResetHook();
    Instance = this;
    UIParent = node();
}

bool AlertPanel::FindDesc() {
    if (descShowText) return true;
    engine::Node* desc = node()->Find(DescPath);
    descShowText = desc ? desc->GetComponent<engine::Text>() : nullptr;
    if (!descShowText) engine::Log::Error("alert " + node()->name + ": no text at " + DescPath);
    return descShowText != nullptr;
}

void AlertPanel::Show(const std::string& text) {
    if (FindDesc()) descShowText->text = text;
}

void AlertPanel::Notify(const std::string& text) {
    if (text.empty()) return;
    if (!Instance) Pop::CreatePanel("AlertPanel");
    // Tested again because creation may not have produced a panel that set Instance.
    if (Instance) Instance->Show(text);
}

void AlertPanel::Start() {
    backKeyName_ = node()->name;
    registered_ = BackKeyManager::TryRegister(backKeyName_, [this](const std::string&) {
        OnClick();
        // False stops the key here, so the screen below does not react too.
        return false;
    });
    if (!registered_) return;
    engine::Node* button = node()->Find(ButtonPath);
    Extension::AddListener(button ? button->GetComponent<engine::Button>() : nullptr, [this] { OnClick(); });
    FindDesc();
}

void AlertPanel::OnClick() { engine::Node::Destroy(node()); }

void AlertPanel::OnDestroy() {
    // A panel whose name was refused must not rescind: that key belongs to another entry.
    if (registered_) {
        registered_ = false;
        BackKeyManager::Rescind(backKeyName_);
    }
    // A newer panel may have taken over Instance, which must then stay.
    if (Instance == this) Instance = nullptr;
}
