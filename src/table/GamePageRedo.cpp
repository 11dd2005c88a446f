// Redo, the table's undo and redo keys, and the double click that sends a card home.
//
// A redo makes the undone step again with the page's own moves, so it is checked by the
// same rules as when it was first made; the step it records must be the one undone. One
// that does not come out the same (a table changed behind the journal's back) ends redo
// there: the list is emptied and a line logged.
#include "table/GamePageRedo.h"

#include <algorithm>

#include "ads/ADController.h"
#include "card/object/PokerCard.h"
#include "data/DoubleClickSetting.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "screens/BackKeyManager.h"
#include "screens/Extension.h"
#include "screens/GameRoot.h"
#include "screens/Pop.h"
#include "table/GamePage.h"
#include "table/model/Rules.h"

using table::IsColumnCode;
using table::IsFoundationCode;
using table::Pile;

namespace {

constexpr float kCoolDown = 0.15f;
constexpr float kCoolDownAfterTurn = 0.2f;
constexpr const char* kPageBackKey = "GamePage";

bool SameStep(const StepAction& a, const StepAction& b) {
    return a.IsResetWashedList == b.IsResetWashedList && a.From == b.From && a.To == b.To &&
           a.CardCount == b.CardCount && a.PreCardIsBack == b.PreCardIsBack;
}

void Click() {
    if (GameRoot::Instance) GameRoot::Instance->PlayButtonClick();
}

} // namespace

GamePageRedo::~GamePageRedo() {
    if (keyListener) engine::Input::RemoveKeyListener(keyListener);
}

void GamePageRedo::ShowButton() {
    if (button) button->SetActive(!steps.empty());
}

void GamePageRedo::Forget() {
    if (steps.empty()) return;
    steps.clear();
    ShowButton();
}

// --- redo -----------------------------------------------------------------------------------------

bool GamePageRedo::CanRedo() const { return !steps.empty(); }

void GamePageRedo::NoteRecorded(const StepAction& step) {
    const size_t at = page_.StepActions->empty() ? 0 : page_.StepActions->size() - 1;
    if (collected.size() <= at) collected.resize(at + 1);
    collected[at] =
        replaying ? replayingCollected : page_.IsDealMaskOn() && IsFoundationCode(step.To) && !step.IsResetWashedList;
    if (!replaying) Forget();
}

void GamePageRedo::RememberUndone(const StepAction& step, bool tookBack) {
    // A recycle of an empty waste changes no card but still uses up a pass: it can be
    // made again like any other.
    if (!tookBack && !step.IsResetWashedList) return;
    // Undo takes the journal's last record, still in it at this point.
    const size_t at = page_.StepActions->empty() ? 0 : page_.StepActions->size() - 1;
    const bool byCollection = at < collected.size() && collected[at];
    steps.push_back({step, byCollection});
    ShowButton();
}

void GamePageRedo::Redo() {
    if (steps.empty() || GamePage::State() != GameState::Playing || page_.IsDealMaskOn() || page_.tagForCheckCollection)
        return;
    page_.CheckEffectSetFalse();
    page_.CancelSelectCardList(true);
    // The same cool-down as undo: the cards of the last step land first.
    if (page_.popStepTime > 0) return;
    const Undone undone = steps.back();
    const StepAction& step = undone.step;
    steps.pop_back();
    page_.popStepTime = step.PreCardIsBack ? kCoolDownAfterTurn : kCoolDown;

    const size_t before = page_.StepActions->size();
    replaying = true;
    replayingCollected = undone.collected;
    const bool made = ReplayStep(undone);
    replaying = false;
    replayingCollected = false;
    if (!made || page_.StepActions->size() != before + 1 || !SameStep(page_.StepActions->back(), step)) {
        engine::Log::Warning("GamePage: the step " + step.ToString() + " cannot be made again; nothing is left to redo");
        steps.clear();
    }
    ShowButton();
}

bool GamePageRedo::ReplayStep(const Undone& undone) {
    const StepAction& step = undone.step;
    if (step.IsResetWashedList) {
        page_.OnResetBackCardsRelease();
        return true;
    }
    const auto from = Pile::FromCode(step.From);
    const auto to = Pile::FromCode(step.To);
    if (!from || !to) return false;
    if (from->IsStock() && to->IsWaste()) {
        if (page_.washedCardsList.empty()) return false;
        page_.ClickCardBackToOpen(nullptr);
        return true;
    }
    if (!to->IsColumn() && !to->IsFoundation()) return false;
    std::vector<PokerCard*>* source = page_.PileOf(step.From);
    const size_t n = to->IsFoundation() ? 1 : static_cast<size_t>(std::max(step.CardCount, 0));
    const std::span<const table::Card> resting = page_.RestingCards(step.From);
    if (!source || n == 0 || resting.size() < n || source->size() < n || from->IsStock()) return false;
    const std::span<const table::Card> run = resting.last(n);
    if (std::any_of(run.begin(), run.end(), [](const table::Card& c) { return !c.faceUp; })) return false;
    const auto first = source->end() - static_cast<std::ptrdiff_t>(n);
    // A card still turning up is not played again before its face shows.
    if (std::any_of(first, source->end(), [](const PokerCard* c) { return c->IsBack(); })) return false;

    // Asked of the rules first, so that a step that no longer fits shows no alert and
    // moves nothing.
    const table::Card& bottom = run.front();
    const table::Card* onto = page_.RestingTop(step.To);
    if (to->IsColumn() ? !table::FitsOnColumn(bottom, onto) : !table::FitsOnFoundation(bottom, onto)) return false;

    // Collected once, collected again: the same first foundation that takes the card
    // (the table is as it was), the collection's flight and sound, then the win test.
    if (undone.collected && (from->IsWaste() || from->IsColumn())) {
        page_.CheckCollectCard(step.From);
        page_.CheckIsWin();
        return true;
    }

    // Picked up as a press would, but exactly the cards of the step, then put down as a
    // tap on the target puts them: they fly there.
    for (auto it = first; it != source->end(); ++it) {
        PokerCard* card = *it;
        engine::Tweens::KillMoves(card->mTransform, true);
        card->SetIsSelecting(true);
        card->SetDragEnabled(true);
        card->SetDragIsEnable(true);
        card->SetParent(page_.selectTransform);
        page_.SelectedCardsList.push_back(card);
    }
    source->erase(first, source->end());
    if (from->IsFoundation()) page_.RefreshCollectionListsCollider(step.From);
    else if (from->IsWaste()) page_.RefreshOpenListCollider();
    page_.OnPlayerRelease(-99, step.To, false, true);
    return true;
}

// --- the redo button and the table's keys -------------------------------------------------------

void GamePageRedo::Wire(engine::Node* root) {
    button = root ? root->Find("btnRedo") : nullptr;
    if (!button) engine::Log::Warning("GamePage: no node btnRedo");
    if (button) {
        auto* clicks = button->GetComponent<engine::Button>();
        if (!clicks) clicks = &button->AddComponent<engine::Button>();
        Extension::AddListener(clicks, [this] {
            Click();
            Redo();
        });
    }
    ShowButton();
    if (keyListener) engine::Input::RemoveKeyListener(keyListener);
    keyListener = engine::Input::AddKeyListener([this](const engine::KeyPress& key) {
        if (key.key != engine::KeyCode::Z && key.key != engine::KeyCode::Y) return;
        const bool undo = key.key == engine::KeyCode::Z && key.Only(engine::KeyModCtrl);
        const bool redo = (key.key == engine::KeyCode::Z && key.Only(engine::KeyModCtrl | engine::KeyModShift)) ||
                          (key.key == engine::KeyCode::Y && key.Only(engine::KeyModCtrl));
        if ((!undo && !redo) || !TableOnTop()) return;
        // Keys do what the buttons do, click included; redo only while its button shows.
        if (undo) {
            Click();
            page_.OnPopStepRelease();
        } else if (CanRedo()) {
            Click();
            Redo();
        }
    });
}

bool GamePageRedo::TableOnTop() const {
    if (GamePage::Instance != &page_ || !GamePage::IsGamePageShow || !page_.node() || !page_.node()->ActiveInHierarchy())
        return false;
    // The deal, a recycle and the collection cover the buttons with the mask.
    if (page_.IsDealMaskOn()) return false;
    if (!Pop::PopList.empty() || ADController::FullScreenAdShowing()) return false;
    const BackKeyManager* keys = BackKeyManager::Init;
    return !keys || keys->Stack.empty() || keys->Stack.back().Key == kPageBackKey;
}

// --- the double click -----------------------------------------------------------------------------

bool GamePageRedo::SendHomeOnDoubleClick(PokerCard* card) {
    if (!card || GamePage::State() != GameState::Playing || !DoubleClickSetting::IsOn()) {
        lastPressed = nullptr;
        return false;
    }
    const double now = engine::Time::unscaledTime;
    const bool quick = lastPressed == card && now - lastPressTime <= DoubleClickTime;
    const bool held = std::find(page_.SelectedCardsList.begin(), page_.SelectedCardsList.end(), card) != page_.SelectedCardsList.end();
    if (!quick || !held || card->IsBack() || page_.IsDealMaskOn()) {
        lastPressed = card;
        lastPressTime = now;
        return false;
    }
    // A third quick press starts a new pair.
    lastPressed = nullptr;

    const int pile = page_.SelectedCardsList.front()->CardColumn;
    const auto at = std::find(page_.SelectedCardsList.begin(), page_.SelectedCardsList.end(), card);
    const std::span<const table::Card> hand = page_.HeldCards();
    const auto place = static_cast<size_t>(at - page_.SelectedCardsList.begin());
    if (hand.size() != page_.SelectedCardsList.size()) return false;
    const table::Card value = hand[place];
    int target = -1;
    // A foundation card is home already; the others go there first, when on top.
    if (card == page_.SelectedCardsList.back() && !IsFoundationCode(pile)) {
        for (int f = 0; f < 4 && target < 0; ++f)
            if (table::FitsOnFoundation(value, page_.Model().Top(Pile::Foundation(f)))) target = 7 + f;
    }
    // Else the run from the card up, to the first column that takes it. A King that is
    // a column's bottom card would only change columns.
    const bool bareKing = IsColumnCode(pile) && at == page_.SelectedCardsList.begin() && page_.RestingCards(pile).empty();
    for (int c = 0; c < 7 && target < 0 && !IsFoundationCode(pile); ++c) {
        if (c == pile) continue;
        const table::Card* top = page_.RestingTop(c);
        if (!top && bareKing) continue;
        if (table::FitsOnColumn(value, top)) target = c;
    }
    if (target < 0) return false;
    page_.CheckEffectSetFalse();
    page_.OnPlayerRelease(-99, target, false, true);
    return true;
}
