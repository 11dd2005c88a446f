/*
 * Connects the pause buttons to the table, the sound setting and the next dialog or scene.
 * Initialize binds the controls and keeps the two that change, and Show then refreshes them from
 * CommonSetting and TableScreen. Resume and a started demo close the dialog and call TableBack,
 * while saving leaves for the home scene.
 */
#include "screens/PausePop.h"

#include "ads/ADController.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "resources/ResourceDataBase.h"
#include "screens/DialogComponents.h"
#include "screens/GameRoot.h"
#include "screens/TableScreen.h"

void PausePop::Initialize() {
    Pop::Initialize();
    dialogs::Bind(UIParent, "btnResume", [this] { OnQuitRelease(); });
    dialogs::Bind(UIParent, "btnNewGame", [this] { OnNewGameRelease(); });
    dialogs::Bind(UIParent, "btnSave", [this] { OnSaveAndExitRelease(); });
    dialogs::Bind(UIParent, "btnSound", [this] { OnSoundRelease(); });
    if (engine::Node* n = dialogs::FindNode(UIParent, "btnSound")) soundImage = n->GetComponent<engine::Image>();
    dialogs::Bind(UIParent, "btnDemo", [this] { OnDemoRelease(); });
    demoButton = dialogs::FindNode(UIParent, "btnDemo");
}

void PausePop::Show(bool autoClose) {
    Pop::Show(autoClose);
    RefreshSound();
    RefreshDemo();
    dialogs::Banner(true);
    if (dialogs::Chance(FullAdChance)) dialogs::FullScreenPoint();
}

bool PausePop::OnBackKeyPressed(const std::string&) {
    OnQuitRelease();
    return false;
}

// Despite the name this resumes play: it serves btnResume and the back key, and nothing is saved
// or abandoned.
void PausePop::OnQuitRelease() {
    dialogs::Click();
    Close();
    // Back to the table, which shows no banner (it would cover the auto-complete button).
    if (ADController::Init) ADController::Init->TableBack();
}

void PausePop::OnNewGameRelease() {
    dialogs::Click();
    // The table is given up for now: a background save must not store it as a game to continue.
    if (TableScreen::Current()) TableScreen::IsShown = false;
    Pop::PopPanel("NewGamePop");
}

void PausePop::OnSaveAndExitRelease() {
    dialogs::Click();
    // Marks the game as one to continue before the table is stored and the scene changes. Without
    // a current table the flag is still set and the home scene still loads.
    GameData::Instance().IsContinue = true;
    if (TableScreen::Current()) TableScreen::Current()->SaveTable();
    engine::SceneManager::LoadScene(GameRoot::HomeScene);
}

void PausePop::OnSoundRelease() {
    // Clicked before the flip: turning sound on is silent, turning it off is heard.
    dialogs::Click();
    CommonSetting& setting = CommonSetting::Instance();
    setting.IsSound = !setting.IsSound;
    RefreshSound();
}

void PausePop::RefreshSound() {
    if (!soundImage) return;
    soundImage->SetSprite(ResourceDataBase::SpriteGet("MenuScreen", CommonSetting::Instance().IsSound ? "sound" : "sound_off"));
}

void PausePop::OnDemoRelease() {
    dialogs::Click();
    TableScreen* table = TableScreen::Current();
    // When no demo starts, the dialog stays open and the button is redrawn, so its label and state
    // match what the table now reports.
    if (!table || !table->StartDemo()) {
        RefreshDemo();
        return;
    }
    Close();
    if (ADController::Init) ADController::Init->TableBack();
}

void PausePop::RefreshDemo() {
    if (!demoButton) return;
    std::string label = "No winning line known";
    // DemoOffered receives the label and can replace it. Without a table it is not called, so the
    // default text stays and the button is disabled.
    const bool offered = TableScreen::Current() && TableScreen::Current()->DemoOffered(label);
    if (auto* text = dialogs::FindText(demoButton, "text")) text->text = label;
    if (auto* button = demoButton->GetComponent<engine::Button>()) button->SetInteractable(offered);
}
