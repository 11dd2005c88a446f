// The more-games list: its rows from the catalogue or the built-in entries, their looks,
// their store links, scrolling and closing.
#include "ViewsFixture.h"

#include "promo/MoreGameElement.h"
#include "promo/MoreGameLocalAdsList.h"
#include "promo/MoreGamePanel.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace viewstest {
namespace {

using MoreGamePanelTest = ViewsTest;

MoreGameItem Game(int id, const std::string& name, bool hot) {
    MoreGameItem g;
    g.Id = id;
    g.Name = name;
    g.Icon = name;
    g.DescIcon = name + "Promo";
    g.LinkAndroid = "com.example." + name;
    g.Probability = 10;
    g.IsHot = hot;
    return g;
}

class ListTest : public ViewsTest {
protected:
    MoreGamePanel& Open() {
        Tap("HomePage/btnMoreGame");
        Seconds(0.6f);  // the open effect
        EXPECT_NE(MoreGamePanel::Instance, nullptr);
        return *MoreGamePanel::Instance;
    }
    static std::vector<MoreGameElement*> Rows() { return MoreGamePanel::Instance->Rows(); }
    static std::string Sprite(const engine::Image* img) {
        return img && img->sprite() ? img->sprite()->Folder() + "/" + img->sprite()->Name() : "<none>";
    }
    // A drag inside the list window, in design units, then frames until it has settled.
    void Drag(float dy, engine::Vec2 from = {0, 0}) {
        auto& b = session->Backend();
        b.PointerDown(from);
        Step();
        for (int i = 1; i <= 10; ++i) {
            b.PointerMove({from.x, from.y + dy * static_cast<float>(i) / 10});
            Step();
        }
        Step(6);  // held still before letting go: no throw
        b.PointerUp({from.x, from.y + dy});
        Seconds(1);
    }
};

TEST_F(ListTest, ThreeGamesAreThreeRows120ApartWithOnlyTheSecondRecoloured) {
    StartHome();
    *MoreGameManager::Instance->MoreGameItemList = {Game(10002, "PyramidDawn", true), Game(10040, "Mystery", false),
                                                    MoreGameLocalAdsList::MoreGameAds[0]};
    engine::Log::SetMinimum(engine::LogType::Info);
    engine::LogCapture log;
    MoreGamePanel& panel = Open();
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_FLOAT_EQ(panel.content->SizeDelta().y, 360);
    EXPECT_FALSE(panel.item->ActiveSelf());
    const float y0 = panel.item->AnchoredPosition().y;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const MoreGameElement& row = *Rows()[static_cast<size_t>(i)];
        EXPECT_EQ(row.node()->Parent(), panel.content);
        EXPECT_EQ(row.node()->AnchoredPosition(), engine::Vec2(0, y0 - 120.0f * static_cast<float>(i)));
        EXPECT_EQ(row.node()->LocalScale(), engine::Vec3(1, 1, 1));
        EXPECT_EQ(row.index, i);
        const engine::Color bg = row.BgImage->color;
        if (i == 1) {
            EXPECT_EQ(engine::Color(bg.r, bg.g, bg.b, 1), MoreGameElement::OddRowColor);
            EXPECT_EQ(Sprite(row.BtnDownLoad), "MenuScreen/btnbg2");
        } else {
            EXPECT_EQ(engine::Color(bg.r, bg.g, bg.b, 1), engine::Color::White());
            EXPECT_EQ(Sprite(row.BtnDownLoad), "Moregame/btn_download");
        }
    }
    // A catalogue game: the bundle's icon and the catalogue's name; the badge when hot.
    EXPECT_EQ(Rows()[0]->NameText->text, "Pyramid Dawn Solitaire");
    ASSERT_NE(Rows()[0]->IconImage->sprite(), nullptr);
    EXPECT_EQ(Rows()[0]->IconImage->sprite()->Name(), "PyramidDawn");
    EXPECT_TRUE(Rows()[0]->NewImage->node()->ActiveSelf());
    // A game the bundle and the text table do not know: its Name, and no icon.
    EXPECT_EQ(Rows()[1]->NameText->text, "Mystery");
    EXPECT_FALSE(Rows()[1]->IconImage->node()->ActiveSelf());
    EXPECT_FALSE(Rows()[1]->NewImage->node()->ActiveSelf());
    // A built-in entry: the game's own sprite and the built-in table's name, logged.
    EXPECT_EQ(Rows()[2]->NameText->text, "Spiderlane Solitaire");
    EXPECT_EQ(Sprite(Rows()[2]->IconImage), "Moregame/Spiderlane");
    EXPECT_FALSE(Rows()[2]->NewImage->node()->ActiveSelf());
    EXPECT_TRUE(log.Contains("Spiderlane"));
}

TEST_F(ListTest, WithoutACatalogueTheBuiltInEntriesAreListed) {
    StartHome();
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty catalogue" : "no catalogue");
        if (empty) MoreGameManager::Instance->MoreGameItemList = std::make_shared<std::vector<MoreGameItem>>();
        else MoreGameManager::Instance->MoreGameItemList.reset();
        Open();
        ASSERT_EQ(Rows().size(), 2u);
        EXPECT_EQ(Rows()[0]->NameText->text, "Spiderlane Solitaire");
        EXPECT_EQ(Sprite(Rows()[0]->IconImage), "Moregame/Spiderlane");
        EXPECT_EQ(Rows()[1]->NameText->text, "Freecell Cove Solitaire");
        EXPECT_EQ(Sprite(Rows()[1]->IconImage), "Moregame/FreecellCove");
        EXPECT_FLOAT_EQ(MoreGamePanel::Instance->content->SizeDelta().y, 240);
        EXPECT_FLOAT_EQ(MoreGamePanel::Instance->MaxScroll(), 0);
        Back();
        Step();
        ASSERT_EQ(Find("MoreGamePanel"), nullptr);
    }
}

TEST_F(ListTest, ARowOpensItsStorePageAndCloseOrBackTakesTheListAway) {
    StartHome();
    Open();
    // The built-in server's catalogue: its two games, then the two built-in entries.
    ASSERT_EQ(Rows().size(), 4u);
    EXPECT_EQ(StackKeys().back(), MoreGamePanel::BackKeyName);
    const MoreGameItem golf = *Rows()[1]->_moreGameItem;
    EXPECT_EQ(golf.Name, "GolfOrchard");
    const int clicks = Clicks();
    Tap(Rows()[1]->BtnDownLoad->node()->Path());
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0], MoreGameManager::StoreLink(golf, "_MoreGameItem"));
    EXPECT_NE(urls[0].find("com.quenn.golforchard"), std::string::npos);
    EXPECT_EQ(Clicks(), clicks + 1);
    // A tap anywhere on the row does the same.
    Tap(Rows()[0]->NameText->node()->Path());
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_NE(urls[1].find("com.quenn.pyramiddawn"), std::string::npos);
    EXPECT_NE(MoreGamePanel::Instance, nullptr);

    for (const char* how : {"back key", "close button"}) {
        SCOPED_TRACE(how);
        if (!MoreGamePanel::Instance) Open();
        const int before = Clicks();
        if (std::string(how) == "back key") Back();
        else Tap("MoreGamePanel/panel/btnClose");
        Step();
        EXPECT_EQ(Find("MoreGamePanel"), nullptr);
        EXPECT_EQ(MoreGamePanel::Instance, nullptr);
        EXPECT_EQ(Clicks(), before + 1);
        EXPECT_EQ(StackKeys(), std::vector<std::string>{HomePage::BackKeyName});
    }
    // The home page has the back key again: it opens the quit panel.
    Back();
    EXPECT_NE(Find("QuitPanel"), nullptr);
}

TEST_F(ListTest, ADragScrollsToAWholeRowAndRowsPastTheEdgesAreHidden) {
    StartHome();
    MoreGamePanel& panel = Open();
    ASSERT_EQ(Rows().size(), 4u);
    // Four rows in a window of two: the end of the list is 480 - 245 below the top.
    EXPECT_FLOAT_EQ(panel.MaxScroll(), 480 - panel.content->Parent()->RectSize().y);
    auto shown = [] {
        std::vector<bool> v;
        for (auto* r : Rows()) v.push_back(r->node()->ActiveSelf() && r->Fade() == 1);
        return v;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false}));

    Drag(100);  // up, most of a row: comes to rest one row on
    EXPECT_FLOAT_EQ(panel.Scroll(), 120);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true, false}));

    Drag(200, {0, -80});  // past the end: stops there
    EXPECT_FLOAT_EQ(panel.Scroll(), panel.MaxScroll());
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, true}));

    Drag(-80);  // back, more than half a row: the row before
    EXPECT_FLOAT_EQ(panel.Scroll(), 120);

    // Halfway, a row sliding under an edge is faded; hidden before it could show past it.
    panel.SetScroll(140);
    Step();
    EXPECT_GT(Rows()[1]->Fade(), 0);
    EXPECT_LT(Rows()[1]->Fade(), 1);
    panel.SetScroll(185);
    Step();
    EXPECT_FALSE(Rows()[1]->node()->ActiveSelf());

    // A drag that starts outside the list (on the title) does not scroll it.
    panel.SetScroll(120);
    Drag(-150, {0, 206});
    EXPECT_FLOAT_EQ(panel.Scroll(), 120);
    EXPECT_TRUE(urls.empty());  // a drag is no tap
}

TEST_F(ListTest, TheMouseWheelScrollsARowALineAndStopsAtTheEnds) {
    StartHome();
    MoreGamePanel& panel = Open();
    ASSERT_EQ(Rows().size(), 4u);
    auto wheel = [&](float lines) {
        engine::Input::PushScroll(engine::Screen::DesignToPixels({0, 0}), lines);
        Seconds(1);
    };
    wheel(-1);  // towards the player: further down the list
    EXPECT_FLOAT_EQ(panel.Scroll(), 120);
    wheel(-5);
    EXPECT_FLOAT_EQ(panel.Scroll(), panel.MaxScroll());
    wheel(1);
    EXPECT_FLOAT_EQ(panel.Scroll(), 120);
    wheel(3);
    EXPECT_FLOAT_EQ(panel.Scroll(), 0);
    EXPECT_TRUE(urls.empty());
}

} // namespace
} // namespace viewstest
