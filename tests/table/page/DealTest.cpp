// The shuffle and its record, the stepped stock, the deal and its timing, replaying a
// record, and the deal text handed over by the command line.
#include "table/TableFixture.h"

#include <set>

#include "engine/core/Log.h"

namespace tabletest {
namespace {

using Lines = std::vector<std::string>;

std::string Entry(const PokerCard& c) {
    return PokerCardsForRestart(static_cast<Suit>(c.CardSuit), c.CardNumber).ToString();
}

// Every card's pile, place in it, face and position, in the deal's terms.
std::vector<std::string> Snapshot(GamePage& page) {
    std::vector<std::string> out;
    auto add = [&](const char* pile, const std::vector<PokerCard*>& cards) {
        for (size_t i = 0; i < cards.size(); ++i) {
            const auto p = cards[i]->CurentPosition();
            out.push_back(std::string(pile) + std::to_string(cards[i]->CardColumn) + ":" + std::to_string(i) + " " +
                          Entry(*cards[i]) + (cards[i]->IsBack() ? " down " : " up ") + std::to_string(p.x) + "," +
                          std::to_string(p.y));
        }
    };
    add("s", page.washedCardsList);
    for (auto& c : page.DealCardsTotalList) add("c", c);
    return out;
}

class Deal : public TableTest {};

TEST_F(Deal, TheShuffleRecordsTheStockBottomFirstAndStepsIt) {
    Boot(false);
    Step();  // set-up and the start of the deal
    GamePage& page = Page();
    const auto& record = Data().PokerCardsListForRestart;
    ASSERT_EQ(record.size(), 52u);
    EXPECT_TRUE(PokerCardsForRestart::IsFullDeck(record));
    // The stock left after the deal is the record's bottom 24, still as the shuffle laid it.
    ASSERT_EQ(page.washedCardsList.size(), 24u);
    for (size_t k = 0; k < 24; ++k) {
        EXPECT_EQ(Entry(*page.washedCardsList[k]), record[k].ToString());
        // Three steps 6 apart to the left: cards 1-10, 11-20, 21 on.
        const float offset = k < 10 ? 0 : k < 20 ? 6 : 12;
        EXPECT_EQ(page.washedCardsList[k]->CurentPosition(), page.initialCardsPosition - engine::Vec3(offset, 0, 0)) << k;
        EXPECT_EQ(page.washedCardsList[k]->CurrentDepth(), static_cast<int>(5 * k));
        EXPECT_EQ(page.washedCardsList[k]->CardIndex, static_cast<int>(k));
        EXPECT_EQ(page.washedCardsList[k]->mTransform->GetSiblingIndex(), static_cast<int>(k));
    }
    // The list form has 51 separators and reads back to the same record.
    const std::string text = PokerCardsForRestart::JoinList(record);
    EXPECT_EQ(std::count(text.begin(), text.end(), '_'), 51);
    EXPECT_EQ(PokerCardsForRestart::SplitList(text), record);
}

TEST_F(Deal, TheDealRunsAtThreeHundredthsACardAndEndsInPlay) {
    Boot(false);
    GamePage& page = Page();
    // Set up, not yet dealt; the deal mask blocks input.
    EXPECT_TRUE(page.IsDealMaskOn());
    Step();  // the frame that finds the full stock and deals
    EXPECT_EQ(Data().state, GameState::Start);
    EXPECT_EQ(page.washedCardsList.size(), 24u);
    EXPECT_NEAR(page.dealCardTime, 0.84f - 1.0f / 60, 1e-4);
    EXPECT_FALSE(Data().IsRestart);
    EXPECT_FALSE(Data().IsContinue);
    // A press during the deal is ignored.
    page.OnPlayerSelected(page.DealCardsTotalList[0].back());
    EXPECT_TRUE(page.SelectedCardsList.empty());
    Run(0.8f);
    EXPECT_EQ(Data().state, GameState::Start);
    Run(0.1f);
    EXPECT_EQ(Data().state, GameState::Playing);
    EXPECT_FALSE(page.IsDealMaskOn());
    // The clock did not run during the deal.
    EXPECT_LT(page.clockTime, 0.1);

    const auto& record = Data().PokerCardsListForRestart;
    int entry = 51;
    for (int r = 0; r < 7; ++r)
        for (int c = r; c < 7; ++c, --entry) {
            PokerCard* card = page.DealCardsTotalList[c][r];
            EXPECT_EQ(Entry(*card), record[entry].ToString()) << r << "," << c;
            EXPECT_EQ(card->IsBack(), c != r);
            EXPECT_EQ(card->CurentPosition(), engine::Vec3(-163 + 86.0f * c, 49 - 6.0f * r, 0));
            EXPECT_EQ(card->CurrentDepth(), 5 * r + 5);
            EXPECT_EQ(card->mTransform->Parent(), page.DealAreaTransforms[c]);
            EXPECT_EQ(card->mTransform->GetSiblingIndex(), r);
        }
    // Entries 0..23 stay in the stock with 23 on top, the only card whose back takes a press.
    ASSERT_EQ(page.washedCardsList.size(), 24u);
    EXPECT_EQ(Entry(*page.washedCardsList.back()), record[23].ToString());
    for (size_t i = 0; i < 24; ++i) EXPECT_EQ(page.washedCardsList[i]->BackButtonEnabled(), i == 23);
    EXPECT_EQ(SoundCount("dealone"), 28);
    // The first card drawn is entry 23.
    page.ClickCardBackToOpen(nullptr);
    EXPECT_EQ(Entry(*page.OpenCardsList.back()), record[23].ToString());
}

TEST_F(Deal, ARestartReplaysTheRecordToTheSameTable) {
    Boot();
    const auto first = Snapshot(Page());
    const auto record = Data().PokerCardsListForRestart;
    Data().scoreMode = 3;
    Data().steps = 9;
    Data().IsRestart = true;
    engine::Engine::Get().RequestScene("playScene");
    Step(2);  // the new scene, then its set-up and the start of the deal
    // The mode's score, a fresh clock and counter.
    EXPECT_EQ(Text("Middle/scoreIcon/Text"), "-52");
    EXPECT_EQ(Text("Middle/stepIcon/Text"), "0");
    EXPECT_EQ(Text("Middle/timeIcon/Text"), "00:00:00");
    EXPECT_EQ(Data().score, -52);
    EXPECT_EQ(Data().steps, 0);
    EXPECT_EQ(Data().flipCardCount, 1);
    Run(1.2f);
    // Same cards in the same places and faces; the restarted stock shows no steps.
    auto tableOnly = [](std::vector<std::string> v) {
        v.erase(std::remove_if(v.begin(), v.end(), [](const std::string& s) { return s[0] == 's'; }), v.end());
        return v;
    };
    EXPECT_EQ(tableOnly(Snapshot(Page())), tableOnly(first));
    ASSERT_EQ(Page().washedCardsList.size(), 24u);
    for (size_t k = 0; k < 24; ++k) {
        EXPECT_EQ(Entry(*Page().washedCardsList[k]), record[k].ToString());
        EXPECT_EQ(Page().washedCardsList[k]->CurentPosition(), Page().initialCardsPosition);
    }
    EXPECT_EQ(Data().PokerCardsListForRestart, record);
    EXPECT_FALSE(Data().IsRestart);
}

TEST_F(Deal, ARecordThatIsNotTheFullDeckIsNotDealt) {
    engine::LogCapture log;
    Boot();
    auto record = Data().PokerCardsListForRestart;
    const struct {
        const char* name;
        std::vector<PokerCardsForRestart> record;
        const char* why;
    } cases[] = {
        {"51 entries", {record.begin(), record.end() - 1}, "51 entries"},
        {"53 entries", [&] { auto r = record; r.push_back(record[0]); return r; }(), "53 entries"},
        {"a card twice", [&] { auto r = record; r[5] = r[6]; return r; }(), "each of the 52 cards once"},
    };
    for (const auto& c : cases) {
        Data().PokerCardsListForRestart = c.record;
        Data().IsRestart = true;
        engine::Engine::Get().RequestScene("playScene");
        Step(2);
        // A fresh shuffle instead: a full deck, recorded anew, 52 distinct cards dealt.
        EXPECT_TRUE(PokerCardsForRestart::IsFullDeck(Data().PokerCardsListForRestart)) << c.name;
        std::set<std::string> cards;
        for (PokerCard* card : Page().washedCardsList) cards.insert(Entry(*card));
        for (auto& column : Page().DealCardsTotalList)
            for (PokerCard* card : column) cards.insert(Entry(*card));
        EXPECT_EQ(cards.size(), 52u) << c.name;
        EXPECT_TRUE(log.Contains(c.why)) << c.name;
        EXPECT_FALSE(Data().IsRestart);
    }
}

TEST_F(Deal, DealTextIsCheckedBeforeItIsUsed) {
    Boot();
    const std::string good = PokerCardsForRestart::JoinList(Data().PokerCardsListForRestart);
    const struct {
        std::string text;
        const char* message;  // empty: accepted
    } cases[] = {
        {good, ""},
        {good + "\n", ""},
        {"  " + good + " \r\n", ""},
        {"", "entry 1"},
        {"12|Heart_1|Spade", "2 entries"},
        {good.substr(0, good.rfind('_')), "51 entries"},
        {good + "_3|Club", "more than 52"},
        {"14|Heart" + good.substr(good.find('_')), "entry 1 \"14|Heart\""},
        {"1|Hearts" + good.substr(good.find('_')), "entry 1 \"1|Hearts\""},
        {"x|Heart" + good.substr(good.find('_')), "is not a card"},
        {good.substr(0, good.find('_')) + good.substr(good.find('_'), good.rfind('_') - good.find('_')) + "_" +
             good.substr(0, good.find('_')),
         "appears twice"},
    };
    for (const auto& c : cases) {
        Data().IsRestart = false;
        Data().PokerCardsListForRestart.clear();
        std::string error;
        const bool ok = PrepareDealFromText(c.text, error);
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(ok) << error;
            EXPECT_TRUE(Data().IsRestart);
            EXPECT_EQ(Data().PokerCardsListForRestart.size(), 52u);
        } else {
            EXPECT_FALSE(ok) << c.text;
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
            EXPECT_FALSE(Data().IsRestart);
            EXPECT_TRUE(Data().PokerCardsListForRestart.empty());
        }
    }
}

TEST_F(Deal, ADealGivenAsTextIsPlayedAsARestartOfIt) {
    Boot();
    auto record = Data().PokerCardsListForRestart;
    std::rotate(record.begin(), record.begin() + 7, record.end());
    std::string error;
    ASSERT_TRUE(PrepareDealFromText(PokerCardsForRestart::JoinList(record), error)) << error;
    engine::Engine::Get().RequestScene("playScene");
    Step();
    Run(1.2f);
    EXPECT_EQ(Data().PokerCardsListForRestart, record);
    EXPECT_FALSE(Data().IsRestart);
    EXPECT_EQ(Entry(*Page().DealCardsTotalList[0][0]), record[51].ToString());
    EXPECT_EQ(Entry(*Page().washedCardsList.back()), record[23].ToString());
}

} // namespace
} // namespace tabletest
