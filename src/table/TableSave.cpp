// The saved game: the table captured into GameData and rebuilt from it.
//
// Snapshot lists (GameData::PokerCardOptionsLists), each bottom card first:
//
//   | list  | pile            | face             | rebuilt with                          |
//   |-------|-----------------|------------------|---------------------------------------|
//   | 0     | stock           | down             | saved places when Version127, else    |
//   |       |                 |                  | the stock's place; only the top takes |
//   |       |                 |                  | a press (its back)                    |
//   | 1     | waste           | up               | only the top takes a press            |
//   | 2..8  | columns 0..6    | as saved         | face-down cards take no press         |
//   | 9..12 | foundations 0..3| up               | the foundation face scale; only the   |
//   |       |                 |                  | top takes a press                     |
//
// The snapshot is read from the preferences, so it is checked before a card is made:
// one with a card that does not exist or comes twice, or with no card, is logged and a
// new deal starts. Missing piles (a shorter list) are rebuilt empty.
#include "table/TableSave.h"

#include <cctype>
#include <cmath>

#include "card/object/PokerCard.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "table/GamePage.h"

using engine::Vec3;

namespace {

constexpr int kLists = 13;

// Pile code of snapshot list l (0..12).
int PileCodeOfList(int l) { return l == 0 ? -2 : l == 1 ? -1 : l <= 8 ? l - 2 : 7 + (l - 9); }

bool Finite(Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// A clock text as the page writes it: digits and colons.
bool LooksLikeClock(const std::string& text) {
    if (text.empty() || text.size() > 24) return false;
    for (char ch : text)
        if (!std::isdigit(static_cast<unsigned char>(ch)) && ch != ':') return false;
    return true;
}

// Why the snapshot cannot be rebuilt (a card that does not exist or comes twice, or no
// card at all); empty when it can. `count` is the number of cards in its first 13 lists.
std::string SnapshotProblem(const std::vector<std::vector<PokerCardOptions>>& lists, int& count) {
    bool seen[4][14] = {};
    count = 0;
    for (size_t l = 0; l < lists.size() && l < kLists; ++l) {
        for (const PokerCardOptions& entry : lists[l]) {
            const int suit = static_cast<int>(entry.CardSuit);
            if (suit < 0 || suit > 3 || entry.CardNumber < 1 || entry.CardNumber > 13)
                return "list " + std::to_string(l) + " holds a card that does not exist (" + entry.ToString() + ")";
            if (seen[suit][entry.CardNumber]) return "the card " + entry.ToString() + " appears twice";
            seen[suit][entry.CardNumber] = true;
            ++count;
        }
    }
    if (count == 0) return "it holds no card";
    return {};
}

} // namespace

void TableSave::GameDataSave() {
    // A page that never started has no piles to store.
    if (page_.DealCardsTotalList.size() != 7 || page_.CollectionCardsTotalList.size() != 4) return;
    page_.CancelSelectCardList(true);
    // An automatic collection still running would move cards after the snapshot while
    // the journal and the counters kept in GameData go on with it: it ends here.
    if (page_.tagForCheckCollection) {
        page_.tagForCheckCollection = false;
        page_.SetMaskForDealCard(false);
    }
    GameData& gd = GameData::Instance();
    const std::vector<PokerCard*>* piles[kLists] = {&page_.washedCardsList, &page_.OpenCardsList};
    for (int c = 0; c < 7; ++c) piles[2 + c] = &page_.DealCardsTotalList[c];
    for (int f = 0; f < 4; ++f) piles[9 + f] = &page_.CollectionCardsTotalList[f];
    // The snapshot is the table at rest: a flight or turn still running ends now, so no
    // card is stored on its way (half turned, or where it started).
    for (const auto* pile : piles)
        for (PokerCard* card : *pile)
            if (card && card->mTransform) engine::Tweens::Complete(card->mTransform);

    // The cards and their faces come from the model; the places from the card nodes.
    const table::TableModel& model = page_.Model();
    gd.PokerCardOptionsLists.assign(kLists, {});
    for (int l = 0; l < kLists; ++l) {
        const int code = PileCodeOfList(l);
        const auto& cards = model.Cards(*table::Pile::FromCode(code));
        const auto& shown = *piles[l];
        if (shown.size() != cards.size())
            engine::Log::Warning("GamePage: pile " + std::to_string(code) + " shows " + std::to_string(shown.size()) +
                                 " cards where the model holds " + std::to_string(cards.size()));
        for (size_t i = 0; i < cards.size(); ++i) {
            const table::Card& card = cards[i];
            const PokerCard* node = i < shown.size() ? shown[i] : nullptr;
            const bool same = node && node->CardSuit == static_cast<int>(card.suit) && node->CardNumber == card.number;
            PokerCardOptions entry;
            entry.Id = static_cast<int32_t>(i);
            entry.CardSuit = card.suit;
            entry.CardNumber = card.number;
            entry.CardColumn = code;
            entry.CardPosition = same ? node->CurentPosition() : page_.HomeOf(code);
            entry.Isback = code == -2 ? true : table::IsColumnCode(code) ? !card.faceUp : false;
            gd.PokerCardOptionsLists[l].push_back(entry);
        }
    }
    gd.stepActions = page_.StepActions;
    page_.recorder_.Progress(gd.steps, gd.playTotalTime, page_.score);
    gd.Save();
}

void TableSave::GameDataGet() {
    GameData& gd = GameData::Instance();
    CommonSetting& settings = CommonSetting::Instance();
    page_.ClearLists();
    const auto& lists = gd.PokerCardOptionsLists;
    int count = 0;
    if (const std::string problem = SnapshotProblem(lists, count); !problem.empty()) {
        engine::Log::Warning("GamePage: the saved table cannot be continued (" + problem + "); dealing a new game");
        page_.StepActions->clear();
        page_.InitCards();
        return;
    }
    if (lists.size() > kLists)
        engine::Log::Warning("GamePage: the saved table has " + std::to_string(lists.size()) +
                             " piles; the ones after the 13th are ignored");
    if (count != 52)
        engine::Log::Warning("GamePage: the saved table holds " + std::to_string(count) + " cards, not 52");

    // The model is the snapshot; the card nodes are made to show it.
    table::TableModel restored;
    for (int l = 0; l < kLists && l < static_cast<int>(lists.size()); ++l) {
        const int code = PileCodeOfList(l);
        std::vector<table::Card>& cards = restored.Cards(*table::Pile::FromCode(code));
        std::vector<PokerCard*>& pile = *page_.PileOf(code);
        engine::Node* container = page_.PileTransform(code);
        const Vec3 home = page_.HomeOf(code);
        for (const PokerCardOptions& entry : lists[l]) {
            PokerCard* card = page_.MakeCard(entry.CardSuit, entry.CardNumber, container);
            if (!card) {
                // What was made so far is the table now.
                page_.ResyncModel();
                return;
            }
            const int place = static_cast<int>(pile.size());
            card->SetCurrentDepth(5 * place + 5);
            const bool savedPlace = code != -2 || settings.Version127;
            card->SetCurrentAndTarget(savedPlace && Finite(entry.CardPosition) ? entry.CardPosition : home);
            card->CardColumn = code;
            card->CardIndex = place;
            page_.ConnectCard(*card);
            if (code == -2) {
                card->IsInGamePool = false;
            } else if (code == -1) {
                card->IsInGamePool = true;
                card->SetIsBack(false);
            } else if (code <= 6) {
                card->IsInGamePool = true;
                if (!entry.Isback) card->SetIsBack(false);
                card->SetBackButtonEnabled(false);
                card->SetDragIsEnable(false);
            } else {
                card->IsInGamePool = true;
                card->SetIsBack(false);
                card->SetISSelectedScale(GamePage::CollectFaceScale);
            }
            pile.push_back(card);
            const bool faceUp = code == -2 ? false : table::IsColumnCode(code) ? !entry.Isback : true;
            cards.push_back({entry.CardSuit, entry.CardNumber, faceUp});
        }
        if (code == -2) page_.stock().RefreshWashedCardListCollider();
        else if (code == -1) page_.stock().RefreshOpenListCollider();
        else if (code >= 7) page_.RefreshCollectionListsCollider(code);
    }

    page_.model_ = std::move(restored);
    page_.ShowSteps();
    // The page and the record share one journal, so steps made from here on are saved too.
    if (page_.StepActions->empty()) page_.StepActions = gd.stepActions ? gd.stepActions : std::make_shared<std::vector<StepAction>>();
    else page_.StepActions = std::make_shared<std::vector<StepAction>>();
    page_.score = gd.score;
    page_.ShowScore();
    page_.clockTime = gd.playTotalTime > 0 ? gd.playTotalTime : 0;
    const std::string shown =
        gd.playTimeShow && LooksLikeClock(*gd.playTimeShow) ? *gd.playTimeShow : GamePage::ClockText(page_.clockTime);
    if (page_.timeText) page_.timeText->text = shown;
    gd.state = GameState::Playing;
    settings.Version127 = true;
}
