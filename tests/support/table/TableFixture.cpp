/*
 * Lays out card tables from short texts, plays on them and writes the piles back in the same
 * notation. Parse turns a text into a Layout, Lay builds real cards from it straight into the
 * page's lists, and Piles and Card read those lists. Move and Tap call the card's own handlers and
 * then run frames for the flights, while Drag and TapAt send pointer events through the backend.
 * The helpers that touch the table use GamePage::Instance, so Boot has to come first.
 */
#include "table/TableFixture.h"

#include <algorithm>

namespace tabletest {

namespace {
// For "#10H" the mark is cut off and means face down, the last letter is the suit and the
// remaining "10" the rank. A text too short for both gives number 0, an unknown suit letter counts
// as spades, and std::stoi throws on a rank that is no number.
CardText ParseCard(std::string t) {
    CardText wanted{Suit::Spade, 0, true};
    if (!t.empty() && t[0] == '#') {
        wanted.faceUp = false;
        t = t.substr(1);
    }
    if (t.size() < 2) return wanted;
    const char suit = t.back();
    const std::string rank = t.substr(0, t.size() - 1);
    wanted.suit = suit == 'H' ? Suit::Heart : suit == 'C' ? Suit::Club : suit == 'D' ? Suit::Diamond : Suit::Spade;
    wanted.number = rank == "A" ? 1 : rank == "J" ? 11 : rank == "Q" ? 12 : rank == "K" ? 13 : std::stoi(rank);
    return wanted;
}

std::vector<CardText> ParseList(const std::string& list) {
    std::vector<CardText> out;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(',', start);
        // The last card has no comma behind it and ends with the text: "3C,#4D" is cut at 2 and
        // then at its length, 6.
        if (end == std::string::npos) end = list.size();
        out.push_back(ParseCard(list.substr(start, end - start)));
        start = end + 1;
    }
    return out;
}
} // namespace

TableTest::Layout TableTest::Parse(const std::string& text) {
    Layout layout;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(start, end - start);
        start = end + 1;
        const size_t eq = part.find('=');
        if (eq == std::string::npos) continue;
        const std::string pile = part.substr(0, eq);
        const auto cards = ParseList(part.substr(eq + 1));
        // The digit is the index itself, so the text has to keep to c0 to c6 and f0 to f3. Other
        // names match nothing, so an "h=" part written by Piles is dropped.
        if (pile == "s") layout.stock = cards;
        else if (pile == "w") layout.waste = cards;
        else if (pile.size() == 2 && pile[0] == 'c') layout.columns[pile[1] - '0'] = cards;
        else if (pile.size() == 2 && pile[0] == 'f') layout.foundations[pile[1] - '0'] = cards;
    }
    return layout;
}

// The reverse of ParseCard. The letters in `suits` stand in the order of the enum values 0 to 3,
// and a number or suit out of range is shown as "?".
std::string TableTest::Short(const PokerCard& card) {
    static const char* ranks[] = {"?", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    static const char suits[] = {'S', 'H', 'C', 'D'};
    std::string out = card.IsBack() ? "#" : "";
    out += card.CardNumber >= 1 && card.CardNumber <= 13 ? ranks[card.CardNumber] : "?";
    out += card.CardSuit >= 0 && card.CardSuit <= 3 ? suits[card.CardSuit] : '?';
    return out;
}

std::string TableTest::Piles() {
    GamePage& page = Page();
    std::string out;
    auto add = [&](const std::string& name, const std::vector<PokerCard*>& pile) {
        if (pile.empty()) return;
        if (!out.empty()) out += ' ';
        out += name + "=";
        for (size_t i = 0; i < pile.size(); ++i) out += (i ? "," : "") + Short(*pile[i]);
    };
    add("s", page.washedCardsList);
    add("w", page.OpenCardsList);
    for (int c = 0; c < 7; ++c) add("c" + std::to_string(c), page.DealCardsTotalList[c]);
    for (int f = 0; f < 4; ++f) add("f" + std::to_string(f), page.CollectionCardsTotalList[f]);
    add("h", page.SelectedCardsList);
    return out;
}

PokerCard* TableTest::Card(const std::string& name) {
    GamePage& page = Page();
    std::vector<const std::vector<PokerCard*>*> piles{&page.washedCardsList, &page.OpenCardsList, &page.SelectedCardsList};
    for (auto& c : page.DealCardsTotalList) piles.push_back(&c);
    for (auto& f : page.CollectionCardsTotalList) piles.push_back(&f);
    for (auto* pile : piles)
        for (PokerCard* card : *pile) {
            std::string n = Short(*card);
            // Without the mark, "5S" also finds the card while it lies face down.
            if (!n.empty() && n[0] == '#') n = n.substr(1);
            if (n == name) return card;
        }
    ADD_FAILURE() << "no card " << name << " on the table";
    return nullptr;
}

void TableTest::Move(const std::string& name, engine::Vec2 to) {
    PokerCard* card = Card(name);
    if (!card) return;
    card->OnSeclected();
    // Read after the pick-up, so that a shift made by selecting is included. From (95, -50) to
    // (181, 0) every held card moves by (86, 50), which keeps the spacing of the run.
    const engine::Vec3 from = card->mTransform->LocalPosition();
    const engine::Vec3 delta{to.x - from.x, to.y - from.y, 0};
    for (PokerCard* held : Page().SelectedCardsList) held->SetCurentPosition(held->CurentPosition() + delta);
    card->DragOrNot = true;
    card->OnCardClick();
    Run(0.4f);
}

void TableTest::Tap(const std::string& name) {
    PokerCard* card = Card(name);
    if (!card) return;
    card->OnSeclected();
    card->OnCardClick();
    Run(0.4f);
}

PokerCard* TableTest::MakeCard(const CardText& wanted, engine::Node* parent) {
    PokerCard* card = Page().MakeCard(wanted.suit, wanted.number, parent);
    if (!card) return nullptr;
    Page().ConnectCard(*card);
    // Nothing is done for a face-down card, which relies on the page making new cards face down.
    if (wanted.faceUp) card->SetIsBack(false);
    return card;
}

void TableTest::Lay(const Layout& layout) {
    GamePage& page = Page();
    page.CancelSelectCardList(true);
    page.ClearLists();
    // Flights of the former table end here, before the new cards are placed.
    engine::Tweens::KillAll(false);

    for (const CardText& wanted : layout.stock) {
        PokerCard* card = MakeCard({wanted.suit, wanted.number, false}, page.washTransform);
        const size_t s = page.washedCardsList.size() + 1;
        // `s` counts from 1 and the division is whole: cards 1 to 10 get 0, 11 to 20 get 6 and
        // later ones 12, so the stock steps to the left in three stages.
        const float o = s > 20 ? 12.0f : static_cast<float>((s - 1) / 10 * 6);
        card->CardColumn = -2;
        card->CardIndex = static_cast<int>(s - 1);
        card->SetCurrentDepth(5 * static_cast<int>(s));
        card->SetCurrentAndTarget(page.initialCardsPosition - engine::Vec3{o, 0, 0});
        page.washedCardsList.push_back(card);
    }
    page.RefreshWashedCardListCollider();

    for (const CardText& wanted : layout.waste) {
        PokerCard* card = MakeCard({wanted.suit, wanted.number, true}, page.openTransform);
        card->IsInGamePool = true;
        card->CardColumn = -1;
        card->SetCurrentDepth(5 * static_cast<int>(page.OpenCardsList.size()) + 5);
        card->SetCurrentAndTarget({page.initialCardsPosition.x, page.OpenCardLocalPositionY, 0});
        page.OpenCardsList.push_back(card);
    }
    page.RefreshOpenListCollider();

    for (int c = 0; c < 7 && c < static_cast<int>(layout.columns.size()); ++c) {
        engine::Vec3 place = page.ColumnBase(c);
        for (const CardText& wanted : layout.columns[c]) {
            auto& column = page.DealCardsTotalList[c];
            // The card before decides the gap. With spacings of 6 and 22, "#5S,KH,QS" lies 0, 6
            // and 28 below the column's base.
            if (!column.empty()) place.y -= column.back()->IsBack() ? GamePage::FaceDownSpacing : GamePage::FaceUpSpacing;
            PokerCard* card = MakeCard(wanted, page.DealAreaTransforms[c]);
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
        for (const CardText& wanted : layout.foundations[f]) {
            auto& foundation = page.CollectionCardsTotalList[f];
            PokerCard* card = MakeCard({wanted.suit, wanted.number, true}, page.CollecTransforms[f]);
            card->IsInGamePool = true;
            card->CardColumn = 7 + f;
            card->SetCurrentDepth(5 * static_cast<int>(foundation.size()) + 5);
            card->SetCurrentAndTarget(page.EndPositionGet(f));
            card->SetISSelectedScale(GamePage::CollectFaceScale);
            foundation.push_back(card);
        }
        page.RefreshCollectionListsCollider(7 + f);
    }
    // The lists were filled directly and not by moves, so the journal is emptied and the model
    // resynced once the last pile is in place.
    page.StepActions->clear();
    page.ResyncModel();
    Data().steps = 0;
    // Boot can be told not to finish the deal, so the state and the mask are set here whatever
    // they were.
    Data().state = GameState::Playing;
    page.SetMaskForDealCard(false);
    Step();
}

// From (0, 0) to (60, -30) in 6 steps the pointer moves by (10, -5) a frame, and the last move
// already lies on `to`. No time is added for flights, so the caller has to run the frames in which
// a card lands.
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

// `audio` points to the device owned by engine::Audio, so it can be read until TearDown replaces
// that device.
std::vector<std::string> TableTest::Sounds() const {
    std::vector<std::string> out;
    for (const auto& s : audio->Played()) out.push_back(s.clip);
    return out;
}

int TableTest::SoundCount(const std::string& name) const { return audio->Count(name); }

// Lay clears this list, so after it the entries come from what was done on the new table.
std::vector<std::string> TableTest::Journal() {
    std::vector<std::string> out;
    for (const StepAction& s : *GamePage::Instance->StepActions) out.push_back(s.ToString());
    return out;
}

} // namespace tabletest
