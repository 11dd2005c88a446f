/*
 * Connects the dialog's controls once in Initialize; the switches and card backs then store a new
 * value and redraw from the stored one. Show runs the same redraw methods, so the dialog also
 * picks up values that changed while it was not shown.
 */
#include "screens/SettingPop.h"

#include "data/AnalysisSettings.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "platform/PackageManager.h"
#include "screens/Extension.h"
#include "screens/GameRoot.h"

void SettingPop::Click() {
    if (GameRoot::Instance) GameRoot::Instance->PlayButtonClick();
}

void SettingPop::Initialize() {
    Pop::Initialize();
    // Returns null, with a warning, when the node or its Button is absent. Callers then skip the
    // listener, so a layout that lacks one button still gets the others wired.
    auto button = [this](const std::string& path) -> engine::Button* {
        engine::Node* n = UIParent->Find(path);
        auto* b = n ? n->GetComponent<engine::Button>() : nullptr;
        if (!b) engine::Log::Warning("settings dialog: no button " + path);
        return b;
    };
    for (int i = 0; i < BackCount; ++i) {
        const std::string path = "btncardback" + std::to_string(i);
        // The node is kept even without a Button, because SetCard needs only a place for the mark.
        backList[static_cast<std::size_t>(i)] = UIParent->Find(path);
        // The index is captured by value, so each listener keeps its own number after the loop has
        // moved on.
        if (auto* b = button(path)) Extension::AddListener(b, [this, i] { OnSelectCardBack(i); });
    }
    // Found while the mark still sits under button 0. SetCard moves it to another button later,
    // and this path would then lead nowhere.
    if (backList[0]) selecTransform = backList[0]->Find("select");
    if (!selecTransform) engine::Log::Warning("settings dialog: no mark btncardback0/select");
    for (int i = 0; i < static_cast<int>(MoreGameList.size()); ++i)
        if (auto* b = button("btnMoreGame" + std::to_string(i))) Extension::AddListener(b, [this, i] { OnMoreGame(i); });
    if (auto* b = button("btnMenu")) Extension::AddListener(b, [this] { OnLeftGoRelease(); });
    WireDoubleClick();
    if (auto* b = button("toggleShowOutlook")) Extension::AddListener(b, [this] { OnToggleShowOutlook(); });
    if (auto* b = button("toggleHintsFollowLine")) Extension::AddListener(b, [this] { OnToggleHintsFollowLine(); });
    showOutlookCheck = UIParent->Find("toggleShowOutlook/box/check");
    hintsFollowLineCheck = UIParent->Find("toggleHintsFollowLine/box/check");
}

void SettingPop::Show(bool autoClose) {
    Pop::Show(autoClose);
    SetCard();
    ShowDoubleClick();
    RefreshToggles();
}

void SettingPop::OnToggleShowOutlook() {
    Click();
    AnalysisSettings::SetShowOutlook(!AnalysisSettings::ShowOutlook());
    RefreshToggles();
}

void SettingPop::OnToggleHintsFollowLine() {
    Click();
    AnalysisSettings::SetHintsFollowLine(!AnalysisSettings::HintsFollowLine());
    RefreshToggles();
}

void SettingPop::RefreshToggles() {
    if (showOutlookCheck) showOutlookCheck->SetActive(AnalysisSettings::ShowOutlook());
    if (hintsFollowLineCheck) hintsFollowLineCheck->SetActive(AnalysisSettings::HintsFollowLine());
}

void SettingPop::OnSelectCardBack(int index) {
    Click();
    // Stored before SetCard runs, since SetCard reads the setting and takes no index.
    GameData::Instance().CardBackNew = index;
    SetCard();
}

void SettingPop::OnMoreGame(int index) {
    Click();
    if (index < 0 || index >= static_cast<int>(MoreGameList.size())) return;
    QuennUtilities::Android::PackageManager::OpenMoreGame(MoreGameList[static_cast<std::size_t>(index)], CampaignTag);
}

void SettingPop::OnLeftGoRelease() {
    Click();
    Close();
}

void SettingPop::SetCard() {
    const int chosen = GameData::Instance().CardBackNew;
    if (!selecTransform) return;
    // The range test has to come before the array access. Values 0 to 7 pass; -1, 8 or a button
    // missing from the layout leave the mark where it is.
    if (chosen < 0 || chosen >= BackCount || !backList[static_cast<std::size_t>(chosen)]) {
        // Only this dialog writes the value; anything else cannot be shown.
        engine::Log::Warning("settings dialog: no card back " + std::to_string(chosen));
        return;
    }
    selecTransform->SetParent(backList[static_cast<std::size_t>(chosen)], false);
    // Set after the change of parent, as a local position counts from the new parent.
    selecTransform->SetLocalPosition({0, 0, 0});
}
