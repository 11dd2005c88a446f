/*
 * Empties the player data and the game history once the player confirms, and otherwise only
 * closes. Both stores are reset before the home page's board is refreshed, since the board would
 * otherwise show the old values.
 */
#include "screens/ResetPop.h"

#include "data/PlayerData.h"
#include "screens/DialogComponents.h"
#include "screens/HomePage.h"
#include "stats/GameHistory.h"

void ResetPop::Initialize() {
    Pop::Initialize();
    dialogs::Bind(UIParent, "statistics/btnOk", [this] { OnResetRelease(); });
    dialogs::Bind(UIParent, "statistics/btnCancel", [this] { OnCancelRelease(); });
}

bool ResetPop::OnBackKeyPressed(const std::string&) {
    OnCancelRelease();
    return false;
}

void ResetPop::OnResetRelease() {
    dialogs::Click();
    PlayerData::Instance().Intial();
    GameHistory::Instance().Clear();
    if (HomePage::Instance) HomePage::Instance->RefreshStatisticsBoard();
    Close();
}

void ResetPop::OnCancelRelease() {
    dialogs::Click();
    Close();
}
