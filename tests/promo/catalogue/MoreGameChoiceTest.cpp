// The weighted choice, the text getters, the store link and closing, on a manager whose
// catalogue state is set by hand.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "promo/MoreGameLocalAdsList.h"
#include "promo/MoreGameManager.h"
#include "resources/Config.h"

namespace {

// The two store ids differ ("com.example.Alpha" and "com.example.amazon.Alpha"), so a link built
// for the wrong store shows up in the result. Icon and DescIcon keep their defaults.
MoreGameItem Game(int id, const std::string& name, int weight) {
    MoreGameItem g;
    g.Id = id;
    g.Name = name;
    g.LinkAndroid = "com.example." + name;
    g.LinkAmazon = "com.example.amazon." + name;
    g.Probability = weight;
    return g;
}

// The hooks RandomRange, isInstalled and AmazonPlatform are static members of MoreGameManager and
// outlive a single test, so TearDown has to put them back.
class ChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Records the bounds of each draw and answers with the number the test chose, or with the
        // lower bound when none is set. Checking the bounds tells which kind of choice was made,
        // even where two kinds would give the same game.
        MoreGameManager::RandomRange = [this](int min, int max) {
            ranges.emplace_back(min, max);
            return next ? *next : min;
        };
    }
    void TearDown() override {
        // The lambda captured this fixture, so it must not stay installed once the fixture is
        // destroyed.
        MoreGameManager::RandomRange = nullptr;
        MoreGameManager::isInstalled = nullptr;
        MoreGameManager::AmazonPlatform = false;
        engine::Engine::Reset();
    }
    // The catalogue as assembly leaves it, with every game not installed.
    void SetCatalogue(std::vector<MoreGameItem> games, std::vector<int> notInstalled) {
        // Held through a shared pointer, so a test can keep its own reference and watch what the
        // manager does to the same vector.
        m.MoreGameItemList = std::make_shared<std::vector<MoreGameItem>>(std::move(games));
        m.AppNotInstalledIndex = std::move(notInstalled);
        m.totalProbability = 0;
        // The sum covers the games not installed and nothing else, so it must be taken after both
        // the list and the indexes are in place. An index outside the catalogue makes at() throw.
        for (int i : m.AppNotInstalledIndex) m.totalProbability += m.MoreGameItemList->at(i).Probability;
    }
    // r becomes the answer of the draws that follow, and it stays in force for later direct calls
    // to GetRandomMoreGameItem until another Pick replaces it.
    std::string Pick(int kind, bool mustOne, std::optional<int> r = std::nullopt) {
        next = r;
        return m.GetRandomMoreGameItem(kind, mustOne).Name;
    }

    MoreGameManager m;
    std::vector<std::pair<int, int>> ranges;
    std::optional<int> next;
};

// The choice compares the draw with a running sum, and the boundary belongs to the earlier game:
// 50 still gives Alpha, 51 gives Beta. Alpha therefore has 51 of the values 0 to 99 and Beta 49,
// although their weights are equal.
TEST_F(ChoiceTest, WeightsFiftyAndFiftyGiveTheFirstGameFromZeroToFifty) {
    SetCatalogue({Game(1, "Alpha", 50), Game(2, "Beta", 50)}, {0, 1});
    struct Case { int r; const char* game; };
    for (const Case c : {Case{0, "Alpha"}, Case{1, "Alpha"}, Case{49, "Alpha"}, Case{50, "Alpha"},
                         Case{51, "Beta"}, Case{75, "Beta"}, Case{99, "Beta"}}) {
        ranges.clear();
        EXPECT_EQ(Pick(1, false, c.r), c.game) << c.r;
        EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{0, 100}})) << c.r;
    }
}

TEST_F(ChoiceTest, OnlyGamesNotInstalledTakePartInTheWeightedChoice) {
    // Index 1 is installed; weights 10 and 30 of games 0 and 2: r 0..10 -> Alpha, 11..39 -> Gamma.
    SetCatalogue({Game(1, "Alpha", 10), Game(2, "Beta", 1000), Game(3, "Gamma", 30)}, {0, 2});
    // 10 + 30 = 40. Beta's weight of 1000 must stay out, as it would otherwise take nearly the
    // whole range.
    EXPECT_EQ(m.totalProbability, 40);
    EXPECT_EQ(Pick(1, false, 10), "Alpha");
    EXPECT_EQ(Pick(1, false, 11), "Gamma");
    EXPECT_EQ(Pick(1, false, 39), "Gamma");
}

// Gamma is installed and has weight 0, so a weighted choice could not return it; a draw of 2 there
// would give Alpha. Getting Gamma shows that the draw was used directly as a catalogue index.
TEST_F(ChoiceTest, UniformChoicesDrawOverTheWholeCatalogue) {
    SetCatalogue({Game(1, "Alpha", 50), Game(2, "Beta", 50), Game(3, "Gamma", 0)}, {0, 1});
    // kind 0, mustOne (the quit panel), and kind 1 with everything installed.
    EXPECT_EQ(Pick(0, false, 2), "Gamma");
    EXPECT_EQ(Pick(1, true, 2), "Gamma");
    // totalProbability is still 100 after this. The bounds {0, 3} instead of {0, 100} show that
    // the empty index list decides here, not the sum of weights.
    m.AppNotInstalledIndex.clear();
    ranges.clear();
    EXPECT_EQ(Pick(1, false, 2), "Gamma");
    EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{0, 3}}));
}

// The draw picks a position in the list of games not installed, not in the catalogue: position 1
// of {1, 2} is catalogue index 2, Gamma. Used as a catalogue index it would have given Beta.
TEST_F(ChoiceTest, WeightsOfZeroGiveARandomGameNotInstalled) {
    SetCatalogue({Game(1, "Alpha", 0), Game(2, "Beta", 0), Game(3, "Gamma", 0)}, {1, 2});
    ranges.clear();
    EXPECT_EQ(Pick(1, false, 1), "Gamma");
    EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{0, 2}}));
    // Negative weights from a server cannot make a choice fail either.
    SetCatalogue({Game(1, "Alpha", -5), Game(2, "Beta", 3)}, {0, 1});
    // The weights add up to -2. Running sums of -5 and -2 never reach a draw of 0, so Alpha has to
    // come from the choice by position, where 0 means the first game not installed.
    EXPECT_EQ(Pick(1, false, 0), "Alpha");
}

TEST_F(ChoiceTest, WithoutACatalogueTheBuiltInEntriesStand) {
    const auto& ads = MoreGameLocalAdsList::MoreGameAds;
    ranges.clear();
    EXPECT_EQ(Pick(1, false, 1), ads[1].Name);
    // Neither built-in entry counts as installed while the hook is null, so both are candidates
    // and the bounds are {0, 2}.
    EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{0, 2}}));
    // Installed built-in entries are preferred when there are any.
    MoreGameManager::isInstalled = [&](const std::string& p) { return p == ads[0].LinkAndroid; };
    ranges.clear();
    EXPECT_EQ(Pick(1, true, 0), ads[0].Name);
    // One installed entry leaves one candidate, hence {0, 1}.
    EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{0, 1}}));
    // An emptied catalogue is no catalogue.
    m.MoreGameItemList = std::make_shared<std::vector<MoreGameItem>>();
    // Built-in ids start above 20000 while the catalogue games in these tests have small ids, so
    // the id alone tells where an item came from.
    EXPECT_GE(m.GetRandomMoreGameItem(0, false).Id, 20000);
}

TEST_F(ChoiceTest, TheBuiltInEntriesAreTheMakersTwoCardGames) {
    const auto& ads = MoreGameLocalAdsList::MoreGameAds;
    EXPECT_EQ(ads[0].Id, 20001);
    EXPECT_EQ(ads[1].Id, 20002);
    for (const auto& g : ads) {
        EXPECT_TRUE(g.IsBuiltIn());
        EXPECT_EQ(g.Probability, 50);
        EXPECT_FALSE(g.IsHot);
        EXPECT_EQ(g.Icon, g.Name);
        EXPECT_EQ(g.DescIcon, g.Name + "Promo");
        // Each entry needs all four text keys: name, short name, description and short
        // description.
        for (const char* suffix : {"", "Short", "Desc", "ShortDesc"})
            EXPECT_TRUE(MoreGameLocalAdsList::MoreGameLocalName.contains(g.Name + suffix)) << g.Name << suffix;
    }
    EXPECT_EQ(MoreGameLocalAdsList::LocalText(Config::AppSymbol), "Cardmere Classic");
    // A key without a text comes back unchanged.
    EXPECT_EQ(MoreGameLocalAdsList::LocalText("Unknown"), "Unknown");
}

TEST_F(ChoiceTest, TextGettersFallBackToTheName) {
    const MoreGameItem alpha = Game(1, "Alpha", 1), beta = Game(2, "Beta", 1);
    EXPECT_EQ(m.GetMoreGameItemNameText(alpha), "Alpha");  // no table
    // An engaged but empty table is a different state from no table at all, and both must give the
    // name.
    m.textDictionary.emplace();
    EXPECT_EQ(m.GetMoreGameItemShortNameText(alpha), "Alpha");  // empty table
    *m.textDictionary = {{"Alpha", "Alpha Solitaire"}, {"AlphaShort", "Alpha S"}, {"AlphaDesc", "Long"},
                         {"AlphaShortDesc", "Brief"}, {"Beta", "Beta Solitaire"}};
    EXPECT_EQ(m.GetMoreGameItemNameText(alpha), "Alpha Solitaire");
    EXPECT_EQ(m.GetMoreGameItemShortNameText(alpha), "Alpha S");
    EXPECT_EQ(m.GetMoreGameItemDescText(alpha), "Long");
    EXPECT_EQ(m.GetMoreGameItemShortDescText(alpha), "Brief");
    EXPECT_EQ(m.GetMoreGameItemNameText(beta), "Beta Solitaire");
    // The fallback is the item's name, not the key "BetaDesc" that was looked up.
    EXPECT_EQ(m.GetMoreGameItemDescText(beta), "Beta");  // the table lacks the key
    EXPECT_EQ(m.GetMoreGameItemNameText(Game(3, "Gamma", 1)), "Gamma");
    // No bundle, no pictures.
    EXPECT_FALSE(m.GetMoreGameItemIconSprite(alpha));
    EXPECT_FALSE(m.GetMoreGameItemAdSprite(alpha));
}

TEST_F(ChoiceTest, OnClickOpensTheStorePageWithTheCampaignTag) {
    std::vector<std::string> opened;
    engine::Application::openURLRecorder = [&](const std::string& url) { opened.push_back(url); };
    // The referrer value is itself a query string, so its "=" and "&" are written as %3D and %26.
    // That keeps all six tags inside the single referrer parameter of the store link.
    const std::string referrer = "&referrer=utm_source%3DCardmere_QuitPanel%26utm_medium%3DCardmere_QuitPanel"
                                 "%26utm_term%3DCardmere_QuitPanel%26utm_content%3DCardmere_QuitPanel"
                                 "%26utm_campaign%3DCardmere_QuitPanel%26anid%3DCardmere_QuitPanel";
    const MoreGameItem alpha = Game(1, "Alpha", 1);

    m.OnClick(nullptr, "_QuitPanel");  // no item: the first built-in entry
    m.OnClick(&alpha, "_QuitPanel");
    // A package id from the server cannot change the shape of the link.
    MoreGameItem hostile = alpha;
    // Left as they are, "&" would start a second id parameter and "#" would cut off the referrer.
    // The expected link holds them as %26 and %23, with the space as %20 and the quotes as %22.
    hostile.LinkAndroid = "x&id=evil#frag \"q\"";
    m.OnClick(&hostile, "_QuitPanel");
    MoreGameManager::AmazonPlatform = true;
    m.OnClick(&alpha, "_QuitPanel");

    ASSERT_EQ(opened.size(), 4u);
    const std::string store = "https://play.google.com/store/apps/details?id=";
    EXPECT_EQ(opened[0], store + "com.quenn.spiderlane" + referrer);
    EXPECT_EQ(opened[1], store + "com.example.Alpha" + referrer);
    EXPECT_EQ(opened[2], store + "x%26id%3Devil%23frag%20%22q%22" + referrer);
    EXPECT_EQ(opened[3], "https://www.amazon.com/gp/mas/dl/android?p=com.example.amazon.Alpha" + referrer);
    // The position found must equal the length of everything up to "referrer=", so the tag starts
    // directly after it. AmazonPlatform is still true from above.
    EXPECT_EQ(MoreGameManager::StoreLink(alpha, "_MoreGameItem").find("utm_source%3DCardmere_MoreGameItem%26"),
              std::string("https://www.amazon.com/gp/mas/dl/android?p=com.example.amazon.Alpha&referrer=").size());
}

TEST_F(ChoiceTest, OnCloseEmptiesTheCatalogue) {
    SetCatalogue({Game(1, "Alpha", 50)}, {0});
    // This second reference shows that OnClose empties the vector itself and does not merely drop
    // the manager's pointer to it.
    auto list = m.MoreGameItemList;
    m.OnClose();
    EXPECT_TRUE(list->empty());
    EXPECT_FALSE(m.moreGameBundle);
    // After closing, the choice still returns an item, now from the built-in entries.
    EXPECT_GE(m.GetRandomMoreGameItem(1, false).Id, 20000);
}

TEST(MoreGameText, ReversingIsByCharacter) {
    EXPECT_EQ(MoreGameManager::ReverseText(""), "");
    EXPECT_EQ(MoreGameManager::ReverseText("<a>b</a>"), ">a/<b>a<");
    // The two bytes of the accented letter and the three of the spade keep their own order while
    // the characters change places. The expected literal is split before "faC" because f and a are
    // hex digits and would otherwise be read as part of the \xA9 escape.
    EXPECT_EQ(MoreGameManager::ReverseText("Caf\xC3\xA9 \xE2\x99\xA0"), "\xE2\x99\xA0 \xC3\xA9" "faC");
    // Stray bytes go one by one, and a round trip gives the text back.
    const std::string odd = "a\xC3\xE2\x99z\xFF";
    // C3 and E2 99 are sequences that lack their last byte, and FF can never start one. Each byte
    // is moved alone, so a second reversal restores the order.
    EXPECT_EQ(MoreGameManager::ReverseText(MoreGameManager::ReverseText(odd)), odd);
}

TEST(MoreGameText, TheConfigurationReadsFromItsReversedXml) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MoreGameConfig>\n  <Version>7</Version>\n"
        "  <Kind1LunchCount>2</Kind1LunchCount>\n  <Kind0DayCount>1</Kind0DayCount>\n"
        "  <MoreGameList>\n    <Id>10</Id>\n    <Name>Alpha</Name>\n    <Icon>a</Icon>\n    <DescIcon>b</DescIcon>\n"
        "    <LinkAndroid>com.a</LinkAndroid>\n    <LinkAmazon>com.b</LinkAmazon>\n    <LinkiOS />\n"
        "    <LinkWP>W</LinkWP>\n    <WSAPFN>F</WSAPFN>\n    <Probability>40</Probability>\n"
        "    <IsHot>true</IsHot>\n  </MoreGameList>\n  <MoreGameList>\n    <Name>Beta</Name>\n  </MoreGameList>\n"
        "</MoreGameConfig>";
    // Reversing is its own inverse, so ReverseText also produces the form that the parser expects.
    const auto c = MoreGameManager::ParseReversedConfig(MoreGameManager::ReverseText(xml));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Version, 7);
    EXPECT_EQ(c->Kind1LunchCount, 2);
    // The games are repeated MoreGameList elements directly under the root, without an enclosing
    // element. The second has nothing but a Name and is still accepted.
    ASSERT_EQ(c->MoreGameList->size(), 2u);
    const MoreGameItem& a = c->MoreGameList->at(0);
    EXPECT_EQ(a.Id, 10);
    EXPECT_EQ(a.DescIcon, "b");
    EXPECT_EQ(a.LinkAmazon, "com.b");
    EXPECT_EQ(a.WSAPFN, "F");
    EXPECT_EQ(a.Probability, 40);
    EXPECT_TRUE(a.IsHot);
    EXPECT_EQ(c->MoreGameList->at(1).Name, "Beta");

    EXPECT_FALSE(MoreGameManager::ParseReversedConfig(""));
    EXPECT_FALSE(MoreGameManager::ParseReversedConfig(xml));  // not reversed
    // One byte over the limit is refused.
    EXPECT_FALSE(MoreGameManager::ParseReversedConfig(std::string(MoreGameManager::MaxConfigBytes + 1, ' ')));
}

} // namespace
