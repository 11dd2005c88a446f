// Stored values made outside the game with openssl and base64 (fixtures/make_fixtures.sh)
// from hand-written XML: they must decode to that XML, load to the fields written in it,
// and the game must write the same XML back.
#include "RecordTest.h"

#include "data/Security.h"
#include "data/SerializerHelper.h"
#include "engine/core/Log.h"

using engine::PlayerPrefs;
using QuennUtilities::SerializerHelper;
using QuennUtilities::Security::Security;

namespace {
// Removes at most one newline, so a further blank line in a fixture would still show as a
// difference. The empty check comes first because back() on an empty string is undefined.
std::string WithoutFinalNewline(std::string s) {
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}
}

using Fixtures = RecordTest;

TEST_F(Fixtures, ValuesDecodeToTheirXml) {
    for (const char* name : {"GameData", "PlayerData", "CommonSetting"}) {
        const std::string value = Fixture(std::string(name) + ".value");
        // Ends the test here if the fixture reads as empty, so the failure names the fixture
        // instead of showing a decoding mismatch.
        ASSERT_FALSE(value.empty()) << name;
        EXPECT_EQ(Security::Decrypt(value), Fixture(std::string(name) + ".xml")) << name;
    }
}

TEST_F(Fixtures, GameDataLoadsTheWrittenFields) {
    // The stored value has to be in place before Instance() is called, because the fields are
    // loaded from it.
    PlayerPrefs::SetString("GameData", Fixture("GameData.value"));
    // Opened before the load, so a message logged while reading the value would be counted; a good
    // value loads silently.
    engine::LogCapture log;
    const GameData& g = GameData::Instance();
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_TRUE(g.IsContinue);
    EXPECT_FALSE(g.IsRestart);
    EXPECT_EQ(g.state, GameState::Playing);
    EXPECT_EQ(g.steps, 5);
    EXPECT_EQ(g.cardMode, 3);
    EXPECT_EQ(g.scoreMode, 3);
    EXPECT_EQ(g.score, -47);
    EXPECT_EQ(g.flipCardCount, 2);
    // The shown time is the total as hours, minutes and seconds: 67 s is 00:01:07.
    EXPECT_EQ(g.playTimeShow, "00:01:07");
    EXPECT_EQ(g.playTotalTime, 67);
    EXPECT_EQ(g.CardBackNew, 4);
    // StepActionList and stepActions are separate members: here the first is unset, while the
    // second holds three steps.
    EXPECT_FALSE(g.StepActionList);

    ASSERT_EQ(g.PokerCardsListForRestart.size(), 52u);
    // The size alone would accept a repeated card; this check asks for a full deck. The two ends
    // checked below show that the stored order is kept.
    EXPECT_TRUE(PokerCardsForRestart::IsFullDeck(g.PokerCardsListForRestart));
    EXPECT_EQ(g.PokerCardsListForRestart.front(), PokerCardsForRestart(Suit::Club, 7));
    EXPECT_EQ(g.PokerCardsListForRestart.back(), PokerCardsForRestart(Suit::Spade, 6));

    ASSERT_EQ(g.PokerCardOptionsLists.size(), 13u);
    // A list's index is its column plus 2: index 2 holds column 0 and index 9 holds column 7.
    // Thirteen lists therefore cover the columns from -2 to 10, and a change to that offset would
    // shift the saved cards.
    const std::size_t sizes[13] = {2, 1, 2, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    for (std::size_t i = 0; i < 13; ++i) EXPECT_EQ(g.PokerCardOptionsLists[i].size(), sizes[i]) << i;
    const PokerCardOptions& covered = g.PokerCardOptionsLists[2][0];
    EXPECT_EQ(covered.CardSuit, Suit::Spade);
    EXPECT_EQ(covered.CardNumber, 6);
    EXPECT_EQ(covered.CardColumn, 0);
    EXPECT_TRUE(covered.Isback);
    EXPECT_EQ(covered.CardPosition, engine::Vec3(-163, 49, 0));
    // Compared exactly, without a tolerance: the text in the XML must load to the same float as
    // the literal.
    EXPECT_EQ(g.PokerCardOptionsLists[2][1].CardPosition.y, 24.1f);
    EXPECT_EQ(g.PokerCardOptionsLists[1][0].CardPosition.x, -226.5f);
    EXPECT_EQ(g.PokerCardOptionsLists[9][0].CardColumn, 7);

    ASSERT_EQ(g.stepActions->size(), 3u);
    // The text form checks the fields of a step in one comparison; the three steps must also come
    // back in their stored order.
    EXPECT_EQ((*g.stepActions)[0].ToString(), "-2_-1_3_False_False");
    EXPECT_EQ((*g.stepActions)[1].ToString(), "0_7_1_True_False");
    EXPECT_EQ((*g.stepActions)[2].ToString(), "-2_-2_0_False_True");

    // Writing the loaded object back must give the same text, so a field that is lost or written
    // in another order fails here even if no line above checks it.
    EXPECT_EQ(SerializerHelper::Serialize(g), WithoutFinalNewline(Fixture("GameData.xml")));
}

TEST_F(Fixtures, PlayerDataLoadsTheWrittenFields) {
    // Stored under the key PlayerData before the first Instance() call in this test, as with the
    // game data above.
    PlayerPrefs::SetString("PlayerData", Fixture("PlayerData.value"));
    const PlayerData& p = PlayerData::Instance();
    EXPECT_EQ(p.userId, "");
    EXPECT_EQ(p.Name, "Player");
    EXPECT_EQ(p.Coins, 200);
    EXPECT_EQ(p.BestPop, 3);
    EXPECT_EQ(p.MaxLevel, 1);
    EXPECT_EQ(p.OneCardPlayCounts, 41);
    EXPECT_EQ(p.OneCardWonCounts, 17);
    EXPECT_EQ(p.OneCardStandardHighScore, 655);
    // A best score can be below zero, so it has to be stored and loaded as a signed number.
    EXPECT_EQ(p.OneCardVegasHighScore, -52);
    EXPECT_EQ(p.ThreeCardsPlayCounts, 9);
    EXPECT_EQ(p.ThreeCardsWonCounts, 2);
    EXPECT_EQ(p.ThreeCardsStandardHighScore, 430);
    EXPECT_EQ(p.ThreeCardsVegasHighScore, 38);
    EXPECT_TRUE(p.NotFirstGame);
    // Covers the names and order of the written fields too, which the checks of single values
    // above cannot see.
    EXPECT_EQ(SerializerHelper::Serialize(p), WithoutFinalNewline(Fixture("PlayerData.xml")));
}

TEST_F(Fixtures, CommonSettingLoadsTheWrittenFields) {
    PlayerPrefs::SetString("CommonSetting", Fixture("CommonSetting.value"));
    const CommonSetting& c = CommonSetting::Instance();
    EXPECT_EQ(c.UserGroup, 1);
    EXPECT_FALSE(c.IsSound);
    EXPECT_EQ(c.LaunchCount, 23);
    EXPECT_EQ(c.WinCount, 4);
    EXPECT_FALSE(c.IsRated);
    EXPECT_TRUE(c.IsRateScreenShow);
    EXPECT_TRUE(c.Version127);
    EXPECT_TRUE(c.Version128);
    EXPECT_TRUE(c.WinDeal);
    // The stored time has to keep its kind and offset as well: 18:45:12.5, local, 60 minutes ahead
    // of UTC. The 5'000'000 ticks are the half second.
    EXPECT_EQ(c.OpenGameTime, *DateTime::FromParts(2024, 3, 9, 18, 45, 12, 5'000'000, DateTimeKind::Local, 60));
    EXPECT_FALSE(c.PlayVungle);
    EXPECT_EQ(c.WinDealVungleCount, 7);
    EXPECT_EQ(c.KingAlert, 3);
    // The date goes back to text here as well, so its fraction and offset must be written just as
    // they stand in the fixture.
    EXPECT_EQ(SerializerHelper::Serialize(c), WithoutFinalNewline(Fixture("CommonSetting.xml")));
}
