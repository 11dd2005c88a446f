// Long columns drawn closer (ColumnFan), the clock's pauses, the end of a won game, and
// the pile a drag is over (for the drag's feedback).
#include <algorithm>
#include <cmath>

#include "ads/ADController.h"
#include "card/object/PokerCard.h"
#include "data/GameData.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "screens/Extension.h"
#include "screens/Pop.h"
#include "table/ColumnFan.h"
#include "table/DragFeedback.h"
#include "table/GamePage.h"
#include "table/model/Rules.h"

using engine::Vec3;

// --- long columns -------------------------------------------------------------------------

float GamePage::LowestCardY() const {
    // The screen's bottom edge, or the felt's where the screen reaches past it (a tall one).
    float bottom = -engine::Screen::DesignSize().y * 0.5f;
    if (const auto* felt = bg ? bg->GetComponent<engine::Image>() : nullptr) {
        engine::Vec2 min, size;
        felt->LocalRect(min, size);
        const engine::Affine m = bg->WorldMatrix();
        bottom = std::max(bottom, std::min(m.Apply(min).y, m.Apply(min + size).y));
    }
    const float local = MiddleUI ? MiddleUI->WorldToLocal({0, bottom}).y : bottom;
    return local + ColumnFan::HalfCard + ColumnFan::EdgeMargin;
}

ColumnFan GamePage::FanOf(int c, int extraFaceUp) const {
    if (c < 0 || c >= static_cast<int>(DealCardsTotalList.size())) return {};
    std::vector<bool> faceDown;
    for (const PokerCard* card : DealCardsTotalList[static_cast<size_t>(c)])
        if (card) faceDown.push_back(card->IsBack());
    // Picked up from this column, the cards still take their room in it.
    for (const PokerCard* card : SelectedCardsList)
        if (card && card->CardColumn == c) faceDown.push_back(card->IsBack());
    for (int i = 0; i < extraFaceUp; ++i) faceDown.push_back(false);
    int downGaps = 0;
    int upGaps = 0;
    for (size_t i = 0; i + 1 < faceDown.size(); ++i) (faceDown[i] ? downGaps : upGaps)++;
    return ColumnFan::For(downGaps, upGaps, ColumnBase(c).y - LowestCardY());
}

Vec3 GamePage::FanPlace(int c, size_t i, const ColumnFan& fan) const {
    Vec3 place = ColumnBase(c);
    if (c < 0 || c >= static_cast<int>(DealCardsTotalList.size())) return place;
    const auto& column = DealCardsTotalList[static_cast<size_t>(c)];
    for (size_t k = 0; k < i; ++k)
        place.y -= k < column.size() && column[k] && column[k]->IsBack() ? fan.faceDown : fan.faceUp;
    return place;
}

void GamePage::FitColumns() {
    for (int c = 0; c < static_cast<int>(DealCardsTotalList.size()); ++c) {
        const auto& column = DealCardsTotalList[static_cast<size_t>(c)];
        engine::Node* container = static_cast<size_t>(c) < DealAreaTransforms.size() ? DealAreaTransforms[c] : nullptr;
        const ColumnFan fan = FanOf(c);
        for (size_t i = 0; i < column.size(); ++i) {
            PokerCard* card = column[i];
            if (!card || !card->mTransform) continue;
            const Vec3 at = card->TargetPosition();
            Vec3 place = FanPlace(c, i, fan);
            place.z = at.z;
            if (std::fabs(at.x - place.x) < 0.01f && std::fabs(at.y - place.y) < 0.01f) continue;
            // A card on its way (or turning) is looked at again once it has landed.
            if (card->IsMoving() || card->mTransform->Parent() != container) continue;
            card->MoveTo(place, PokerCard::KeepDepth, MoveTime, 0, false);
        }
    }
}

// --- the clock and the win -------------------------------------------------------------------

bool GamePage::ClockRunning() const {
    if (State() != GameState::Playing) return false;
    // The pause dialog, the dialogs reached from it, the game-over and the win dialog.
    if (!Pop::PopList.empty()) return false;
    if (ADController::FullScreenAdShowing()) return false;
    // Stopped with the last card, so the bar, the win dialog and its time bonus agree.
    return !Model().IsWon();
}

void GamePage::OnTableWon() {
    // A slide on its way up ends first; the look-ahead then sees a won table and slides
    // the button away.
    if (btnAutoComplete) engine::Tweens::Complete(btnAutoComplete);
    CheckCanAutoCollect();
}

// --- where a drag would go ---------------------------------------------------------------------

int GamePage::DropTargetUnderDrag() const {
    constexpr int kNone = -99;
    if (SelectedCardsList.empty() || !SelectedCardTransform || State() != GameState::Playing) return kNone;
    bool dragged = false;
    for (const PokerCard* card : SelectedCardsList) dragged = dragged || (card && card->DragOrNot);
    if (!dragged) return kNone;
    const PokerCard* first = SelectedCardsList.front();
    const auto source = table::Pile::FromCode(first->CardColumn);
    if (!source) return kNone;

    // The aim of a release (OnPlayerRelease): the pressed card's place.
    const Vec3 p = SelectedCardTransform->LocalPosition();
    const int x = static_cast<int>(p.x);
    const int y = static_cast<int>(p.y);
    const int aimed = static_cast<int>(p.x + 203) / 85;
    const std::span<const table::Card> held = HeldCards();
    if (held.empty()) return kNone;
    if (y <= TableLine && table::IsColumnCode(aimed)) {
        if (aimed == first->CardColumn) return kNone;
        const auto drop = table::DropOnColumn(held, *source, aimed, RestingTop(aimed));
        return drop.kind == table::ColumnDrop::Kind::Moves ? aimed : kNone;
    }
    int f = -1;
    if (table::IsFoundationCode(aimed)) {
        f = aimed - 7;
    } else if (y > TableLine) {
        for (int band = 0; band < 4 && f < 0; ++band)
            if (x >= 122 + 70 * band && x <= 162 + 70 * band) f = band;
    }
    if (f < 0) return kNone;
    const bool fits = table::DropOnFoundation(held.back(), *source, f, RestingTop(7 + f));
    return fits ? 7 + f : kNone;
}

void GamePage::MakeDragFeedback() {
    if (!MiddleUI || !selectTransform) return;
    engine::Node* n = Extension::AddGo(MiddleUI, "dragFeedback");
    if (!n) return;
    // Above every pile, below the held and flying cards.
    n->SetSiblingIndex(selectTransform->GetSiblingIndex());
    dragFeedback = &n->AddComponent<DragFeedback>();
    dragFeedback->page = this;
    if (engine::Node* top = Extension::AddGo(MiddleUI, "dragFeedbackFrame")) {
        auto& frame = top->AddComponent<DragFeedback>();
        frame.page = this;
        frame.frameOnly = true;
    }
}
