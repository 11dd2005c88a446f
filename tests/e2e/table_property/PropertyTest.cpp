// Seeded random games in the headless engine, played through the pointer: drags and
// taps on cards, slots and the table, draws, recycles, undos, hints, double taps, the
// auto-complete button, and a save and continue in the middle. After every frame:
//
//   - each of the 52 cards lies in exactly one pile (or the hand) with its pile's code;
//   - a column is face-down cards under a run that descends in alternating colours;
//   - a foundation is one suit from the Ace up;
//   - the score is what the rules give for the journal;
//   - the card nodes show exactly what the table model holds: the same cards in the same
//     piles and order (held cards on the pile they came from), each with the model's
//     face unless its turn is still running.
//
// A continued game is the table that was saved; undoing every step of a game gives back
// the dealt table. CARDMERE_PROPERTY_GAMES sets the number of games (40 by default); a
// failing game N is played again alone with --gtest_filter='*/N' (with at least N + 1
// games set). One game in three follows the hints most of the time and so gets far:
// collections, the auto-complete button, now and then a win.
#include "table/TableFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <optional>
#include <sstream>

#include "screens/AlertPanel.h"
#include "screens/GameOverPop.h"

namespace tabletest {
namespace {

int GamesToPlay() {
    const char* text = std::getenv("CARDMERE_PROPERTY_GAMES");
    if (!text) return 40;
    const int n = std::atoi(text);
    return n > 0 && n <= 100000 ? n : 40;
}

constexpr int kActions = 90;

class RandomGames : public TableTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        seed_ = 7001 + static_cast<unsigned long long>(GetParam());
        rng_.emplace(seed_ * 2654435761ull);
        TableTest::SetUp();
        greedy_ = GetParam() % 3 == 0;
        cardMode_ = greedy_ || rng_->Range(0, 2) == 0 ? 1 : 3;
        scoreMode_ = greedy_ ? 2 : rng_->Range(1, 4);
        Data().cardMode = cardMode_;
        Data().scoreMode = scoreMode_;
        Boot();
    }

    // --- the checks ---------------------------------------------------------------------------

    // What is wrong with the table now; empty when nothing is.
    std::string Problem() {
        GamePage* page = GamePage::Instance;
        if (!page) return "no game page";
        bool seen[4][14] = {};
        int count = 0;
        std::string problem;
        auto take = [&](const std::vector<PokerCard*>& pile, int code, const char* name) {
            for (PokerCard* c : pile) {
                if (!c || c->CardSuit < 0 || c->CardSuit > 3 || c->CardNumber < 1 || c->CardNumber > 13) {
                    problem = std::string("a card that does not exist in ") + name;
                    return;
                }
                if (seen[c->CardSuit][c->CardNumber]) problem = Short(*c) + " lies twice (again in " + name + ")";
                seen[c->CardSuit][c->CardNumber] = true;
                ++count;
                if (code != -99 && c->CardColumn != code)
                    problem = Short(*c) + " in " + name + " has pile code " + std::to_string(c->CardColumn);
            }
        };
        take(page->washedCardsList, -2, "the stock");
        take(page->OpenCardsList, -1, "the waste");
        for (int c = 0; c < 7; ++c) take(page->DealCardsTotalList[c], c, "a column");
        for (int f = 0; f < 4; ++f) take(page->CollectionCardsTotalList[f], 7 + f, "a foundation");
        take(page->SelectedCardsList, -99, "the hand");
        if (!problem.empty()) return problem;
        if (count != 52) return std::to_string(count) + " cards on the table";
        for (int c = 0; c < 7; ++c) {
            const auto& column = page->DealCardsTotalList[c];
            for (size_t i = 1; i < column.size(); ++i) {
                const PokerCard* below = column[i - 1];
                const PokerCard* card = column[i];
                if (below->IsBack()) continue;
                if (card->IsBack()) return "column " + std::to_string(c) + ": face-down " + Short(*card) + " on a face-up card";
                if (card->CardNumber != below->CardNumber - 1 || card->CardColor == below->CardColor)
                    return "column " + std::to_string(c) + ": " + Short(*card) + " on " + Short(*below);
            }
        }
        for (int f = 0; f < 4; ++f) {
            const auto& foundation = page->CollectionCardsTotalList[f];
            for (size_t i = 0; i < foundation.size(); ++i)
                if (foundation[i]->CardNumber != static_cast<int>(i) + 1 || foundation[i]->CardSuit != foundation[0]->CardSuit)
                    return "foundation " + std::to_string(f) + ": " + Short(*foundation[i]) + " at place " + std::to_string(i);
        }
        if (const std::string differs = ModelDiffers(); !differs.empty()) return differs;
        const int expected = JournalScore();
        if (page->score != expected)
            return "score " + std::to_string(page->score) + ", the journal gives " + std::to_string(expected);
        // The win dialog adds the time bonus to the saved score only.
        const auto& asked = page->RequestedDialogs;
        const bool winShown = won_ || std::find(asked.begin(), asked.end(), "WinPop") != asked.end();
        if (!winShown && Data().score != page->score) return "the saved score differs from the page's";
        return {};
    }

    // Where the card nodes and the table model part ways; empty when they do not.
    static std::string ModelDiffers() {
        const GamePage& page = *GamePage::Instance;
        const table::TableModel& model = page.Model();
        for (int code = -2; code <= 10; ++code) {
            std::vector<PokerCard*> shown = *page.PileOf(code);
            for (PokerCard* held : page.SelectedCardsList)
                if (held->CardColumn == code) shown.push_back(held);
            const auto& cards = model.Cards(*table::Pile::FromCode(code));
            const std::string pile = "pile " + std::to_string(code);
            if (cards.size() != shown.size())
                return pile + " shows " + std::to_string(shown.size()) + " cards, the model holds " + std::to_string(cards.size());
            for (size_t i = 0; i < cards.size(); ++i) {
                const PokerCard& c = *shown[i];
                if (static_cast<int>(cards[i].suit) != c.CardSuit || cards[i].number != c.CardNumber)
                    return pile + " shows " + Short(c) + " at place " + std::to_string(i) + " where the model has another card";
                if (!c.IsTurning() && cards[i].faceUp == c.IsBack())
                    return pile + " shows " + Short(c) + " with the other face up than the model";
            }
        }
        return {};
    }

    // The score the rules give for the journal of this game.
    int JournalScore() const {
        if (scoreMode_ == 1) return 0;
        const bool vegas = scoreMode_ == 3;
        int total = vegas ? -52 : 0;
        for (const StepAction& s : *GamePage::Instance->StepActions) {
            if (s.IsResetWashedList) continue;
            const bool toFoundation = s.To >= 7 && s.To <= 10;
            const bool fromFoundation = s.From >= 7 && s.From <= 10;
            if (toFoundation && !fromFoundation) total += vegas ? 5 : 10;
            if (s.To >= 0 && s.To <= 6) {
                if (s.From == -1 && !vegas) total += 5;
                if (fromFoundation) total -= vegas ? 5 : 10;
            }
            if (s.PreCardIsBack && !vegas) total += 5;
        }
        return total;
    }

    // One frame, then the checks; false (and the test failed) on the first problem.
    bool Frame() {
        Step();
        if (failed_) return false;
        const std::string problem = Problem();
        if (problem.empty()) return true;
        failed_ = true;
        ADD_FAILURE() << "game " << GetParam() << " (draw " << cardMode_ << ", score mode " << scoreMode_ << "), action "
                      << action_ << ": " << problem << "\n" << Piles() << "\nlast actions:" << History();
        return false;
    }
    bool Frames(int n) {
        for (int i = 0; i < n; ++i)
            if (!Frame()) return false;
        return true;
    }
    std::string History() const {
        std::string out;
        for (const auto& h : history_) out += "\n  " + h;
        return out;
    }
    void Note(const std::string& what) {
        history_.push_back(std::to_string(action_) + ": " + what);
        if (history_.size() > 24) history_.pop_front();
    }

    // Every card at rest as pile, name and place; the table as a save must give it back.
    std::vector<std::string> Table() {
        std::vector<std::string> out;
        GamePage& page = *GamePage::Instance;
        for (int code = -2; code <= 10; ++code)
            for (PokerCard* c : *page.PileOf(code)) {
                const engine::Vec3 p = c->CurentPosition();
                std::ostringstream line;
                line << code << " " << Short(*c) << " " << std::lround(p.x * 100) << "," << std::lround(p.y * 100);
                out.push_back(line.str());
            }
        return out;
    }

    // --- pointer input ----------------------------------------------------------------------

    bool Down(engine::Vec2 p) {
        backend.PointerDown(p);
        return Frame();
    }
    bool Up(engine::Vec2 p) {
        backend.PointerUp(p);
        return Frame();
    }
    bool TapAtChecked(engine::Vec2 p) { return Down(p) && Up(p); }
    bool DragChecked(engine::Vec2 from, engine::Vec2 to) {
        if (!Down(from)) return false;
        const int steps = rng_->Range(3, 8);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            backend.PointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            if (!Frame()) return false;
        }
        return Up(to);
    }
    bool TapNode(const std::string& path) {
        engine::Node* n = Find(path);
        if (!n || !n->ActiveInHierarchy()) return true;
        return TapAtChecked(n->Position().xy());
    }

    // Cards a finger can take, with where to press them.
    std::vector<std::pair<PokerCard*, engine::Vec2>> Pressable() {
        std::vector<std::pair<PokerCard*, engine::Vec2>> out;
        GamePage& page = *GamePage::Instance;
        for (auto& column : page.DealCardsTotalList)
            for (size_t i = 0; i < column.size(); ++i)
                if (!column[i]->IsBack())
                    out.push_back({column[i], i + 1 == column.size() ? Centre(column[i]) : Grip(column[i])});
        if (!page.OpenCardsList.empty()) out.push_back({page.OpenCardsList.back(), Centre(page.OpenCardsList.back())});
        for (auto& f : page.CollectionCardsTotalList)
            if (!f.empty()) out.push_back({f.back(), Centre(f.back())});
        return out;
    }
    // Where a card is put down: a pile that takes it, half the time when there is one.
    engine::Vec2 TargetFor(const PokerCard* card) {
        GamePage& page = *GamePage::Instance;
        std::vector<engine::Vec2> fits;
        for (int f = 0; f < 4; ++f) {
            const auto& fd = page.CollectionCardsTotalList[f];
            if (fd.empty() ? card->CardNumber == 1
                           : fd.back()->CardSuit == card->CardSuit && fd.back()->CardNumber == card->CardNumber - 1)
                fits.push_back(page.EndPositionGet(f).xy());
        }
        for (int c = 0; c < 7; ++c) {
            const auto& col = page.DealCardsTotalList[c];
            if (col.empty() ? card->CardNumber == 13
                            : col.back()->CardNumber == card->CardNumber + 1 && col.back()->CardColor != card->CardColor)
                fits.push_back(col.empty() ? page.ColumnBase(c).xy() : Centre(col.back()));
        }
        if (!fits.empty() && rng_->Range(0, 2) == 0) return fits[rng_->Range(0, static_cast<int>(fits.size()))];
        if (rng_->Range(0, 4) == 0) return page.EndPositionGet(rng_->Range(0, 4)).xy();
        const int c = rng_->Range(0, 7);
        return {page.ColumnBase(c).x, page.ColumnBase(c).y - static_cast<float>(rng_->Range(0, 200))};
    }

    // Answers what the game asked: closes the alert, goes back to the table from a lost
    // game, takes note of a win.
    bool Dialogs() {
        if (AlertPanel::Instance) AlertPanel::Instance->OnClick();
        const auto open = Pop::PopList;
        for (Pop* pop : open) {
            if (!pop || !pop->node()) continue;
            if (auto* over = dynamic_cast<GameOverPop*>(pop)) {
                over->OnContinueAndTryUndosRelease();
            } else {
                if (pop->node()->name.find("WinPop") != std::string::npos) won_ = true;
                pop->Close();
            }
        }
        if (GamePage::Instance && GamePage::Instance->UIParent && !GamePage::Instance->UIParent->ActiveSelf())
            GamePage::Instance->UIParent->SetActive(true);
        return Frame();
    }

    // --- the game ---------------------------------------------------------------------------

    // The application goes away and comes back: the continued table is the saved one.
    bool SaveAndContinue() {
        GameRoot::Instance->DataSave();
        const std::vector<std::string> saved = Table();
        const int score = GamePage::Instance->score;
        const size_t journal = GamePage::Instance->StepActions->size();
        GameData::ResetInstance();
        PlayerData::ResetInstance();
        CommonSetting::ResetInstance();
        engine::PlayerPrefs::Reload();
        engine::Engine::Get().RequestScene("playScene");
        if (!Frame()) return false;
        EXPECT_EQ(Table(), saved) << "game " << GetParam() << ", action " << action_;
        EXPECT_EQ(GamePage::Instance->score, score);
        EXPECT_EQ(GamePage::Instance->StepActions->size(), journal);
        return !::testing::Test::HasFailure();
    }

    // A press on where a move found by the search goes: the target's top card, its slot,
    // or the table under the column.
    bool TapTarget(const HintMove& move) {
        GamePage& page = *GamePage::Instance;
        if (move.target >= 7) {
            const auto& fd = page.CollectionCardsTotalList[move.target - 7];
            return TapAtChecked(fd.empty() || rng_->Range(0, 2) ? page.EndPositionGet(move.target - 7).xy() : Centre(fd.back()));
        }
        const auto& column = page.DealCardsTotalList[move.target];
        if (column.empty()) return TapAtChecked(page.ColumnBase(move.target).xy());
        if (rng_->Range(0, 3) == 0) return TapAtChecked({page.ColumnBase(move.target).x, column.back()->CurentPosition().y - 60});
        return TapAtChecked(Centre(column.back()));
    }

    bool Act() {
        GamePage& page = *GamePage::Instance;
        // A player who mostly follows the hints gets far into the game (collections,
        // auto-complete, wins); the others try everything.
        int kind = rng_->Range(0, 100);
        if (greedy_ && kind < 85) kind = 0;
        if (kind < 25) {
            // As a player follows the hints: the source is put in the hand, one press puts it down.
            const HintMove move = page.SearchMove();
            Note("follow the hint (" + std::to_string(static_cast<int>(move.kind)) + " " + std::to_string(move.source) +
                 " to " + std::to_string(move.target) + ")");
            if (!TapNode("Canvas/GamePage/btnHint") || !Frames(rng_->Range(0, 4))) return false;
            if (move.kind == HintMove::Kind::Draw) {
                if (GamePage::Instance->washedCardsList.empty()) return TapNode("Canvas/GamePage/Middle/btnResetBackCards");
                return TapAtChecked(Centre(GamePage::Instance->washedCardsList.back()));
            }
            if (move.kind == HintMove::Kind::None || GamePage::Instance->SelectedCardsList.empty()) return true;
            return TapTarget(move);
        }
        if (kind < 45) {
            auto cards = Pressable();
            if (cards.empty()) return true;
            auto [card, at] = cards[rng_->Range(0, static_cast<int>(cards.size()))];
            const engine::Vec2 to = TargetFor(card);
            Note("drag " + Short(*card) + " to " + std::to_string(std::lround(to.x)) + "," + std::to_string(std::lround(to.y)));
            return DragChecked(at, to);
        }
        if (kind < 57) {
            auto cards = Pressable();
            if (cards.empty()) return true;
            auto [card, at] = cards[rng_->Range(0, static_cast<int>(cards.size()))];
            Note("tap " + Short(*card));
            if (!TapAtChecked(at) || !Frames(rng_->Range(0, 6))) return false;
            if (page.SelectedCardsList.empty()) return true;
            const int then = rng_->Range(0, 3);
            const engine::Vec2 to = TargetFor(card);
            if (then == 0) {
                Note("  then the table at the target");
                return TapAtChecked({to.x, std::min(to.y, page.dealCardsPosition.y - 1)});
            }
            if (then == 1) {
                const int f = rng_->Range(0, 4);
                Note("  then foundation slot " + std::to_string(f));
                return TapAtChecked(page.EndPositionGet(f).xy());
            }
            Note("  then the target");
            return TapAtChecked(to);
        }
        if (kind < 73) {
            if (page.washedCardsList.empty()) {
                Note("recycle");
                return TapNode("Canvas/GamePage/Middle/btnResetBackCards");
            }
            Note("draw");
            return TapAtChecked(Centre(page.washedCardsList.back()));
        }
        if (kind < 81) {
            Note("undo");
            return TapNode("Canvas/GamePage/btnUndo");
        }
        if (kind < 86) {
            Note("hint");
            return TapNode("Canvas/GamePage/btnHint");
        }
        if (kind < 92) {
            Note("double tap");
            return TapAtChecked({0, -200}) && Frames(rng_->Range(1, 8)) && TapAtChecked({0, -200});
        }
        if (kind < 97) {
            if (page.AutoCompleteHeight() < 50) return true;
            Note("auto-complete");
            return TapNode("Canvas/GamePage/btnAuto");
        }
        Note("wait");
        return Frames(rng_->Range(10, 60));
    }

    std::optional<engine::RandomGenerator> rng_;
    int cardMode_ = 1;
    int scoreMode_ = 2;
    int action_ = 0;
    bool failed_ = false;
    bool won_ = false;
    bool greedy_ = false;
    std::deque<std::string> history_;
};

TEST_P(RandomGames, KeepTheTableWholeAndUndoBackToTheDeal) {
    Run(0.2f);
    const std::vector<std::string> dealt = Table();
    const int saveAt = rng_->Range(kActions / 4, 3 * kActions / 4);
    const int actions = greedy_ ? 3 * kActions : kActions;
    for (action_ = 0; action_ < actions && !won_; ++action_) {
        if (!Act()) return;
        if (!Frames(rng_->Range(0, 7)) || !Dialogs()) return;
        if (action_ == saveAt && !SaveAndContinue()) return;
    }
    // Every step taken back, through the button, lands on the dealt table.
    Note("undo everything");
    for (int guard = 0; !GamePage::Instance->StepActions->empty() && guard < 20000; ++guard) {
        // After a win an advertisement may cover the screen: the button is pressed in code.
        if (won_) GamePage::Instance->OnPopStepRelease();
        else if (!TapNode("Canvas/GamePage/btnUndo")) return;
        // Pressed again as soon as the cool-down allows, or a little later.
        while (GamePage::Instance->popStepTime > 0)
            if (!Frame()) return;
        if (!Frames(rng_->Range(0, 4)) || !Dialogs()) return;
    }
    if (!Frames(60)) return;
    EXPECT_TRUE(GamePage::Instance->StepActions->empty());
    EXPECT_EQ(Table(), dealt) << "game " << GetParam();
    EXPECT_EQ(GamePage::Instance->score, scoreMode_ == 3 ? -52 : 0);
    EXPECT_TRUE(GamePage::Instance->SelectedCardsList.empty());
}

INSTANTIATE_TEST_SUITE_P(Seeded, RandomGames, ::testing::Range(0, GamesToPlay()));

} // namespace
} // namespace tabletest
