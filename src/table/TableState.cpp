#include "table/TableState.h"

#include "card/effects/CardEffects.h"
#include "card/object/CardComponents.h"
#include "card/object/PokerCard.h"
#include "data/GameData.h"
#include "engine/audio/Audio.h"
#include "engine/core/Node.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "screens/AlertPanel.h"
#include "screens/BackKeyManager.h"
#include "screens/LoadPanel.h"
#include "screens/Pop.h"
#include "table/GamePage.h"

using nlohmann::json;

namespace {

json CardJson(const PokerCard& card) {
    const engine::Vec3 p = card.mTransform ? card.mTransform->Position() : engine::Vec3{};
    return {{"suit", std::string(EnumName(static_cast<Suit>(card.CardSuit)))},
            {"number", card.CardNumber},
            {"faceUp", !card.IsBack()},
            {"pile", card.CardColumn},
            {"x", p.x},
            {"y", p.y}};
}

json PileJson(const std::vector<PokerCard*>& pile) {
    json out = json::array();
    for (const PokerCard* card : pile)
        if (card) out.push_back(CardJson(*card));
    return out;
}

} // namespace

bool DescribeTableState(json& out, std::string& error) {
    const GamePage* page = GamePage::Instance;
    if (!page) {
        error = "no game page: the play scene is not up";
        return false;
    }
    const GameData& gd = GameData::Instance();
    out = json::object();
    out["stock"] = PileJson(page->washedCardsList);
    out["waste"] = PileJson(page->OpenCardsList);
    json columns = json::array();
    for (const auto& column : page->DealCardsTotalList) columns.push_back(PileJson(column));
    out["columns"] = columns;
    json foundations = json::array();
    for (const auto& foundation : page->CollectionCardsTotalList) foundations.push_back(PileJson(foundation));
    out["foundations"] = foundations;
    out["held"] = PileJson(page->SelectedCardsList);
    out["cardMode"] = gd.cardMode;
    out["scoreMode"] = gd.scoreMode;
    out["score"] = page->score;
    out["steps"] = gd.steps;
    out["clock"] = page->timeText ? page->timeText->text : GamePage::ClockText(page->clockTime);
    out["state"] = static_cast<int>(gd.state);
    out["stateName"] = std::string(EnumName(gd.state));
    out["flipCardCount"] = gd.flipCardCount;
    json journal = json::array();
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
    return true;
}

bool PrepareDealFromText(const std::string& text, std::string& error) {
    auto entries = PokerCardsForRestart::ReadDeal(text, &error);
    if (!entries) return false;
    GameData& gd = GameData::Instance();
    gd.PokerCardsListForRestart = std::move(*entries);
    gd.IsRestart = true;
    gd.IsContinue = false;
    return true;
}

void RegisterTableComponents() {
    engine::RegisterUiComponents();
    engine::Audio::RegisterComponents();
    RegisterCardEffects();
    RegisterCardComponents();
    engine::ComponentRegistry::Register<GamePage>("GamePage");
}
