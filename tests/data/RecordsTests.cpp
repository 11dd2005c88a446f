/*
 * Exercises the shared records GameData, PlayerData and CommonSetting through loading, saving and
 * resetting. Instance() loads a record from PlayerPrefs on first use, so a test plants its value,
 * or saves and calls ResetShared(), before asking for the record. The stored value is the record's
 * XML passed through Security::Encrypt, which lets tests store well-formed or damaged content
 * directly. A LogCapture has to be open before the first Instance() call to see what loading
 * reported.
 */
#include "RecordTest.h"

#include "data/RecordStore.h"
#include "engine/core/Log.h"

using engine::LogCapture;
using engine::LogType;
using engine::PlayerPrefs;
using QuennUtilities::SerializerHelper;

namespace {
// Builds the ordered deck, then shuffles it from the end: with i = 52 slot 51 swaps with a slot
// from 0 to 51, and so on down to i = 2. The upper bound of Range is exclusive, which keeps the
// index inside the deck. The same seed gives the same order.
std::vector<PokerCardsForRestart> ShuffledDeck(uint64_t seed) {
    std::vector<PokerCardsForRestart> deck;
    for (int s = 0; s < 4; ++s)
        for (int n = 1; n <= 13; ++n) deck.emplace_back(static_cast<Suit>(s), n);
    engine::RandomGenerator r(seed);
    for (std::size_t i = deck.size(); i > 1; --i) std::swap(deck[i - 1], deck[static_cast<std::size_t>(r.Range(0, static_cast<int>(i)))]);
    return deck;
}

// A saved game in the middle of play: the whole deck over the 13 piles and a journal.
void FillGame(GameData& g) {
    g.PokerCardsListForRestart = ShuffledDeck(3);
    g.PokerCardOptionsLists.assign(13, {});
    for (int i = 0; i < 52; ++i) {
        PokerCardOptions o;
        // Dealing round the piles puts four cards in each of the 13. Card 15 goes to pile 2, as
        // its second card.
        const int list = i % 13;
        // Read before the push below, so the Ids in a pile run from 0 to 3.
        o.Id = static_cast<int>(g.PokerCardOptionsLists[list].size());
        o.CardSuit = g.PokerCardsListForRestart[i].CardSuit;
        o.CardNumber = g.PokerCardsListForRestart[i].CardNumber;
        // Pile 8 becomes column 6 and pile 9 column 7, the first foundation.
        o.CardColumn = list == 0 ? -2 : list == 1 ? -1 : list - 2; // columns 0..6, foundations 7..10
        o.CardPosition = {-163.0f + 86.0f * static_cast<float>(list), 49.0f - 6.0f * static_cast<float>(o.Id), 0.0f};
        // Set for all of pile 0 and for the first card of piles 2 to 8, so both values of the flag
        // occur in the snapshot.
        o.Isback = list == 0 || (list >= 2 && list <= 8 && o.Id == 0);
        g.PokerCardOptionsLists[list].push_back(o);
    }
    for (int i = 0; i < 40; ++i) {
        StepAction a;
        // The remainders have different periods, so the members vary independently: From covers -2
        // to 6, To 0 to 10 and CardCount 0 to 3.
        a.From = i % 9 - 2;
        a.To = i % 11;
        a.CardCount = i % 4;
        a.PreCardIsBack = i % 3 == 0;
        a.IsResetWashedList = i % 7 == 0;
        // Pushed without a null check, since a new GameData already holds an empty journal.
        g.stepActions->push_back(a);
    }
    g.IsContinue = true;
    g.state = GameState::Playing;
    // Matches the 40 journal entries added above.
    g.steps = 40;
    g.cardMode = 3;
    g.scoreMode = 3;
    g.score = -12;
    g.flipCardCount = 2;
    // Agrees with the total below: 12 * 60 + 34 = 754 seconds.
    g.playTimeShow = "00:12:34";
    g.playTotalTime = 754;
    g.CardBackNew = 6;
}
}

using Records = RecordTest;

TEST_F(Records, FirstStartGivesTheDefaultsSilently) {
    LogCapture log;
    const GameData& g = GameData::Instance();
    EXPECT_EQ(g.cardMode, 1);
    EXPECT_EQ(g.scoreMode, 2);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.flipCardCount, -1);
    EXPECT_FALSE(g.IsContinue);
    EXPECT_FALSE(g.IsRestart);
    EXPECT_EQ(g.state, GameState::LevelClear);
    EXPECT_EQ(g.playTimeShow, "00:00:00");
    EXPECT_TRUE(g.PokerCardsListForRestart.empty());
    // Null rather than empty, because this text is only built by Save().
    EXPECT_FALSE(g.PokerCardsForRestartStringList);

    const PlayerData& p = PlayerData::Instance();
    EXPECT_EQ(p.OneCardPlayCounts, 0);
    EXPECT_EQ(p.OneCardWonCounts, 0);
    EXPECT_EQ(p.ThreeCardsPlayCounts, 0);
    EXPECT_EQ(p.OneCardStandardHighScore, 0);
    EXPECT_EQ(p.ThreeCardsStandardHighScore, 0);
    EXPECT_EQ(p.OneCardVegasHighScore, -52);
    EXPECT_EQ(p.ThreeCardsVegasHighScore, -52);
    EXPECT_EQ(p.Name, "Player");
    EXPECT_EQ(p.Coins, 200);
    EXPECT_TRUE(p.NotFirstGame);

    const CommonSetting& c = CommonSetting::Instance();
    EXPECT_TRUE(c.IsSound);
    EXPECT_EQ(c.KingAlert, 5);
    EXPECT_EQ(c.WinDealVungleCount, 10);
    EXPECT_TRUE(c.Version127);
    EXPECT_TRUE(c.Version128);
    // The group is drawn at random, so the test checks its range and not one value.
    EXPECT_TRUE(c.UserGroup == 0 || c.UserGroup == 1);
    EXPECT_EQ(c.OpenGameTime, DateTime());
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_FALSE(PlayerPrefs::HasKey("GameData")) << "loading stores nothing";
}

TEST_F(Records, IntialDependsOnTheModes) {
    // The card mode matters only with score mode 3, where the score starts at -52 and
    // flipCardCount takes the card mode's value. Score modes 1 and 2 set the score to 0, while
    // mode 0 leaves the 77 set below. Outside mode 3 flipCardCount is -1.
    const struct { int cardMode, scoreMode, score, flips; } cases[] = {
        {3, 3, -52, 3}, {1, 3, -52, 1}, {1, 2, 0, -1}, {3, 2, 0, -1}, {3, 1, 0, -1}, {1, 1, 0, -1}, {1, 0, 77, -1}};
    for (const auto& c : cases) {
        GameData g;
        g.cardMode = c.cardMode;
        g.scoreMode = c.scoreMode;
        g.score = 77;
        g.steps = 9;
        g.IsContinue = g.IsRestart = true;
        g.state = GameState::Playing;
        g.playTotalTime = 100;
        // The card back and the deal order below must survive Intial(), unlike the score, step and
        // time members.
        g.CardBackNew = 3;
        g.PokerCardsListForRestart = ShuffledDeck(1);
        g.Intial();
        EXPECT_EQ(g.score, c.score) << c.cardMode << "/" << c.scoreMode;
        EXPECT_EQ(g.flipCardCount, c.flips) << c.cardMode << "/" << c.scoreMode;
        EXPECT_EQ(g.state, GameState::LevelClear);
        EXPECT_EQ(g.steps, 0);
        EXPECT_FALSE(g.IsContinue || g.IsRestart);
        EXPECT_EQ(g.playTotalTime, 0);
        EXPECT_EQ(g.playTimeShow, "00:00:00");
        EXPECT_EQ(g.CardBackNew, 3);
        EXPECT_EQ(g.PokerCardsListForRestart.size(), 52u);
    }
}

TEST_F(Records, SavedGameComesBackAfterARestart) {
    FillGame(GameData::Instance());
    GameData::Instance().Save();
    PlayerData::Instance().OneCardPlayCounts = 12;
    PlayerData::Instance().Save();
    CommonSetting::Instance().LaunchCount = 8;
    CommonSetting::Instance().OpenGameTime = DateTime::Now();
    CommonSetting::Instance().Save();
    // Serialized after Save(), which fills in the deal order text. Taken earlier, this string
    // would lack that element and differ from the reloaded record.
    const std::string game = SerializerHelper::Serialize(GameData::Instance());
    const std::string player = SerializerHelper::Serialize(PlayerData::Instance());
    const std::string setting = SerializerHelper::Serialize(CommonSetting::Instance());
    // A copy, because ResetShared() drops the record it comes from.
    const auto deal = GameData::Instance().PokerCardsListForRestart;
    // Has to come before Reload(), which together with ResetShared() plays the part of the
    // restart.
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::Reload();
    // Without this, Instance() would hand back the record still in memory and the comparisons
    // would prove nothing about loading.
    ResetShared();
    LogCapture log;
    const GameData& g = GameData::Instance();
    EXPECT_EQ(SerializerHelper::Serialize(g), game);
    EXPECT_EQ(g.PokerCardsListForRestart, deal) << "the deal order is rebuilt from its text";
    EXPECT_EQ(g.PokerCardOptionsLists.size(), 13u);
    EXPECT_EQ(g.stepActions->size(), 40u);
    EXPECT_EQ(SerializerHelper::Serialize(PlayerData::Instance()), player);
    EXPECT_EQ(SerializerHelper::Serialize(CommonSetting::Instance()), setting);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(Records, TheJournalIsSharedWithWhoeverHoldsIt) {
    GameData& g = GameData::Instance();
    // Copies the pointer and not the list, so the push below lands in the record and g.Save()
    // stores it.
    auto journal = g.stepActions; // the game page's view of it
    StepAction draw;
    draw.To = -1;
    draw.CardCount = 1;
    journal->push_back(draw);
    g.Save();
    // The record behind g is dropped here, so the checks fetch it again through Instance(), which
    // loads the stored value.
    ResetShared();
    ASSERT_EQ(GameData::Instance().stepActions->size(), 1u);
    EXPECT_EQ(GameData::Instance().stepActions->front(), draw);
}

TEST_F(Records, SaveWritesTheDealOrderText) {
    GameData& g = GameData::Instance();
    g.Save();
    // Saving an empty deal turns the null text into an empty one.
    EXPECT_EQ(g.PokerCardsForRestartStringList, "");
    g.PokerCardsListForRestart = ShuffledDeck(5);
    g.Save();
    EXPECT_EQ(g.PokerCardsForRestartStringList, PokerCardsForRestart::JoinList(g.PokerCardsListForRestart));
    EXPECT_EQ(std::count(g.PokerCardsForRestartStringList->begin(), g.PokerCardsForRestartStringList->end(), '_'), 51);
}

TEST_F(Records, AnUnreadableDealOrderKeepsTheRestOfTheGame) {
    GameData g;
    FillGame(g);
    // Joker is no suit, so the second entry makes the whole list unreadable. The record is
    // serialized directly, because Save() would rebuild this text from the deck and hide the bad
    // entry.
    g.PokerCardsForRestartStringList = "12|Heart_1|Joker";
    PlayerPrefs::SetString("GameData", QuennUtilities::Security::Security::Encrypt(SerializerHelper::Serialize(g)));
    LogCapture log;
    const GameData& loaded = GameData::Instance();
    // The bad list costs one error line and an empty deal; the members around it still load.
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(loaded.PokerCardsListForRestart.empty());
    EXPECT_EQ(loaded.score, -12);
    EXPECT_EQ(loaded.stepActions->size(), 40u);
}

TEST_F(Records, StatisticsResetAndWins) {
    PlayerData& p = PlayerData::Instance();
    p.BestPop = 4;
    p.OneCardVegasHighScore = 100;
    p.ThreeCardsPlayCounts = 6;
    CommonSetting::Instance().IsSound = false;
    GameData::Instance().score = 123;
    // Resets the play counts and high scores. BestPop is kept, as are the other two records.
    p.Intial();
    EXPECT_EQ(p.OneCardVegasHighScore, -52);
    EXPECT_EQ(p.ThreeCardsPlayCounts, 0);
    EXPECT_EQ(p.BestPop, 4);
    EXPECT_FALSE(CommonSetting::Instance().IsSound) << "settings untouched";
    EXPECT_EQ(GameData::Instance().score, 123) << "saved game untouched";

    // AddWinCount() takes its mode from the shared GameData record, so the mode has to be set
    // there before each call.
    GameData::Instance().cardMode = 3;
    p.AddWinCount();
    p.AddWinCount();
    EXPECT_EQ(p.ThreeCardsWonCounts, 2);
    EXPECT_EQ(p.OneCardWonCounts, 0);
    GameData::Instance().cardMode = 1;
    p.AddWinCount();
    EXPECT_EQ(p.OneCardWonCounts, 1);
    // Mode 2 has no counter, so the total stays at 2 + 1 = 3.
    GameData::Instance().cardMode = 2;
    p.AddWinCount();
    EXPECT_EQ(p.OneCardWonCounts + p.ThreeCardsWonCounts, 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerData")) << "AddWinCount does not store";

    p.OneCardPlayCounts = 1'000'000'000;
    // Mode 1 adds one to the large OneCard count, the two calls in mode 3 bring the other count
    // from 0 to 2, and mode 2 adds to neither.
    for (int mode : {1, 3, 3, 2}) {
        GameData::Instance().cardMode = mode;
        p.AddPlayCount();
    }
    EXPECT_EQ(p.OneCardPlayCounts, 1'000'000'001);
    EXPECT_EQ(p.ThreeCardsPlayCounts, 2) << "a mode the record cannot hold counts nowhere";
}

TEST_F(Records, SettingsWithoutVersion128AreMigrated) {
    // The text has no Version128 element, so that member loads as false and triggers the
    // migration. Its KingAlert of 1, WinDealVungleCount of 0 and UserGroup of 7 all differ from
    // what migration sets, so each replacement is visible.
    PlayerPrefs::SetString("CommonSetting", QuennUtilities::Security::Security::Encrypt(R"(<?xml version="1.0" encoding="utf-8"?>
<CommonSetting>
  <UserGroup>7</UserGroup>
  <IsSound>false</IsSound>
  <LaunchCount>30</LaunchCount>
  <WinCount>2</WinCount>
  <IsRated>true</IsRated>
  <Version127>true</Version127>
  <WinDealVungleCount>0</WinDealVungleCount>
  <KingAlert>1</KingAlert>
</CommonSetting>)"));
    const CommonSetting& c = CommonSetting::Instance();
    EXPECT_TRUE(c.Version128);
    EXPECT_EQ(c.KingAlert, 5);
    EXPECT_EQ(c.WinDealVungleCount, 10);
    EXPECT_TRUE(c.UserGroup == 0 || c.UserGroup == 1) << "drawn afresh";
    // From here on the stored values must come through the migration unchanged.
    EXPECT_FALSE(c.IsSound);
    EXPECT_TRUE(c.IsRated);
    EXPECT_EQ(c.WinCount, 2);
    EXPECT_EQ(c.LaunchCount, 30);
}

TEST_F(Records, UserGroupIsAFairCoin) {
    int ones = 0;
    // For a fair coin 2000 draws give about 1000 ones with a standard deviation near 22, so bounds
    // 150 away leave ample room.
    for (int i = 0; i < 2000; ++i) ones += CommonSetting::RandomUserGroup();
    EXPECT_GT(ones, 850);
    EXPECT_LT(ones, 1150);
}

// Whatever is stored, the record in use is either what was stored or the defaults,
// with one error line (there is no backup here); the damaged value is dropped (its file
// set aside) so that the next start does not meet it again.
TEST_F(Records, AnythingUnreadableFallsBackToDefaultsWithOneError) {
    GameData full;
    FillGame(full);
    const std::string xml = SerializerHelper::Serialize(full);
    const std::string good = QuennUtilities::Security::Security::Encrypt(xml);
    // The early cases damage the stored text itself; those wrapped in Encrypt decrypt well but
    // hold XML that does not fit the record. In the last two, Winning is not a state name and
    // 99999999999 exceeds a 32-bit integer.
    const std::string cases[] = {
        good.substr(0, good.size() / 2),                  // truncated
        good.substr(0, 100) + good.substr(101),           // one character removed
        good + "AAAA",                                     // wrong length for its key place
        std::string(good.size(), '*'),                     // not Base64
        good.substr(0, good.size() - 2) + "=A",            // padding out of place
        "just some text",
        QuennUtilities::Security::Security::Encrypt(xml.substr(0, xml.size() - 20)),            // XML cut short
        QuennUtilities::Security::Security::Encrypt("<PlayerData />"),                            // another record
        QuennUtilities::Security::Security::Encrypt(std::string(xml).replace(xml.find("Playing"), 7, "Winning")),
        QuennUtilities::Security::Security::Encrypt(std::string(xml).replace(xml.find("<steps>40"), 9, "<steps>99999999999")),
    };
    for (const std::string& value : cases) {
        // Drops the record loaded for the previous case; otherwise Instance() would return it
        // without reading the new value.
        ResetShared();
        PlayerPrefs::SetString("GameData", value);
        LogCapture log;
        const GameData& g = GameData::Instance();
        EXPECT_EQ(log.Count(LogType::Error), 1);
        for (const auto& line : log.Lines()) {
            if (line.type == LogType::Error) {
                // rfind with position 0 matches only at the start, so this tests for the prefix.
                EXPECT_EQ(line.text.rfind("#### ", 0), 0u);
            }
            // The declaration with its newline takes 39 characters and the root tag follows, so
            // offset 60 lies among the record's own elements.
            EXPECT_EQ(line.text.find(xml.substr(60, 40)), std::string::npos) << "never the record's text";
        }
        EXPECT_EQ(SerializerHelper::Serialize(g), SerializerHelper::Serialize(*GameData::MakeFresh()));
        EXPECT_FALSE(PlayerPrefs::HasKey("GameData"));
    }
}

TEST_F(Records, AnEmptyValueIsNothingStored) {
    // Decrypt() refuses an empty text, so loading has to treat this case as absent before
    // decrypting, or a first start would log an error.
    PlayerPrefs::SetString("PlayerData", "");
    PlayerPrefs::SetString("CommonSetting", "");
    LogCapture log;
    EXPECT_EQ(PlayerData::Instance().Name, "Player");
    EXPECT_EQ(CommonSetting::Instance().KingAlert, 5);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(Records, ARecordLackingElementsKeepsConstructorValues) {
    PlayerPrefs::SetString("PlayerData", QuennUtilities::Security::Security::Encrypt(
                                             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<PlayerData>\n  <OneCardWonCounts>3</OneCardWonCounts>\n</PlayerData>"));
    const PlayerData& p = PlayerData::Instance();
    EXPECT_EQ(p.OneCardWonCounts, 3);
    // A stored record is read over constructor values. The -52, the 200 coins and the name Player
    // belong to the first-start defaults, which are not applied once a value has been read.
    EXPECT_EQ(p.OneCardVegasHighScore, 0);
    EXPECT_EQ(p.Coins, 0);
    EXPECT_EQ(p.Name, "");
    EXPECT_FALSE(p.NotFirstGame);
}
