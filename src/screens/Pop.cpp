#include "screens/Pop.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Template.h"
#include "screens/BackKeyManager.h"
#include "screens/ScreenState.h"

engine::Node* Pop::CreatePanel(const std::string& name) {
    auto tpl = engine::Templates::Load(name);
    if (!tpl) {
        engine::Log::Error("no dialog template Prefabs/" + name);
        return nullptr;
    }
    return tpl->Instantiate(nullptr);
}

void Pop::PopPanel(const std::string& name) { CreatePanel(name); }

void Pop::Configure(const nlohmann::json& settings) {
    if (auto it = settings.find("UIParent"); it != settings.end() && it->is_string()) uiParentPath_ = it->get<std::string>();
}

void Pop::Awake() {
    screens::InstallResetHook();
    UIParent = uiParentPath_.empty() ? node() : node()->Find(uiParentPath_);
    if (!UIParent) {
        engine::Log::Error("dialog " + node()->name + ": no layout root " + uiParentPath_);
        UIParent = node();
    }
    // A refused back key aborts the rest of Initialize (controls stay unbound) but must
    // not leave the engine's creation step.
    try {
        Initialize();
    } catch (const std::exception& e) {
        engine::Log::Error("dialog " + node()->name + " not initialised, back key taken: " + e.what());
    }
}

void Pop::Initialize() {
    if (IsInitialize) return;
    IsInitialize = true;
    backKeyName_ = node()->name;
    BackKeyManager::Ensure().ReceiveDelegateArgsFunc(
        backKeyName_, [this](const std::string& key) { return OnBackKeyPressed(key); }, true, 1);
    registered_ = true;
}

void Pop::Start() { Show(true); }

void Pop::Show(bool autoClose) {
    _autoClose = autoClose;
    Showup(autoClose);
}

void Pop::Showup(bool autoClose) {
    _autoClose = autoClose;
    std::erase(PopList, this);
    if (autoClose) {
        // Newest first; a Close may open or close other dialogs, so walk a copy and skip
        // the ones already gone.
        const std::vector<Pop*> open = PopList;
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (std::find(PopList.begin(), PopList.end(), *it) != PopList.end()) (*it)->Close();
    }
    PopList.push_back(this);
    node()->SetActive(true);
}

bool Pop::OnBackKeyPressed(const std::string& /*key*/) {
    Close();
    return false;
}

void Pop::Close() {
    std::erase(PopList, this);
    node()->SetActive(false);
    Forget();
    engine::Node::Destroy(node());
}

void Pop::OnDestroy() { Forget(); }

void Pop::Forget() {
    std::erase(PopList, this);
    // Only an entry we own: a dialog whose key was refused, or one already closed, must
    // not remove the entry of another dialog with the same name.
    if (registered_) {
        registered_ = false;
        BackKeyManager::Rescind(backKeyName_);
    }
}
