// The headless `state` answer accounts for all 52 cards at every frame of seeded random
// play by the pointer: drags and taps at any speed (press, motion and release in one
// frame or spread over several), draws and double taps, with flights still running.
#include "table/TableFixture.h"

#include <optional>
#include <set>

#include "screens/AlertPanel.h"

namespace tabletest {
namespace {

// Plays one seeded game per parameter. Act makes one random action and steps the table frame by
// frame, Checked tests the answer after each of those steps, and the first mismatch ends the game.
class StateAnswers : public TableTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        seed_ = 9101 + static_cast<unsigned long long>(GetParam());
        // The same parameter gives the same seed and so the same moves, which lets a failing game
        // be replayed by the number in its message.
        rng_.emplace(seed_ * 40503ull);
        TableTest::SetUp();
        // Odd games run in card mode 3 and even ones in mode 1; the mode is set before Boot.
        Data().cardMode = GetParam() % 2 ? 3 : 1;
        Boot();
    }

    // Every card once, in a pile or the hand, with its pile code or as flying.
    std::string Unaccounted() {
        nlohmann::json state;
        std::string error;
        if (!DescribeTableState(state, error)) return error;
        return Unaccounted(state);
    }
    // Takes the answer as JSON so that a test can also pass one it captured earlier. All five keys
    // read here must exist, since operator[] on a const json object has no defined result for a
    // missing key.
    static std::string Unaccounted(const nlohmann::json& state) {
        std::set<std::pair<std::string, int>> seen;
        int count = 0;
        auto take = [&](const nlohmann::json& pile) {
            for (const auto& card : pile) {
                ++count;
                seen.insert({card["suit"].get<std::string>(), card["number"].get<int>()});
            }
        };
        take(state["stock"]);
        take(state["waste"]);
        for (const auto& c : state["columns"]) take(c);
        for (const auto& f : state["foundations"]) take(f);
        take(state["held"]);
        // Both numbers are needed. One card reported twice while another is lost gives 52 cards
        // but 51 different; one card simply lost gives 51 and 51.
        if (count != 52 || seen.size() != 52)
            return std::to_string(count) + " cards (" + std::to_string(seen.size()) + " different) in the state answer";
        return {};
    }

    // ADD_FAILURE records the failure but does not leave the function, so the result is handed up
    // through Act to end the game there.
    bool Checked() {
        const std::string problem = Unaccounted();
        if (problem.empty()) return true;
        ADD_FAILURE() << "game " << GetParam() << ", action " << action_ << ": " << problem << "\n" << Piles();
        return false;
    }

    engine::Vec2 SomeTarget() {
        GamePage& page = Page();
        // Range leaves out its upper bound, as the card index in Act relies on. One drop in three
        // therefore goes to one of the four foundations, the rest to one of seven columns, 0 to
        // 199 units below its base.
        if (rng_->Range(0, 3) == 0) return page.EndPositionGet(rng_->Range(0, 4)).xy();
        const int c = rng_->Range(0, 7);
        return {page.ColumnBase(c).x, page.ColumnBase(c).y - static_cast<float>(rng_->Range(0, 200))};
    }

    bool Act() {
        GamePage& page = Page();
        std::vector<PokerCard*> cards;
        // Candidates are every face-up card in the columns, whether covered or not, and only the
        // last card of the waste and of each foundation.
        for (auto& column : page.DealCardsTotalList)
            for (PokerCard* c : column)
                if (!c->IsBack()) cards.push_back(c);
        if (!page.OpenCardsList.empty()) cards.push_back(page.OpenCardsList.back());
        for (auto& f : page.CollectionCardsTotalList)
            if (!f.empty()) cards.push_back(f.back());
        // Of the values 0 to 9, six mean a drag, two the stock and two a double tap. With no card
        // to drag, 0 to 5 fall through to the stock branch.
        const int kind = rng_->Range(0, 10);
        if (kind < 6 && !cards.empty()) {
            PokerCard* card = cards[rng_->Range(0, static_cast<int>(cards.size()))];
            // The range check must come first: a card outside the columns has no valid index into
            // DealCardsTotalList.
            const bool top = card->CardColumn < 0 || card->CardColumn > 6 ||
                             card == page.DealCardsTotalList[card->CardColumn].back();
            // Later cards of a column lie over the earlier ones, so a covered card is pressed 40
            // units above its centre, on the part still showing.
            const engine::Vec2 from = Centre(card) + engine::Vec2{0, top ? 0.0f : 40.0f};
            const engine::Vec2 to = SomeTarget();
            // Press, motion and release land in the same frame now and then.
            const bool oneFrame = rng_->Range(0, 3) == 0;
            backend.PointerDown(from);
            if (!oneFrame) {
                Step();
                if (!Checked()) return false;
            }
            // One to four motions along a straight line. With 4 steps the second has t = 0.5,
            // halfway, and the last lands exactly on the target.
            const int steps = rng_->Range(1, 5);
            for (int i = 1; i <= steps; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(steps);
                backend.PointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
                if (!oneFrame) {
                    Step();
                    if (!Checked()) return false;
                }
            }
            // In the one-frame case nothing has stepped yet, so the press, the motions and this
            // release all wait for the first Step of the loop below.
            backend.PointerUp(to);
        } else if (kind < 8) {
            // An empty stock is tapped on its recycle button, and only if that is showing;
            // otherwise the action is just the frames that follow.
            if (page.washedCardsList.empty()) {
                engine::Node* recycle = Find("Canvas/GamePage/Middle/btnResetBackCards");
                if (recycle && recycle->ActiveInHierarchy()) {
                    backend.PointerDown(recycle->Position().xy());
                    backend.PointerUp(recycle->Position().xy());
                }
            } else {
                backend.PointerDown(Centre(page.washedCardsList.back()));
                backend.PointerUp(Centre(page.washedCardsList.back()));
            }
        } else {
            page.OnBgDoubleClick();
        }
        // Runs one to seven frames, so the next action may begin while cards are still in flight.
        for (int i = rng_->Range(1, 8); i > 0; --i) {
            Step();
            if (!Checked()) return false;
        }
        // Loops over a copy of the list, because closing a pop may change PopList during the loop.
        for (Pop* pop : std::vector<Pop*>(Pop::PopList))
            if (pop && pop->node()) pop->Close();
        if (AlertPanel::Instance) AlertPanel::Instance->OnClick();
        return true;
    }

    std::optional<engine::RandomGenerator> rng_;
    int action_ = 0;
};

TEST_P(StateAnswers, AccountForEveryCard) {
    // action_ is a member so that Checked can name the action that failed.
    for (action_ = 0; action_ < 80; ++action_)
        if (!Act()) return;
}

// A card that no pile of the page lists for a moment (on its way between two piles) is
// still reported, in the pile the model puts it in, as flying.
TEST_P(StateAnswers, ReportACardBetweenPilesAsFlying) {
    auto& column = Page().DealCardsTotalList[4];
    ASSERT_FALSE(column.empty());
    PokerCard* card = column.back();
    // Takes the card out of the page's list only; its own fields still say where it belongs.
    column.pop_back();
    nlohmann::json state;
    std::string error;
    ASSERT_TRUE(DescribeTableState(state, error)) << error;
    column.push_back(card);
    EXPECT_EQ(Unaccounted(state), "");
    // Column 4 was dealt five cards and its list held four when the state was described, so the
    // fifth can only come from the card's own data.
    ASSERT_EQ(state["columns"][4].size(), 5u);
    const auto& reported = state["columns"][4].back();
    EXPECT_EQ(reported["suit"], std::string(EnumName(static_cast<Suit>(card->CardSuit))));
    EXPECT_EQ(reported["number"], card->CardNumber);
    EXPECT_EQ(reported["pile"], 4);
    EXPECT_EQ(reported.value("flying", false), true);
}

// Sixteen games, 0 to 15, with seeds 9101 to 9116: eight in each card mode.
INSTANTIATE_TEST_SUITE_P(Seeded, StateAnswers, ::testing::Range(0, 16));

// The piles and faces in the answer are the model's, not what the card nodes show yet.
class StateOfTheModel : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        Boot();
    }
};

TEST_F(StateOfTheModel, ACardStillTurningUpIsReportedFaceUp) {
    // The # lays the 8H face down under the 9C. Moving the 9C onto the 10D uncovers it, which
    // makes the model turn it up before its node does.
    Lay("c0=#8H,9C c1=10D");
    Page().SetPressedCard(*Card("9C"));
    Page().RefreshSelected();
    Page().OnPlayerRelease(-99, 1, false, true);
    // Without this check the test could pass on a card that had already turned, and would prove
    // nothing about the model.
    ASSERT_TRUE(Card("8H")->IsBack()) << "the turn has not started yet";
    nlohmann::json state;
    std::string error;
    ASSERT_TRUE(DescribeTableState(state, error)) << error;
    ASSERT_EQ(state["columns"][0].size(), 1u);
    EXPECT_TRUE(state["columns"][0][0]["faceUp"].get<bool>());
    // The key is absent for a card at rest in its pile, not present with the value false.
    EXPECT_FALSE(state["columns"][0][0].contains("flying"));
    EXPECT_EQ(state["columns"][1].size(), 2u);
    // After 0.3 seconds the node has caught up with what the answer already said.
    Run(0.3f);
    EXPECT_FALSE(Card("8H")->IsBack());
}

} // namespace
} // namespace tabletest
