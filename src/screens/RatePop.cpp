/*
 * Both buttons and the back key end in Close, whose destroy request leads to OnDestroy, where the
 * key handler and the shared pointer taken in Awake are given back.
 */
#include "screens/RatePop.h"

#include "data/CommonSetting.h"
#include "engine/core/Node.h"
#include "platform/PackageManager.h"
#include "screens/BackKeyManager.h"
#include "screens/DialogComponents.h"

void RatePop::Awake() {
    Instance = this;
    dialogs::Bind(node(), "panel/btnOk", [this] { OnRateRelease(); });
    dialogs::Bind(node(), "panel/btnCancel", [this] { OnLaterRelease(); });
    // Kept as a copy so that OnDestroy rescinds the name that was registered, even if the node is
    // renamed meanwhile.
    backKeyName_ = node()->name;
    registered_ = BackKeyManager::TryRegister(backKeyName_, [this](const std::string& key) { return OnBackKeyPressed(key); });
}

void RatePop::OnDestroy() {
    if (registered_) {
        registered_ = false;
        BackKeyManager::Rescind(backKeyName_);
    }
    // A newer dialog may have put itself here already; its pointer must survive.
    if (Instance == this) Instance = nullptr;
}

void RatePop::OnRateRelease() {
    CommonSetting::Instance().IsRated = true;
    QuennUtilities::Android::PackageManager::RateUs();
    Close();
}

void RatePop::OnLaterRelease() { Close(); }

bool RatePop::OnBackKeyPressed(const std::string&) {
    Close();
    return false;
}

void RatePop::Close() {
    if (node()->IsDestroying()) return;
    dialogs::Click();
    engine::Node::Destroy(node());
}
