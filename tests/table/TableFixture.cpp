/*
 * Sets up a table position straight from a layout description, then feeds it pointer input and
 * reads back what the page recorded. Lay fills the page's own lists with cards from MakeCard,
 * bypassing the deal, and resets the step records last so a test starts from zero. Drag and TapAt
 * go through the backend and advance frames themselves, while Sounds and Journal only copy results
 * out.
 */
#include "TableFixture.h"

#include <algorithm>

namespace tabletest {

// Returns null if the template or its PokerCard component is missing. The handlers capture the
// page by reference, so a card must not be pressed once that page is gone.
PokerCard* TableTest::MakeCard(const CardSpec& spec, engine::Node* parent) {
    auto tpl = engine::Templates::Load("PokerCard");
    engine::Node* n = tpl ? tpl->Instantiate(parent) : nullptr;
    PokerCard* card = n ? n->GetComponent<PokerCard>() : nullptr;
    if (!card) return nullptr;
    GamePage& page = Page();
    card->table = &page;
    card->Initialize(spec.suit, spec.number);
    card->OnCardBackPressAction = [&page](PokerCard* c) { page.ClickCardBackToOpen(c); };
    card->OnCardSelectedAction = [&page](PokerCard* c) { page.OnPlayerSelected(c); };
    card->OnCardReleaseAction = [&page](PokerCard* c) { page.OnPlayerRelease(c); };
    if (spec.faceUp) card->SetIsBack(false);
    return card;
}

void TableTest::Lay(const Layout& layout) {
    GamePage& page = Page();
    page.CancelSelectCardList(true);
    page.ClearLists();
    // Comes before any card is made, so tweens from the previous layout cannot run on into this
    // one.
    engine::Tweens::KillAll(false);

    for (const CardSpec& spec : layout.stock) {
        PokerCard* card = MakeCard({spec.suit, spec.number, false}, page.washTransform);
        const size_t s = page.washedCardsList.size() + 1;
        // Integer division shifts the stock in steps of ten cards: cards 1 to 10 get 0, 11 to 20
        // get 6, and from 21 on the shift is 12.
        const float o = s > 20 ? 12.0f : static_cast<float>((s - 1) / 10 * 6);
        card->CardColumn = -2;
        card->CardIndex = static_cast<int>(s - 1);
        card->SetCurrentDepth(5 * static_cast<int>(s));
        card->SetCurrentAndTarget(page.initialCardsPosition - engine::Vec3{o, 0, 0});
        page.washedCardsList.push_back(card);
    }
    page.RefreshWashedCardListCollider();

    for (const CardSpec& spec : layout.waste) {
        PokerCard* card = MakeCard({spec.suit, spec.number, true}, page.openTransform);
        card->IsInGamePool = true;
        card->CardColumn = -1;
        card->SetCurrentDepth(5 * static_cast<int>(page.OpenCardsList.size()) + 5);
        card->SetCurrentAndTarget({page.initialCardsPosition.x, page.OpenCardLocalPositionY, 0});
        page.OpenCardsList.push_back(card);
    }
    page.RefreshOpenListCollider();

    for (int c = 0; c < 7 && c < static_cast<int>(layout.columns.size()); ++c) {
        engine::Vec3 place = page.ColumnBase(c);
        for (const CardSpec& spec : layout.columns[c]) {
            auto& column = page.DealCardsTotalList[c];
            // The gap depends on the card above, not the one being placed. In "#5C,8H,7S", 8H lies
            // FaceDownSpacing below 5C and 7S a further FaceUpSpacing below 8H.
            if (!column.empty()) place.y -= column.back()->IsBack() ? GamePage::FaceDownSpacing : GamePage::FaceUpSpacing;
            PokerCard* card = MakeCard(spec, page.DealAreaTransforms[c]);
            card->IsInGamePool = true;
            card->CardColumn = c;
            card->CardIndex = static_cast<int>(column.size());
            card->SetCurrentDepth(5 * static_cast<int>(column.size()) + 5);
            card->SetBackButtonEnabled(false);
            card->SetDragIsEnable(false);
            card->SetCurrentAndTarget(place);
            column.push_back(card);
        }
    }

    for (int f = 0; f < 4 && f < static_cast<int>(layout.foundations.size()); ++f) {
        for (const CardSpec& spec : layout.foundations[f]) {
            auto& foundation = page.CollectionCardsTotalList[f];
            PokerCard* card = MakeCard({spec.suit, spec.number, true}, page.CollecTransforms[f]);
            card->IsInGamePool = true;
            // Piles share one numbering: stock -2, waste -1, columns 0 to 6, foundations 7 to 10.
            card->CardColumn = 7 + f;
            card->SetCurrentDepth(5 * static_cast<int>(foundation.size()) + 5);
            card->SetCurrentAndTarget(page.EndPositionGet(f));
            card->SetISSelectedScale(GamePage::CollectFaceScale);
            foundation.push_back(card);
        }
        page.RefreshCollectionListsCollider(7 + f);
    }
    // Cleared after the cards are placed, so undo finds nothing from before the test's first move.
    page.StepActions->clear();
    Data().steps = 0;
    Data().state = GameState::Playing;
    page.SetMaskForDealCard(false);
    Step();
}

// Each pointer event gets its own frame. With 4 steps the moves land at 1/4, 1/2, 3/4 and the end;
// with 0 the pointer is released at the target without a move.
void TableTest::Drag(engine::Vec2 from, engine::Vec2 to, int steps) {
    backend.PointerDown(from);
    Step();
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        backend.PointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        Step();
    }
    backend.PointerUp(to);
    Step();
}

void TableTest::TapAt(engine::Vec2 at) {
    backend.PointerDown(at);
    Step();
    backend.PointerUp(at);
    Step();
}

std::vector<std::string> TableTest::Sounds() const {
    std::vector<std::string> out;
    for (const auto& s : audio->Played()) out.push_back(s.clip);
    return out;
}

int TableTest::SoundCount(const std::string& name) const { return audio->Count(name); }

std::vector<std::string> TableTest::Journal() {
    std::vector<std::string> out;
    for (const StepAction& s : *GamePage::Instance->StepActions) out.push_back(s.ToString());
    return out;
}

} // namespace tabletest
