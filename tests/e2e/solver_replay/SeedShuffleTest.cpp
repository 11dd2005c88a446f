// The game's shuffle on the shared generator seeded with N deals what the tools call seed N.
#include <gtest/gtest.h>

#include <filesystem>

#include "SeededDeal.h"
#include "app/App.h"
#include "app/HeadlessSession.h"
#include "data/GameData.h"
#include "engine/core/Random.h"
#include "table/GamePage.h"
#include "solver/Deal.h"
#include "table/values/PokerCardsForRestart.h"

namespace fs = std::filesystem;

namespace {

TEST(SeedShuffle, TheGameDealsWhatTheToolsCallThatSeed) {
    for (uint64_t seed : {1u, 2u, 12345u}) {
        // The folder is emptied for each seed, so no game saved under the previous one can be
        // continued.
        const fs::path dir = fs::path(::testing::TempDir()) / ("cardmere_seed_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        app::Options o;
        o.dataDir = dir.string();
        o.seed = seed;
        o.scene = "playScene";
        std::string error;
        ASSERT_TRUE(app::App::Boot(o, error)) << error;
        {
            app::HeadlessSession session(o);
            session.Start();
            // The page must exist before its shuffle can be called, so the scene gets half a
            // second of game time to come up.
            session.Execute("step 0.5");
            ASSERT_NE(GamePage::Instance, nullptr);
            // Starting the scene may already have drawn random numbers. Seeding again directly
            // before InitCards makes the shuffle begin at the seed's first number.
            engine::Random::InitState(seed);
            GamePage::Instance->InitCards();
            const std::string dealt = PokerCardsForRestart::JoinList(GameData::Instance().PokerCardsListForRestart);
            EXPECT_EQ(dealt, solver::FormatDeal(tools::SeededDeal(seed))) << "seed " << seed;
        }
        // The inner block has ended the session by now, so shutdown comes after it and the data
        // folder goes last.
        app::App::Shutdown();
        fs::remove_all(dir);
    }
}

}  // namespace
