/*
 * Handles the end of a game that has no move left: replay, new game or back to the table. Each
 * handler clicks and closes the panel, and the outcome travels through the GameData flags and
 * TableScreen.
 */
#include "screens/GameOverPop.h"

#include "data/GameData.h"
#include "data/PlayerData.h"
#include "engine/core/SceneManager.h"
#include "screens/DialogComponents.h"
#include "screens/GameRoot.h"
#include "screens/TableScreen.h"

void GameOverPop::Initialize() {
    Pop::Initialize();
    dialogs::Bind(UIParent, "panel/btnReplay", [this] { OnReStartRelease(); });
    dialogs::Bind(UIParent, "panel/btnNewGame", [this] { OnNewGameRelease(); });
    dialogs::Bind(UIParent, "panel/btnContinue", [this] { OnContinueAndTryUndosRelease(); });
}

void GameOverPop::Show(bool autoClose) {
    Pop::Show(autoClose);
    // GameRoot::DataSave sets this flag again if it runs while the game page shows and the state
    // is still Playing.
    GameData::Instance().IsContinue = false;
    dialogs::Banner(false);
    dialogs::PlayOneShot("lostgame");
}

bool GameOverPop::OnBackKeyPressed(const std::string&) {
    OnContinueAndTryUndosRelease();
    return false;
}

void GameOverPop::OnReStartRelease() {
    dialogs::Click();
    Close();
    GameData& game = GameData::Instance();
    PlayerData::Instance().AddPlayCount();
    if (TableScreen::Current()) TableScreen::IsShown = false;
    // Both flags are set before the scene load, so the play scene finds a replay and no saved
    // game.
    game.IsContinue = false;
    game.IsRestart = true;
    engine::SceneManager::LoadScene(GameRoot::PlayScene);
}

void GameOverPop::OnNewGameRelease() {
    dialogs::Click();
    Close();
    // Unlike a replay, this counts no game and loads no scene; it only hands over to the mode
    // selection.
    if (TableScreen::Current()) TableScreen::IsShown = false;
    Pop::PopPanel("ModeSelectPop");
}

void GameOverPop::OnContinueAndTryUndosRelease() {
    dialogs::Click();
    if (TableScreen::Current()) TableScreen::Current()->ReturnToTable();
    Close();
}
