/*
 * Reports the live table as JSON and prepares what a play scene needs before it loads. The report
 * joins two sources: the model supplies piles, order and faces, while the page's card lists and
 * nodes supply places and tell held or flying cards from resting ones. Both queries start from
 * GamePage::Instance and fail with a reason when it is null. The deal text goes only into
 * GameData, as the restart record, and registration works without a page.
 */
#include "table/TableState.h"

#include "card/effects/CardEffects.h"
#include "card/object/CardComponents.h"
#include "card/object/PokerCard.h"
#include "data/GameData.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "screens/AlertPanel.h"
#include "screens/BackKeyManager.h"
#include "screens/LoadPanel.h"
#include "screens/Pop.h"
#include "table/DragFeedback.h"
#include "table/GamePage.h"
#include "table/TableAnalysis.h"

using nlohmann::json;

namespace {

// The node of a card by its name ("Heart12") under the page's card containers, if any.
const engine::Node* CardNode(const GamePage& page, const table::Card& card) {
    const std::string name = PokerCard::NodeName(card.suit, card.number);
    // Searched in this order, and the first match wins. A container may be null; the loop passes
    // over it.
    std::vector<const engine::Node*> containers{page.washTransform, page.openTransform, page.dealcardTransform,
                                                page.selectTransform};
    for (const engine::Node* n : page.DealAreaTransforms) containers.push_back(n);
    for (const engine::Node* n : page.CollecTransforms) containers.push_back(n);
    for (const engine::Node* box : containers) {
        if (!box) continue;
        for (int i = 0; i < box->ChildCount(); ++i) {
            const engine::Node* child = box->GetChild(i);
            // A node marked for destruction can still be a child under the same name, so it is
            // skipped and its place is not reported for the live card.
            if (child && child->name == name && !child->IsDestroying()) return child;
        }
    }
    return nullptr;
}

// Bounds for the [4][14] tables below: the number is used as the index directly, so column 0 stays
// unused.
bool ValidCard(int suit, int number) { return suit >= 0 && suit < 4 && number >= 1 && number <= 13; }

// The piles, faces and order come from the model. The card nodes add what only the view
// knows: where each card is shown, which cards are in the hand (reported under "held",
// still in the model's pile codes), and which are between two piles ("flying": no pile
// and no hand of the page lists them).
void AddPiles(const GamePage& page, json& out) {
    // Both tables are indexed by suit and number, so each model card finds its view card without a
    // search.
    const PokerCard* listed[4][14] = {};
    bool held[4][14] = {};
    auto mark = [&](const std::vector<PokerCard*>& pile, bool inHand) {
        for (const PokerCard* c : pile)
            if (c && ValidCard(c->CardSuit, c->CardNumber)) {
                listed[c->CardSuit][c->CardNumber] = c;
                held[c->CardSuit][c->CardNumber] = inHand;
            }
    };
    mark(page.washedCardsList, false);
    mark(page.OpenCardsList, false);
    for (const auto& c : page.DealCardsTotalList) mark(c, false);
    for (const auto& f : page.CollectionCardsTotalList) mark(f, false);
    // The hand is marked last: a card listed in both a pile and the hand ends up as held, with the
    // hand's entry.
    mark(page.SelectedCardsList, true);

    // The keys are created before the loop, so empty piles still appear as empty arrays and the
    // pointers taken into `out` are not disturbed by new keys.
    out["stock"] = json::array();
    out["waste"] = json::array();
    out["columns"] = json::array();
    out["foundations"] = json::array();
    out["held"] = json::array();
    for (int c = 0; c < table::Pile::Columns; ++c) out["columns"].push_back(json::array());
    for (int f = 0; f < table::Pile::Foundations; ++f) out["foundations"].push_back(json::array());

    const table::TableModel& model = page.Model();
    // Codes run -2 stock, -1 waste, 0..6 columns, 7..10 foundations; code 8, for example, fills
    // the second array of "foundations".
    for (int code = -2; code <= 10; ++code) {
        const table::Pile pile = *table::Pile::FromCode(code);
        json* target = pile.IsStock()        ? &out["stock"]
                       : pile.IsWaste()      ? &out["waste"]
                       : pile.IsColumn()     ? &out["columns"][static_cast<size_t>(pile.index)]
                                             : &out["foundations"][static_cast<size_t>(pile.index)];
        for (const table::Card& card : model.Cards(pile)) {
            const int suit = static_cast<int>(card.suit);
            // A model card outside the ranges would index past the tables, so it is left out of
            // the report.
            if (!ValidCard(suit, card.number)) continue;
            const PokerCard* shown = listed[suit][card.number];
            // A card in none of the page's lists is looked up by node name. If that finds nothing
            // as well, it is still reported, at the default position.
            const engine::Node* node = shown ? shown->mTransform : CardNode(page, card);
            const engine::Vec3 p = node ? node->Position() : engine::Vec3{};
            // "pile" is the model's code even for a held card: one lifted from column 3 appears
            // under "held" with pile 3.
            json entry = {{"suit", std::string(EnumName(card.suit))},
                          {"number", card.number},
                          {"faceUp", card.faceUp},
                          {"pile", code},
                          {"x", p.x},
                          {"y", p.y}};
            if (!shown) {
                engine::Log::Warning("state: " + PokerCard::NodeName(card.suit, card.number) +
                                     " is in no pile of the page; reported in pile " + std::to_string(code) +
                                     " as flying");
                entry["flying"] = true;
            }
            (held[suit][card.number] ? out["held"] : *target).push_back(std::move(entry));
        }
    }
}

} // namespace

// On failure only `error` is written; `out` keeps what it had.
bool DescribeTableState(json& out, std::string& error) {
    const GamePage* page = GamePage::Instance;
    if (!page) {
        error = "no game page: the play scene is not up";
        return false;
    }
    const GameData& gd = GameData::Instance();
    out = json::object();
    AddPiles(*page, out);
    out["cardMode"] = gd.cardMode;
    out["scoreMode"] = gd.scoreMode;
    out["score"] = page->score;
    out["steps"] = gd.steps;
    // The text on screen has priority, since a restored game may show a saved clock text; the
    // seconds are formatted only when there is no text component.
    out["clock"] = page->timeText ? page->timeText->text : GamePage::ClockText(page->clockTime);
    out["state"] = static_cast<int>(gd.state);
    out["stateName"] = std::string(EnumName(gd.state));
    out["flipCardCount"] = gd.flipCardCount;
    json journal = json::array();
    // Oldest step first: undo takes its record from the back of this list.
    for (const StepAction& step : *page->StepActions) journal.push_back(step.ToString());
    out["journal"] = journal;
    out["hintMask"] = page->IsHintMaskOn();
    out["dealMask"] = page->IsDealMaskOn();
    out["autoCompleteHeight"] = page->AutoCompleteHeight();
    json dialogs = json::array();
    for (const Pop* pop : Pop::PopList)
        if (pop && pop->node()) dialogs.push_back(pop->node()->name);
    if (AlertPanel::Instance && AlertPanel::Instance->node()) dialogs.push_back(AlertPanel::Instance->node()->name);
    if (LoadPanel::Instance && LoadPanel::Instance->node()) dialogs.push_back(LoadPanel::Instance->node()->name);
    out["dialogs"] = dialogs;
    out["requestedDialogs"] = page->RequestedDialogs;
    json keys = json::array();
    if (BackKeyManager::Init)
        for (const BackKeyDelegate& entry : BackKeyManager::Init->Stack) keys.push_back(entry.Key);
    out["backKeys"] = keys;
    // The key is absent when the page has no drag feedback. A target of -99 means no pile glows
    // and is written as null.
    if (page->dragFeedback) {
        const DragFeedback::Look look = page->dragFeedback->Now();
        out["dragFeedback"] = {{"shadow", look.shadow}, {"target", look.target == -99 ? json(nullptr) : json(look.target)}};
    }
    out["analysis"] = page->analysis ? page->analysis->Describe() : json{{"status", "off"}};
    return true;
}

// A page without an analysis counts as ended, so the call returns true at once with status "off".
// On a timeout `out` is filled too, with the analysis as it stands, next to the error.
bool WaitForTableAnalysis(double seconds, json& out, std::string& error) {
    GamePage* page = GamePage::Instance;
    if (!page) {
        error = "no game page: the play scene is not up";
        return false;
    }
    const bool ended = !page->analysis || page->analysis->WaitCurrent(seconds);
    out = page->analysis ? page->analysis->Describe() : json{{"status", "off"}};
    if (!ended) error = "the analysis did not end within " + std::to_string(seconds) + " s";
    return ended;
}

// The text is parsed in full before GameData is touched. The two flags are then set together, so
// the record counts as a restart and not as a continued game.
bool PrepareDealFromText(const std::string& text, std::string& error) {
    auto entries = PokerCardsForRestart::ReadDeal(text, &error);
    if (!entries) return false;
    GameData& gd = GameData::Instance();
    gd.PokerCardsListForRestart = std::move(*entries);
    gd.IsRestart = true;
    gd.IsContinue = false;
    return true;
}

// Templates name their components by string, so these registrations have to come before a template
// using them is built.
void RegisterTableComponents() {
    engine::RegisterUiComponents();
    engine::Audio::RegisterComponents();
    RegisterCardEffects();
    RegisterCardComponents();
    engine::ComponentRegistry::Register<GamePage>("GamePage");
}
