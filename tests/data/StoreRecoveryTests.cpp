// The records against damaged files, long games and absurd numbers: each record comes
// back from the file or its backup on its own, the player is told what happened, a
// game of any length stores and loads, and counters never overflow.
#include "RecordTest.h"

#include "data/RecordStore.h"
#include "data/StoreNotice.h"
#include "engine/core/Log.h"

#include <climits>

using engine::PlayerPrefs;
using QuennUtilities::SerializerHelper;

namespace {

// A game in progress with a journal of n draws and all 52 cards laid out.
void FillGame(GameData& g, int steps) {
    g.PokerCardsListForRestart.clear();
    for (int s = 0; s < 4; ++s)
        for (int n = 1; n <= 13; ++n) g.PokerCardsListForRestart.emplace_back(static_cast<Suit>(s), n);
    g.PokerCardOptionsLists.assign(13, {});
    for (int i = 0; i < 52; ++i) {
        PokerCardOptions o;
        o.Id = static_cast<int>(g.PokerCardOptionsLists[i % 13].size());
        o.CardSuit = g.PokerCardsListForRestart[i].CardSuit;
        o.CardNumber = g.PokerCardsListForRestart[i].CardNumber;
        o.CardColumn = i % 13 - 2;
        o.CardPosition = {-312.0f + static_cast<float>(i), -80.0f, 0.0f};
        g.PokerCardOptionsLists[i % 13].push_back(o);
    }
    g.stepActions->clear();
    for (int i = 0; i < steps; ++i) {
        StepAction a;
        a.To = -1;
        a.CardCount = 1 + i % 3; // tells the steps apart
        g.stepActions->push_back(a);
    }
    g.IsContinue = true;
    g.state = GameState::Playing;
    g.steps = steps;
    g.score = 35;
}

struct Stored {
    std::string game, player, setting;
};

class StoreRecovery : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        StoreNotice::Clear();
    }
    // All three records stored and flushed (file and backup), as a save point does.
    Stored SaveAll(int steps = 40) {
        FillGame(GameData::Instance(), steps);
        GameData::Instance().Save();
        PlayerData::Instance().OneCardPlayCounts = 12;
        PlayerData::Instance().Save();
        CommonSetting::Instance().LaunchCount = 8;
        CommonSetting::Instance().Save();
        EXPECT_TRUE(PlayerPrefs::Save());
        return Current();
    }
    static Stored Current() {
        return {SerializerHelper::Serialize(GameData::Instance()), SerializerHelper::Serialize(PlayerData::Instance()),
                SerializerHelper::Serialize(CommonSetting::Instance())};
    }
    // A restart: the file read again, the records loaded again.
    static Stored Restart() {
        PlayerPrefs::Reload();
        ResetShared();
        return Current();
    }
    std::string File() const { return TempFolder::Read(folder_.Prefs()); }
    void WriteFile(const std::string& text) const { TempFolder::Write(folder_.Prefs(), text); }
    // Where the stored value of a key starts in the file.
    std::size_t ValueAt(const std::string& file, const std::string& key) const {
        return file.rfind("\"" + key + "\": \"") + key.size() + 5; // in "strings", after "sums"
    }
};

TEST_F(StoreRecovery, EveryOneBitFlipOfTheFileLosesNothing) {
    const Stored saved = SaveAll();
    const std::string good = File();
    // Bits spread over the whole file: the wrapper, the keys and all three values.
    int flips = 0, restored = 0;
    for (std::size_t i = 0; i < good.size(); i += good.size() / 40 + 1, ++flips) {
        std::string bad = good;
        bad[i] = static_cast<char>(bad[i] ^ (1 << (i % 7)));
        WriteFile(bad);
        const Stored back = Restart();
        EXPECT_EQ(back.game, saved.game) << "flip at " << i;
        EXPECT_EQ(back.player, saved.player) << "flip at " << i;
        EXPECT_EQ(back.setting, saved.setting) << "flip at " << i;
        if (!StoreNotice::TakeLoadText().empty()) ++restored;
        // The next save point writes a whole file again.
        GameData::Instance().Save();
        PlayerData::Instance().Save();
        CommonSetting::Instance().Save();
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    EXPECT_GE(flips, 40);
    EXPECT_GT(restored, 30) << "the player is told when anything had to be restored";
}

TEST_F(StoreRecovery, OneDamagedRecordComesFromTheBackupAndCostsNoOther) {
    const Stored saved = SaveAll();
    std::string file = File();
    // A flipped Base64 character in the saved game's value: the file still reads as JSON.
    const std::size_t at = ValueAt(file, "GameData") + 100;
    file[at] = file[at] == 'A' ? 'B' : 'A';
    WriteFile(file);
    engine::LogCapture log;
    const Stored back = Restart();
    EXPECT_EQ(back.game, saved.game);
    EXPECT_EQ(back.player, saved.player);
    EXPECT_EQ(back.setting, saved.setting);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_EQ(StoreNotice::TakeLoadText(), StoreNotice::RestoredText);
    EXPECT_EQ(StoreNotice::TakeLoadText(), "") << "told once";
    // The file that held the bad value is set aside, not overwritten.
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder_.Path()))
        if (e.path().filename().string().starts_with("prefs.json.damaged-")) {
            ++aside;
            EXPECT_EQ(TempFolder::Read(e.path()), file);
        }
    EXPECT_EQ(aside, 1);
}

TEST_F(StoreRecovery, ARecordDamagedInBothCopiesIsResetAlone) {
    const Stored saved = SaveAll();
    std::string file = File();
    const std::size_t at = ValueAt(file, "PlayerData") + 40;
    file[at] = file[at] == 'A' ? 'B' : 'A';
    WriteFile(file);
    TempFolder::Write(PlayerPrefs::BackupPath(), file);
    const Stored back = Restart();
    EXPECT_EQ(back.game, saved.game);
    EXPECT_EQ(back.setting, saved.setting);
    EXPECT_EQ(PlayerData::Instance().OneCardPlayCounts, 0) << "statistics start afresh";
    EXPECT_EQ(PlayerData::Instance().OneCardVegasHighScore, -52);
    EXPECT_EQ(StoreNotice::TakeLoadText(), std::string(StoreNotice::ResetText) + "statistics.");
}

TEST_F(StoreRecovery, NothingReadableAnywhereIsAResetOfAll) {
    SaveAll();
    WriteFile(std::string(500, '\0'));
    TempFolder::Write(PlayerPrefs::BackupPath(), "");
    Restart();
    EXPECT_FALSE(GameData::Instance().IsContinue);
    EXPECT_EQ(StoreNotice::TakeLoadText(), std::string(StoreNotice::ResetText) + "the saved game, statistics and settings.");
    // A first start is no reset.
    TempFolder fresh;
    Restart();
    EXPECT_EQ(StoreNotice::TakeLoadText(), "");
}

// A game of any length stores and loads: the journal keeps its newest steps, the file
// stays far below what the reader takes.
TEST_F(StoreRecovery, AVeryLongGameStoresAndLoadsBack) {
    SaveAll(100000);
    const auto journal = GameData::Instance().stepActions;
    ASSERT_EQ(journal->size(), GameData::MaxStoredSteps) << "the page's journal is the one trimmed";
    EXPECT_EQ(journal->front().CardCount, 1 + (100000 - static_cast<int>(GameData::MaxStoredSteps)) % 3) << "the oldest go";
    EXPECT_LT(File().size(), PlayerPrefs::MaxFileBytes() / 8);
    const Stored saved = Current();
    EXPECT_EQ(Restart().game, saved.game);
    EXPECT_EQ(GameData::Instance().steps, 100000);

    // A record from elsewhere with more steps than a store keeps is trimmed on loading.
    GameData big;
    FillGame(big, static_cast<int>(GameData::MaxStoredSteps) + 5000);
    PlayerPrefs::SetString("GameData", QuennUtilities::Security::Security::Encrypt(SerializerHelper::Serialize(big)));
    ResetShared();
    ASSERT_EQ(GameData::Instance().stepActions->size(), GameData::MaxStoredSteps);
    EXPECT_EQ(GameData::Instance().stepActions->back(), big.stepActions->back());
}

// Numbers at the 32-bit limits come back where the game's arithmetic cannot wrap them.
TEST_F(StoreRecovery, CountersAtTheLimitsAreBoundedOnLoading) {
    GameData g;
    FillGame(g, 3);
    g.steps = INT_MAX;
    g.flipCardCount = INT_MAX;
    g.score = INT_MIN;
    g.playTotalTime = INT_MIN;
    g.CardBackNew = INT_MAX;
    g.playTimeShow = std::string(100000, '9');
    g.PokerCardOptionsLists.resize(40, g.PokerCardOptionsLists[0]);
    PlayerData p;
    p.OneCardPlayCounts = INT_MAX;
    p.ThreeCardsWonCounts = INT_MAX;
    p.OneCardVegasHighScore = INT_MIN;
    CommonSetting c;
    c.Intial();
    c.LaunchCount = INT_MAX;
    c.WinCount = INT_MAX;
    c.WinDealVungleCount = INT_MIN;
    c.KingAlert = INT_MIN;
    PlayerPrefs::SetString("GameData", QuennUtilities::Security::Security::Encrypt(SerializerHelper::Serialize(g)));
    PlayerPrefs::SetString("PlayerData", QuennUtilities::Security::Security::Encrypt(SerializerHelper::Serialize(p)));
    PlayerPrefs::SetString("CommonSetting", QuennUtilities::Security::Security::Encrypt(SerializerHelper::Serialize(c)));

    GameData& game = GameData::Instance();
    EXPECT_EQ(game.steps, INT_MAX) << "the move counter saturates instead";
    game.AddStep();
    EXPECT_EQ(game.steps, INT_MAX);
    EXPECT_EQ(game.flipCardCount, 3);
    EXPECT_EQ(game.score, -1'000'000'000);
    EXPECT_EQ(game.playTotalTime, 0);
    EXPECT_EQ(game.CardBackNew, 7);
    EXPECT_EQ(game.playTimeShow->size(), 4096u);
    EXPECT_EQ(game.PokerCardOptionsLists.size(), 13u);

    PlayerData& player = PlayerData::Instance();
    EXPECT_EQ(player.OneCardPlayCounts, 1'000'000'000);
    EXPECT_EQ(player.OneCardVegasHighScore, -1'000'000'000);
    game.cardMode = 3;
    player.ThreeCardsWonCounts = INT_MAX;
    player.AddWinCount();
    EXPECT_EQ(player.ThreeCardsWonCounts, INT_MAX);

    const CommonSetting& setting = CommonSetting::Instance();
    EXPECT_EQ(setting.LaunchCount, 1'000'000'000);
    EXPECT_EQ(setting.WinCount, 1'000'000'000);
    EXPECT_EQ(setting.WinDealVungleCount, -1'000'000'000);
    EXPECT_EQ(setting.KingAlert, -1'000'000'000);
}

TEST_F(StoreRecovery, SaveFailuresAreToldOncePerRun) {
    const bool results[] = {true, false, false, true, false, true};
    const bool told[] = {false, true, false, false, true, false};
    for (std::size_t i = 0; i < std::size(results); ++i) EXPECT_EQ(StoreNotice::AfterSave(results[i]), told[i]) << i;
}

} // namespace
