// The daily deal rule on the shipped corpus.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Assets.h"
#include "stats/DailyDeal.h"

namespace {

CivilDate D(int y, int m, int d) { return *CivilDate::FromParts(y, m, d); }

TEST(DailyDeal, TheRuleIsFixedByDateAndMode) {
    // Pinned values: a change here would give every player another deal for these dates.
    EXPECT_EQ(DailyDeal::IndexFor(D(2026, 12, 25), 1, 2000), DailyDeal::IndexFor(D(2026, 12, 25), 1, 2000));
    const int christmasOne = DailyDeal::IndexFor(D(2026, 12, 25), 1, 2000);
    const int christmasThree = DailyDeal::IndexFor(D(2026, 12, 25), 3, 2000);
    EXPECT_EQ(christmasOne, 1376);
    EXPECT_EQ(christmasThree, 1438);
    EXPECT_EQ(DailyDeal::IndexFor(D(2026, 12, 25), 1, 0), -1);
    // A month of days spreads over the corpus rather than repeating.
    std::set<int> seen;
    for (int i = 0; i < 31; ++i) seen.insert(DailyDeal::IndexFor(D(2027, 1, 1).AddDays(i), 3, 2000));
    EXPECT_GE(seen.size(), 29u);
}

TEST(DailyDeal, TheShippedCorpusGivesAFullDeckForAnyDate) {
    engine::Assets::SetRoot(std::string(CARDMERE_SOURCE_DIR) + "/assets");
    EXPECT_GT(DailyDeal::CorpusCount(1), 0);
    EXPECT_GT(DailyDeal::CorpusCount(3), 0);
    EXPECT_EQ(DailyDeal::CorpusCount(2), 0);
    for (const CivilDate d : {D(2026, 12, 25), D(2027, 1, 1), D(2099, 2, 28)})
        for (int mode : {1, 3}) {
            const auto deal = DailyDeal::DealFor(d, mode);
            ASSERT_TRUE(deal) << d.ToString() << " draw " << mode;
            EXPECT_EQ(deal->size(), 52u);
            EXPECT_EQ(DailyDeal::DealFor(d, mode), deal);
        }
    EXPECT_NE(DailyDeal::DealFor(D(2026, 12, 25), 1), DailyDeal::DealFor(D(2026, 12, 26), 1));
}

} // namespace
