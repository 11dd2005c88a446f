// The win's celebration and its entry into the game history.
#include "data/GameData.h"
#include "engine/core/Node.h"
#include "screens/WinPop.h"
#include "table/GamePage.h"
#include "table/WinCascade.h"

void GamePage::CelebrateWin() {
    if (!cascade_) {
        engine::Node* root = UIParent ? UIParent : node();
        cascade_ = &root->CreateChild("winCascade")->AddComponent<WinCascade>();
    }
    // A win test passing again while the cards fly changes nothing.
    if (cascade_->Running()) return;
    // Over the cards, under the toolbar: pause and undo keep working while the cards fly.
    engine::Node* over = cascade_->node();
    if (MiddleUI && MiddleUI->Parent() == over->Parent()) {
        over->SetAsLastSibling();
        over->SetSiblingIndex(MiddleUI->GetSiblingIndex() + 1);
    } else {
        over->SetAsLastSibling();
    }
    cascade_->Begin(*this, [this] {
        ++winRound_;
        OpenWinDialog();
    });
}

void GamePage::OpenWinDialog() {
    // The dialog has the final score (the time bonus added) when it shows; the game goes
    // into the history then, if the table it shows over is still won.
    WinPop::EnterWin = [this](int32_t finalScore) {
        if (!Model().IsWon()) return WinMarks{};
        const GameData& gd = GameData::Instance();
        return recorder_.Won(demoFinished, gd.steps, gd.playTotalTime, finalScore);
    };
    OpenDialog("WinPop");
    if (cascade_) cascade_->DialogShown();
}
