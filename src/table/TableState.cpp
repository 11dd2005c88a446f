#include "table/TableState.h"

#include <cctype>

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

std::string Trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// A piece of outside text, cut short and with control characters shown as '?'.
std::string Quoted(std::string_view piece) {
    std::string out;
    for (char ch : piece.substr(0, 24)) out += std::isprint(static_cast<unsigned char>(ch)) ? ch : '?';
    if (piece.size() > 24) out += "...";
    return "\"" + out + "\"";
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
    const std::string record = Trimmed(text);
    std::vector<PokerCardsForRestart> entries;
    size_t start = 0;
    while (start <= record.size()) {
        size_t end = record.find('_', start);
        if (end == std::string::npos) end = record.size();
        const std::string_view piece(record.data() + start, end - start);
        auto entry = PokerCardsForRestart::StringToPokerCardsForRestart(piece);
        if (!entry || entry->CardNumber < 1 || entry->CardNumber > 13) {
            error = "deal record: entry " + std::to_string(entries.size() + 1) + " " + Quoted(piece) +
                    " is not a card (number|suit, e.g. 12|Heart)";
            return false;
        }
        entries.push_back(*entry);
        if (entries.size() > 52) break;
        start = end + 1;
    }
    if (entries.size() != 52) {
        error = "deal record: " + std::string(entries.size() > 52 ? "more than 52" : std::to_string(entries.size())) +
                " entries; it must list each of the 52 cards once";
        return false;
    }
    bool seen[4][14] = {};
    for (const auto& entry : entries) {
        const int suit = static_cast<int>(entry.CardSuit);
        if (suit < 0 || suit > 3) {
            error = "deal record: " + entry.ToString() + " has no suit";
            return false;
        }
        bool& mark = seen[suit][entry.CardNumber];
        if (mark) {
            error = "deal record: " + entry.ToString() + " appears twice; it must list each of the 52 cards once";
            return false;
        }
        mark = true;
    }
    GameData& gd = GameData::Instance();
    gd.PokerCardsListForRestart = std::move(entries);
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
