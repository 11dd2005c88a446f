// The quit panel from the home page's back key: the native ad or the promoted-game card,
// the slides, the banner, and its three indices (close, store page, quit).
#include "ViewsFixture.h"

#include "ads/AdmobNativeItem.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "promo/MoreGameLocalAdsList.h"
#include "promo/QuitPanel.h"

namespace viewstest {
namespace {

class QuitTest : public ViewsTest {
protected:
    // The home page's back key opens the panel; the slide is left running.
    QuitPanel& Open() {
        Back();
        EXPECT_NE(QuitPanel::Instance, nullptr);
        return *QuitPanel::Instance;
    }
    static float AreaY(const char* area) { return Find(std::string("QuitPanel/panel/top/") + area)->LocalPosition().y; }
    // The catalogue's choice for the card: the game at this index of the catalogue.
    static void ChooseGame(int index) {
        MoreGameManager::RandomRange = [index](int, int) { return index; };
    }
};

TEST_F(QuitTest, ALoadedNativeAdSlidesInOnRealTimeAndTheBannerGoes) {
    StartHome();
    ASSERT_TRUE(AdmobNativeAdManager::Instance->nativeAdLoaded);
    ASSERT_TRUE(BannerWanted());
    const auto ad = AdmobNativeAdManager::Instance->AdmobNativeAd;
    QuitPanel& panel = Open();
    EXPECT_TRUE(Active("QuitPanel/panel/top/ad"));
    EXPECT_FALSE(Active("QuitPanel/panel/top/prize"));
    EXPECT_EQ(TextAt("QuitPanel/panel/top/ad/title"), ad->GetHeadlineText());
    EXPECT_EQ(TextAt("QuitPanel/panel/top/ad/cta/text"), ad->GetCallToActionText());
    EXPECT_TRUE(ad->IsRegistered(engine::sdk::NativeAsset::Headline));
    EXPECT_EQ(StackKeys().back(), "QuitPanel");
    EXPECT_FALSE(BannerWanted());
    EXPECT_FALSE(ADController::Init->IsBannerVisible());

    // The slide ignores the game's time scale: 0.6 s of real time from -1000 to 0.
    EXPECT_LT(AreaY("ad"), -100);
    engine::Time::timeScale = 0;
    Seconds(0.3f);
    EXPECT_GT(AreaY("ad"), -1000);
    EXPECT_NE(AreaY("ad"), 0);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(AreaY("ad"), 0);
    engine::Time::timeScale = 1;

    // A tap outside the card is no ad click, though the picture's touch area reaches there.
    session->Backend().PointerDown({-370, 150});
    Step();
    session->Backend().PointerUp({-370, 150});
    Step();
    EXPECT_EQ(ad->Clicks(), 0);

    // The back key is index 0: the banner comes back at once, the ad slides out, then the
    // panel goes and the shown ad is used up (the next one is asked for).
    const int clicks = Clicks();
    Back();
    EXPECT_TRUE(panel.IsClosing());
    EXPECT_TRUE(BannerWanted());
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_NE(Find("QuitPanel"), nullptr);
    Seconds(0.3f);
    EXPECT_LT(AreaY("ad"), 0);
    Seconds(0.35f);
    EXPECT_EQ(Find("QuitPanel"), nullptr);
    EXPECT_EQ(QuitPanel::Instance, nullptr);
    EXPECT_EQ(StackKeys(), std::vector<std::string>{HomePage::BackKeyName});
    EXPECT_TRUE(ad->IsDestroyed());
    EXPECT_FALSE(AdmobNativeAdManager::Instance->nativeAdLoaded);
    Step(engine::sdk::StandInSettings::Current().loadDelayFrames + 2);
    EXPECT_TRUE(AdmobNativeAdManager::Instance->nativeAdLoaded);
}

TEST_F(QuitTest, WithoutAnAdTheCardShowsAPromotedGameAndOpensItsStorePage) {
    StartHome(engine::sdk::LoadOutcome::NoFill);
    ASSERT_FALSE(AdmobNativeAdManager::Instance->nativeAdLoaded);
    struct Case {
        int index;
        const char* name;
        const char* desc;
        const char* picture;
        const char* icon;
    };
    // The built-in server's catalogue: two games of its bundle, then the built-in entries.
    const Case cases[] = {
        {1, "Golf Orchard Solitaire", "Play one rank up or down", "/GolfOrchardPromo", "/GolfOrchard"},
        {2, "Spiderlane Solitaire", "Ten columns, one to four suits", "RecommendGame/SpiderlanePromo", "Moregame/Spiderlane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChooseGame(c.index);
        Open();
        EXPECT_TRUE(Active("QuitPanel/panel/top/prize"));
        EXPECT_FALSE(Active("QuitPanel/panel/top/ad"));
        EXPECT_FALSE(BannerWanted());
        EXPECT_EQ(TextAt("QuitPanel/panel/top/prize/name"), c.name);
        EXPECT_EQ(TextAt("QuitPanel/panel/top/prize/desc").rfind(c.desc, 0), 0u) << TextAt("QuitPanel/panel/top/prize/desc");
        EXPECT_EQ(SpriteAt("QuitPanel/panel/top/prize/picture"), c.picture);
        EXPECT_EQ(SpriteAt("QuitPanel/panel/top/prize/icon"), c.icon);
        Seconds(0.65f);
        EXPECT_FLOAT_EQ(AreaY("prize"), 0);

        // Index 1, from the button and from the picture: the store page; the panel stays.
        const MoreGameItem game = *QuitPanel::Instance->_moreGameItem;
        urls.clear();
        Tap("QuitPanel/panel/top/prize/btnGet");
        Tap("QuitPanel/panel/top/prize/picture");
        EXPECT_EQ(urls, std::vector<std::string>(2, MoreGameManager::StoreLink(game, "_QuitPanel")));
        EXPECT_NE(urls[0].find("Cardmere_QuitPanel"), std::string::npos);
        EXPECT_NE(Find("QuitPanel"), nullptr);
        EXPECT_FALSE(QuitPanel::Instance->IsClosing());
        // The back key still works while the native ad keeps failing in the background.
        Back();
        Seconds(0.65f);
        ASSERT_EQ(Find("QuitPanel"), nullptr);
        EXPECT_TRUE(BannerWanted());
    }
}

TEST_F(QuitTest, TheCardFallsBackAsDesignedOrToTheBuiltInEntries) {
    StartHome(engine::sdk::LoadOutcome::NoFill);
    // A catalogue game whose picture the bundle lacks: the card keeps its designed
    // content, and its button still leads to that game.
    MoreGameItem mystery;
    mystery.Id = 10050;
    mystery.Name = "Mystery";
    mystery.LinkAndroid = "com.example.mystery";
    *MoreGameManager::Instance->MoreGameItemList = {mystery};
    ChooseGame(0);
    Open();
    EXPECT_EQ(TextAt("QuitPanel/panel/top/prize/name"), "More card games");
    EXPECT_EQ(SpriteAt("QuitPanel/panel/top/prize/picture"), "MenuScreen/home_bg");
    EXPECT_TRUE(Active("QuitPanel/panel/top/prize"));
    Seconds(0.65f);
    Tap("QuitPanel/panel/top/prize/btnGet");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_NE(urls[0].find("com.example.mystery"), std::string::npos);
    Tap("QuitPanel/panel/btnClose");
    Seconds(0.65f);
    ASSERT_EQ(Find("QuitPanel"), nullptr);

    // No catalogue: a built-in entry.
    MoreGameManager::Instance->MoreGameItemList.reset();
    Open();
    const std::string name = TextAt("QuitPanel/panel/top/prize/name");
    EXPECT_TRUE(name == "Spiderlane Solitaire" || name == "Freecell Cove Solitaire") << name;
    ASSERT_TRUE(QuitPanel::Instance->_moreGameItem.has_value());
    EXPECT_TRUE(QuitPanel::Instance->_moreGameItem->IsBuiltIn());
}

TEST_F(QuitTest, StayAndCloseAreIndexZero) {
    StartHome(engine::sdk::LoadOutcome::NoFill);
    for (const char* control : {"QuitPanel/panel/btnStay", "QuitPanel/panel/btnClose"}) {
        SCOPED_TRACE(control);
        Open();
        Seconds(0.65f);
        const int clicks = Clicks();
        Tap(control);
        EXPECT_EQ(Clicks(), clicks + 1);
        EXPECT_TRUE(BannerWanted());
        // Further taps while it slides away do nothing.
        Tap("QuitPanel/panel/btnQuit");
        EXPECT_EQ(Clicks(), clicks + 1);
        EXPECT_TRUE(engine::Application::isPlaying());
        Seconds(0.65f);
        EXPECT_EQ(Find("QuitPanel"), nullptr);
        EXPECT_EQ(StackKeys(), std::vector<std::string>{HomePage::BackKeyName});
    }
}

TEST_F(QuitTest, QuitSavesAtOnceReleasesTheCatalogueAndEndsTheApplication) {
    StartHome(engine::sdk::LoadOutcome::NoFill);
    Open();
    Seconds(0.65f);
    CommonSetting::Instance().LaunchCount = 77;
    PlayerData::Instance().OneCardPlayCounts = 12;
    const std::string before = TempFolder::Read(data_.Prefs());

    Tap("QuitPanel/panel/btnQuit");
    // Saved and released within the tap's two frames, well before the 0.2 s wait ends.
    EXPECT_NE(TempFolder::Read(data_.Prefs()), before);
    EXPECT_TRUE(MoreGameManager::Instance->MoreGameItemList->empty());
    EXPECT_EQ(MoreGameManager::Instance->moreGameBundle, nullptr);
    EXPECT_TRUE(engine::Application::isPlaying());
    EXPECT_TRUE(QuitPanel::Instance->IsQuitting());
    Back();  // nothing more while quitting
    EXPECT_FALSE(QuitPanel::Instance->IsClosing());

    Seconds(0.2f);
    EXPECT_FALSE(engine::Application::isPlaying());
    EXPECT_TRUE(session->QuitRequested());

    // What was written is what a fresh start reads.
    engine::PlayerPrefs::Reload();
    CommonSetting::ResetInstance();
    PlayerData::ResetInstance();
    EXPECT_EQ(CommonSetting::Instance().LaunchCount, 77);
    EXPECT_EQ(PlayerData::Instance().OneCardPlayCounts, 12);
}

} // namespace
} // namespace viewstest
