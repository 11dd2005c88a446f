// Picking up and putting down: drops and taps per target kind, the drop bands, the
// colour rule, the king-only rule and its alert count, reselection, turning up.
#include "table/TableFixture.h"

#include <algorithm>
#include <set>

#include "engine/core/Random.h"

#include "screens/AlertPanel.h"

namespace tabletest {
namespace {

using Lines = std::vector<std::string>;

class Rules : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        Boot();
        Data().scoreMode = 2;
        Page().score = 0;
    }
};

// --- the colour rule -------------------------------------------------------------------------------

TEST_F(Rules, CheckCardsSuitComparesParityAndColour) {
    struct Case {
        const char* one;
        const char* two;
        bool expected;
    };
    const Case cases[] = {
        {"KS", "QH", true},   // one lower, other colour
        {"KS", "QC", false},  // one lower, same colour
        {"KS", "JS", true},   // two lower, same colour: its Q would be red
        {"KS", "JH", false},
        {"8D", "5C", true},   // odd gap, colours differ
        {"8D", "4D", true},   // even gap, same colour
        {"8D", "4C", false},
    };
    Lay("c0=KS,QH,QC,JS,JH c1=8D,5C,4D,4C");
    for (const Case& c : cases)
        EXPECT_EQ(GamePage::CheckCardsSuit(*Card(c.one), *Card(c.two)), c.expected) << c.one << " / " << c.two;
}

// --- drops onto columns ----------------------------------------------------------------------------

struct DropCase {
    const char* name;
    const char* layout;
    const char* card;   // pressed and dragged
    int column;         // dropped over this column
    const char* after;
    Lines journal;
    int score;
};

TEST_F(Rules, DropsOntoColumns) {
    const DropCase cases[] = {
        {"waste card onto a column", "w=QH c0=KS", "QH", 0, "c0=KS,QH", {"-1_0_1_False_False"}, 5},
        {"wrong colour goes back", "w=QS c0=KS", "QS", 0, "w=QS c0=KS", {}, 0},
        {"wrong number goes back", "w=JH c0=KS", "JH", 0, "w=JH c0=KS", {}, 0},
        {"run uncovering a face-down card", "c0=#2C,9H,8S c1=10C", "9H", 1, "c0=2C c1=10C,9H,8S",
         {"0_1_2_True_False"}, 5},
        {"only the part from the fitting card moves", "c0=#3D,9S,8H,7S,6H,5S c1=7C", "9S", 1,
         "c0=#3D,9S,8H,7S c1=7C,6H,5S", {"0_1_2_False_False"}, 0},
        {"foundation card back onto a column", "c0=3S f0=AH,2H", "2H", 0, "c0=3S,2H f0=AH", {"7_0_1_False_False"}, -10},
        {"King from the waste onto an empty column", "w=KD c0=5S", "KD", 1, "c0=5S c1=KD", {"-1_1_1_False_False"}, 5},
        {"King run onto an empty column", "c0=#4C,KD,QS", "KD", 2, "c0=4C c2=KD,QS", {"0_2_2_True_False"}, 5},
        {"non-King onto an empty column goes back", "w=QD c0=5S", "QD", 1, "w=QD c0=5S", {}, 0},
        {"King back onto its own empty column", "c3=KD,QS", "QS", 3, "c3=KD,QS", {}, 0},
        {"dropped back on its own column", "c0=9H,8S c1=5D", "8S", 0, "c0=9H,8S c1=5D", {}, 0},
    };
    for (const DropCase& c : cases) {
        Lay(c.layout);
        Page().score = 0;
        audio->Clear();
        Move(c.card, ColumnPoint(c.column));
        EXPECT_EQ(Piles(), c.after) << c.name;
        EXPECT_EQ(Journal(), c.journal) << c.name;
        EXPECT_EQ(Page().score, c.score) << c.name;
        EXPECT_EQ(Data().steps, static_cast<int>(c.journal.size())) << c.name;
        // Every card lies where its pile says, in its pile's container.
        for (int col = 0; col < 7; ++col) {
            const auto& column = Page().DealCardsTotalList[col];
            for (size_t i = 0; i < column.size(); ++i) {
                EXPECT_EQ(column[i]->mTransform->Parent(), Page().DealAreaTransforms[col]) << c.name;
                EXPECT_EQ(column[i]->mTransform->GetSiblingIndex(), static_cast<int>(i)) << c.name;
                EXPECT_EQ(column[i]->CardIndex, static_cast<int>(i)) << c.name;
            }
        }
    }
}

TEST_F(Rules, AKingRunKeepsItsOrderTwentyTwoApartFromTheColumnBase) {
    Lay("c0=#4C,KD,QS,JH");
    Move("KD", ColumnPoint(2));
    const auto& column = Page().DealCardsTotalList[2];
    ASSERT_EQ(column.size(), 3u);
    const engine::Vec3 base = Page().ColumnBase(2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(column[i]->CurentPosition(), base - engine::Vec3(0, 22.0f * i, 0));
        EXPECT_EQ(column[i]->CurrentDepth(), 5 * (i + 1));
    }
}

TEST_F(Rules, RefusedDropsFlyBackToTheirPlace) {
    Lay("c0=9H,8S c1=5D");
    PokerCard* card = Card("8S");
    const engine::Vec3 home = card->CurentPosition();
    card->OnSeclected();
    for (PokerCard* held : Page().SelectedCardsList) held->SetCurentPosition(held->CurentPosition() + engine::Vec3{172, 0, 0});
    card->DragOrNot = true;
    card->OnCardClick();
    // Dragged cards fly back (0.1 s), they do not jump.
    EXPECT_NE(card->mTransform->LocalPosition(), home);
    Run(0.2f);
    EXPECT_EQ(card->mTransform->LocalPosition(), home);
    EXPECT_EQ(card->mTransform->Parent(), Page().DealAreaTransforms[0]);
    EXPECT_FALSE(card->IsSelecting());
}

// --- drops onto foundations, and the bands -----------------------------------------------------------

TEST_F(Rules, DropsOntoFoundations) {
    const struct {
        const char* name;
        const char* layout;
        const char* card;
        engine::Vec2 at;
        const char* after;
        Lines journal;
        int score;
    } cases[] = {
        {"Ace onto an empty foundation", "w=AS", "AS", {142, 179}, "f0=AS", {"-1_7_1_False_False"}, 10},
        {"next card of the suit", "w=2H f1=AH", "2H", {212, 179}, "f1=AH,2H", {"-1_8_1_False_False"}, 10},
        {"wrong suit goes back", "w=2D f1=AH", "2D", {212, 179}, "w=2D f1=AH", {}, 0},
        {"not an Ace onto an empty foundation", "w=2D", "2D", {282, 179}, "w=2D", {}, 0},
        {"a run moves only its top card", "c0=9C,8H f0=AH,2H,3H,4H,5H,6H,7H", "9C", {142, 179},
         "c0=9C f0=AH,2H,3H,4H,5H,6H,7H,8H", {"0_7_1_False_False"}, 10},
        {"uncovering a face-down card", "c2=#5C,AD", "AD", {352, 179}, "c2=5C f3=AD", {"2_10_1_True_False"}, 15},
        {"x = 400, y = 0 aims at foundation 0", "w=AS", "AS", {400, 0}, "f0=AS", {"-1_7_1_False_False"}, 10},
    };
    for (const auto& c : cases) {
        Lay(c.layout);
        Page().score = 0;
        Move(c.card, c.at);
        EXPECT_EQ(Piles(), c.after) << c.name;
        EXPECT_EQ(Journal(), c.journal) << c.name;
        EXPECT_EQ(Page().score, c.score) << c.name;
    }
    // A card on a foundation shows its face parts at 0.75 and only the top takes presses.
    Lay("w=2H f1=AH");
    Move("2H", {212, 179});
    EXPECT_EQ(Card("2H")->CardNumberSprite->node()->LocalScale().x, 0.75f);
    EXPECT_TRUE(Card("2H")->FaceButtonEnabled());
    EXPECT_FALSE(Card("AH")->FaceButtonEnabled());
}

TEST_F(Rules, TheColumnBandAndTheFoundationBands) {
    // Drop points (y at or below 100 aims at the columns) and the pile the Ace reaches.
    const struct {
        engine::Vec2 at;
        const char* after;
    } cases[] = {
        {{-163, 0}, "c0=2H,AS"},      // column 0: an Ace fits a red 2
        {{121, 150}, "w=AS c0=2H"},   // left of band 0
        {{122, 150}, "c0=2H f0=AS"},
        {{162, 150}, "c0=2H f0=AS"},
        {{177, 150}, "w=AS c0=2H"},   // between bands 0 and 1
        {{192, 150}, "c0=2H f1=AS"},
        {{232, 150}, "c0=2H f1=AS"},
        {{262, 150}, "c0=2H f2=AS"},
        {{372, 150}, "c0=2H f3=AS"},
        {{373, 150}, "w=AS c0=2H"},
        {{352, 101}, "c0=2H f3=AS"},  // just above the table line
        {{352, 100}, "w=AS c0=2H"},   // on the line: column band 6, an empty column
        {{400, 0}, "c0=2H f0=AS"},    // the column band gives 7: foundation 0
        {{480, 0}, "c0=2H f1=AS"},    // band 8: foundation 1
    };
    for (const auto& c : cases) {
        Lay("w=AS c0=2H");
        Move("AS", c.at);
        EXPECT_EQ(Piles(), c.after) << c.at.x << ", " << c.at.y;
    }
    // The column band truncates towards zero: a drop left of column 0's band still aims at it.
    Lay("w=QH c0=KS");
    Move("QH", {-250, 0});
    EXPECT_EQ(Piles(), "c0=KS,QH");
    Lay("w=QH c6=KS");
    Move("QH", {390, 0});
    EXPECT_EQ(Piles(), "c6=KS,QH");
}

// --- the king-only rule ------------------------------------------------------------------------------

TEST_F(Rules, TheKingOnlyAlertIsShownAtMostKingAlertTimes) {
    CommonSetting::Instance().KingAlert = 2;
    Lay("w=QD c0=5S");
    int alerts = 0;
    for (int i = 0; i < 3; ++i) {
        Move("QD", ColumnPoint(1));
        if (AlertPanel::Instance) {
            ++alerts;
            AlertPanel::Instance->OnClick();
            Step();
        }
    }
    EXPECT_EQ(alerts, 2);
    EXPECT_EQ(CommonSetting::Instance().KingAlert, 0);
    EXPECT_EQ(std::count(Page().RequestedDialogs.begin(), Page().RequestedDialogs.end(), "AlertPanel"), 2);
    EXPECT_EQ(Piles(), "w=QD c0=5S");
    EXPECT_TRUE(Journal().empty());
    // The refusal counts as handled: the put-down sound plays.
    EXPECT_EQ(SoundCount("putcard"), 3);

    // While the message is up a refusal neither stacks a second one nor uses up a showing.
    CommonSetting::Instance().KingAlert = 5;
    Move("QD", ColumnPoint(1));
    Move("QD", ColumnPoint(2));
    EXPECT_EQ(CommonSetting::Instance().KingAlert, 4);
    ASSERT_NE(AlertPanel::Instance, nullptr);
    AlertPanel::Instance->OnClick();
    Step();

    // Dropping a non-King back onto its own emptied column never shows it.
    CommonSetting::Instance().KingAlert = 5;
    Lay("c4=QD");
    Move("QD", ColumnPoint(4));
    EXPECT_EQ(CommonSetting::Instance().KingAlert, 5);
    EXPECT_EQ(Piles(), "c4=QD");
}

// --- taps ------------------------------------------------------------------------------------------

TEST_F(Rules, ATapSelectsAndASecondTapMoves) {
    Lay("w=QH c0=KS c1=9D");
    Tap("QH");
    EXPECT_EQ(Piles(), "c0=KS c1=9D h=QH");
    // Held cards show enlarged (1.19 at the press, the selection's 1.2 once its tween ends).
    EXPECT_GE(Page().SelectedCardsList.front()->mTransform->LocalScale().x, GamePage::PickUpScale);
    Tap("KS");
    EXPECT_EQ(Piles(), "c0=KS,QH c1=9D");
    EXPECT_EQ(Journal(), Lines{"-1_0_1_False_False"});
    EXPECT_EQ(Card("QH")->mTransform->Parent(), Page().DealAreaTransforms[0]);
    EXPECT_EQ(SoundCount("putcard"), 1);
}

TEST_F(Rules, ATapOnAPileThatCannotTakeTheCardsSelectsThatPile) {
    Lay("c0=#2C,5H,4S c1=#3D,9S,8H w=JC");
    Tap("5H");
    EXPECT_EQ(Piles(), "w=JC c0=#2C c1=#3D,9S,8H h=5H,4S");
    Tap("9S");
    EXPECT_EQ(Piles(), "w=JC c0=#2C,5H,4S c1=#3D h=9S,8H");
    // And from there onto the waste: the waste's top is selected.
    Tap("JC");
    EXPECT_EQ(Piles(), "c0=#2C,5H,4S c1=#3D,9S,8H h=JC");
    EXPECT_TRUE(Journal().empty());
    // Tapping the held card's own pile again keeps it held.
    Page().OnPlayerRelease(-1, -99, true, false);
    EXPECT_EQ(Piles(), "c0=#2C,5H,4S c1=#3D,9S,8H h=JC");
}

TEST_F(Rules, TapsOnTheBackgroundAndOnTheSlots) {
    Lay("w=QH c0=KS");
    Tap("QH");
    Page().OnBgClick({-163, 60});   // above the column row: nothing
    Page().OnBgClick({-211, 0});    // left of the columns: nothing
    EXPECT_EQ(Piles(), "c0=KS h=QH");
    Page().OnBgClick({-180, -100}); // over column 0
    Run(0.3f);
    EXPECT_EQ(Piles(), "c0=KS,QH");

    // An empty column's slot takes a King; a foundation's slot takes an Ace.
    Lay("w=KD c0=AS");
    Tap("KD");
    Page().OnCardAreaRelease(1);
    Run(0.3f);
    EXPECT_EQ(Piles(), "c0=AS c1=KD");
    Tap("AS");
    Page().OnCollectAreaRelease(2);
    Run(0.3f);
    EXPECT_EQ(Piles(), "c1=KD f2=AS");
    EXPECT_EQ(Journal(), (Lines{"-1_1_1_False_False", "0_9_1_False_False"}));

    // A slot of a column that has cards does nothing.
    Lay("w=QH c0=KS");
    Tap("QH");
    Page().OnCardAreaRelease(0);
    EXPECT_EQ(Piles(), "c0=KS h=QH");
}

// --- turning up ------------------------------------------------------------------------------------

TEST_F(Rules, ACheckDuringAFlipNeitherTurnsNorScoresTheCardTwice) {
    Lay("c0=#5C,AH");
    Page().score = 0;
    PokerCard* ace = Card("AH");
    ace->OnSeclected();
    Page().OnCollectAreaRelease(0);
    PokerCard* five = Card("5C");
    EXPECT_TRUE(five->IsTurning());
    EXPECT_TRUE(five->IsBack());
    Step(3);
    Page().CheckLastCard();
    Page().CheckLastCard();
    EXPECT_EQ(Page().score, 15);
    Run(0.3f);
    EXPECT_FALSE(five->IsBack());
    EXPECT_FALSE(five->IsTurning());
    Page().CheckLastCard();
    EXPECT_EQ(Page().score, 15);
}

// --- foundations among themselves ------------------------------------------------------------------

TEST_F(Rules, AnAceMovedBetweenFoundationsIsRecordedButEarnsNothing) {
    Lay("f0=AS");
    Page().score = 0;
    Move("AS", FoundationPoint(1));
    EXPECT_EQ(Piles(), "f1=AS");
    Move("AS", FoundationPoint(0));
    EXPECT_EQ(Piles(), "f0=AS");
    EXPECT_EQ(Journal(), (Lines{"7_8_1_False_False", "8_7_1_False_False"}));
    EXPECT_EQ(Page().score, 0);
    EXPECT_EQ(Data().steps, 2);
}

TEST_F(Rules, ACardPickedUpInFlightLandsInTheHand) {
    Lay("s=QH c0=KS");
    Page().ClickCardBackToOpen(nullptr);
    Step();
    PokerCard* queen = Card("QH");
    ASSERT_TRUE(queen->IsMoving());
    queen->OnSeclected();
    EXPECT_EQ(Piles(), "c0=KS h=QH");
    // Dragged while its turn still runs: it stays in the hand and follows the pointer.
    for (int i = 0; i < 12; ++i) {
        for (PokerCard* held : Page().SelectedCardsList) held->SetCurentPosition(held->CurentPosition() + engine::Vec3{12, -4, 0});
        queen->DragOrNot = true;
        Step();
        EXPECT_EQ(queen->mTransform->Parent(), Page().selectTransform);
    }
    EXPECT_FALSE(queen->IsBack());
    queen->OnCardClick();  // dropped over column 0
    Run(0.3f);
    EXPECT_EQ(Piles(), "c0=KS,QH");
}

TEST_F(Rules, RandomPlayKeepsTheTableWhole) {
    // Seeded random presses, drops, taps, draws and recycles on a dealt table; after each
    // the 52 cards lie once each in a pile that matches their code, and the piles obey
    // the rules.
    engine::RandomGenerator rng(99);
    GamePage& page = Page();
    for (int action = 0; action < 400; ++action) {
        const int kind = rng.Range(0, 10);
        if (kind == 0) page.ClickCardBackToOpen(nullptr);
        else if (kind == 1 && page.washedCardsList.empty()) page.OnResetBackCardsRelease();
        else {
            std::vector<PokerCard*> pressable;
            for (auto& column : page.DealCardsTotalList)
                for (PokerCard* c : column)
                    if (!c->IsBack()) pressable.push_back(c);
            if (!page.OpenCardsList.empty()) pressable.push_back(page.OpenCardsList.back());
            for (auto& f : page.CollectionCardsTotalList)
                if (!f.empty()) pressable.push_back(f.back());
            if (pressable.empty()) continue;
            PokerCard* card = pressable[rng.Range(0, static_cast<int>(pressable.size()))];
            engine::Vec2 target = rng.Range(0, 3) == 0 ? FoundationPoint(rng.Range(0, 4)) : ColumnPoint(rng.Range(0, 7));
            // Half the time a pile that takes the card, when there is one.
            if (rng.Range(0, 2) == 0) {
                for (int f = 0; f < 4; ++f) {
                    const auto& fd = page.CollectionCardsTotalList[f];
                    if (fd.empty() ? card->CardNumber == 1
                                   : fd.back()->CardSuit == card->CardSuit && fd.back()->CardNumber == card->CardNumber - 1)
                        target = FoundationPoint(f);
                }
                for (int c = 0; c < 7; ++c) {
                    const auto& col = page.DealCardsTotalList[c];
                    if (col.empty() ? card->CardNumber == 13
                                    : col.back()->CardNumber == card->CardNumber + 1 && col.back()->CardColor != card->CardColor)
                        target = ColumnPoint(c);
                }
            }
            if (kind < 6) {
                Move(Short(*card).substr(card->IsBack() ? 1 : 0), target);
            } else {
                Tap(Short(*card));
                if (!page.SelectedCardsList.empty()) page.OnBgClick({target.x, -100});
            }
        }
        if (AlertPanel::Instance) AlertPanel::Instance->OnClick();
        Run(0.5f);
        for (int wait = 0; wait < 40 && page.IsDealMaskOn(); ++wait) Run(0.1f);  // a recycle's flights
        page.CancelSelectCardList(true);

        std::set<std::string> seen;
        auto check = [&](const std::vector<PokerCard*>& pile, int code) {
            for (PokerCard* c : pile) {
                EXPECT_TRUE(seen.insert(Short(*c).substr(c->IsBack() ? 1 : 0)).second) << "twice: " << Short(*c);
                EXPECT_EQ(c->CardColumn, code) << Short(*c);
                EXPECT_EQ(c->mTransform->Parent(), page.PileTransform(code)) << Short(*c) << " after action " << action;
            }
        };
        check(page.washedCardsList, -2);
        check(page.OpenCardsList, -1);
        for (int c = 0; c < 7; ++c) {
            const auto& column = page.DealCardsTotalList[c];
            check(column, c);
            for (size_t i = 1; i < column.size(); ++i) {
                if (column[i - 1]->IsBack()) continue;
                EXPECT_FALSE(column[i]->IsBack()) << "face down on face up in column " << c;
                EXPECT_EQ(column[i]->CardNumber, column[i - 1]->CardNumber - 1);
                EXPECT_NE(column[i]->CardColor, column[i - 1]->CardColor);
            }
            if (!column.empty()) {
                EXPECT_FALSE(column.back()->IsBack()) << "column " << c << " has a face-down top";
            }
        }
        for (int f = 0; f < 4; ++f) {
            const auto& foundation = page.CollectionCardsTotalList[f];
            check(foundation, 7 + f);
            for (size_t i = 0; i < foundation.size(); ++i) {
                EXPECT_EQ(foundation[i]->CardNumber, static_cast<int>(i) + 1);
                EXPECT_EQ(foundation[i]->CardSuit, foundation[0]->CardSuit);
            }
        }
        ASSERT_EQ(seen.size(), 52u) << "after action " << action;
        EXPECT_EQ(Data().steps, static_cast<int>(page.StepActions->size()));
    }
    EXPECT_GT(page.StepActions->size(), 40u);  // the walk did play
}

TEST_F(Rules, PressesOutsidePlayAreIgnored) {
    Lay("w=QH c0=KS");
    Data().state = GameState::Start;
    Tap("QH");
    EXPECT_EQ(Piles(), "w=QH c0=KS");
}

} // namespace
} // namespace tabletest
