// The page switch and the node and button helpers.
#include "ShellFixture.h"

#include "engine/ui/Button.h"
#include "screens/Extension.h"

namespace shelltest {
namespace {

using PageTest = ShellTest;

// Checks how pages replace one another and how the Extension helpers create nodes and attach
// button handlers. The page class here records each Show argument before passing it to the base,
// which reveals whether an outgoing page was hidden through Show(false) or left alone. The pages
// share PageBase::CurPage, which follows the latest page shown and becomes null once that page's
// node is destroyed.
class CountingPage : public PageBase {
public:
    std::vector<bool> shows;
    void Show(bool isShow) override {
        shows.push_back(isShow);
        PageBase::Show(isShow);
    }
};

TEST_F(PageTest, ShowingAPageHidesTheOneBeforeAndStopsItsTweens) {
    engine::Node* homeNode = engine::Engine::Get().CreateNode("home");
    engine::Node* gameNode = engine::Engine::Get().CreateNode("game");
    auto& home = homeNode->AddComponent<CountingPage>();
    auto& game = gameNode->AddComponent<CountingPage>();
    gameNode->SetActive(false);
    // An offset start, so the zeros checked below prove that Show moves the page to the origin.
    homeNode->SetLocalPosition({30, 40, 0});

    home.Show(true);
    EXPECT_EQ(PageBase::CurPage, &home);
    EXPECT_EQ(homeNode->LocalPosition().x, 0);
    EXPECT_EQ(homeNode->LocalPosition().y, 0);
    home.Show(true);  // itself: not hidden on the way
    EXPECT_EQ(home.shows, (std::vector<bool>{true, true}));

    engine::Node* flying = engine::Engine::Get().CreateNode("flying");
    // The move takes one second and gets only one frame before the switch, so x is still short of
    // 100 when the tween is stopped.
    engine::Tweens::MoveLocal(flying, {100, 0, 0}, 1);
    Step();
    game.Show(true);
    EXPECT_EQ(home.shows, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(homeNode->ActiveSelf());
    EXPECT_FALSE(home.IsActive());
    EXPECT_TRUE(game.IsActive());
    EXPECT_EQ(PageBase::CurPage, &game);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
    EXPECT_LT(flying->LocalPosition().x, 100);  // stopped where it was, not completed

    // An inactive or destroyed previous page is not hidden again.
    ASSERT_EQ(PageBase::CurPage, &game);
    // Switching the node off directly bypasses Show, so CurPage still names the game page. The
    // next Show must notice that it is inactive and skip the hide call.
    gameNode->SetActive(false);
    const size_t gameCalls = game.shows.size();
    home.Show(true);
    EXPECT_EQ(game.shows.size(), gameCalls);
    engine::Node::Destroy(homeNode);
    Step();
    EXPECT_EQ(PageBase::CurPage, nullptr);
}

TEST_F(PageTest, AddGoMakesAPlainTaggedChild) {
    engine::Node* parent = engine::Engine::Get().CreateNode("parent");
    parent->layer = 8;
    struct Case { const char* layerName; int layer; };
    // The parent's layer 8 differs from UI and Default, so inheritance is visible: an empty or
    // unknown name gives 8, a known name its own layer.
    for (const Case c : {Case{"", 8}, Case{"UI", 5}, Case{"Default", 0}, Case{"NoSuchLayer", 8}}) {
        SCOPED_TRACE(c.layerName);
        engine::Node* go = Extension::AddGo(parent, "child", c.layerName);
        EXPECT_EQ(go->Parent(), parent);
        EXPECT_EQ(go->name, "child");
        EXPECT_EQ(go->tag, "Game");
        EXPECT_EQ(go->layer, c.layer);
        EXPECT_EQ(go->LocalScale().x, 1);
        EXPECT_EQ(go->LocalEulerAngles().z, 0);
    }
    EXPECT_EQ(Extension::AddGo(nullptr, "top")->Parent(), nullptr);
}

TEST_F(PageTest, AddListenerReplacesOrAddsHandlers) {
    engine::Node* n = engine::Engine::Get().CreateNode("btn");
    auto& button = n->AddComponent<engine::Button>();
    std::vector<int> calls;
    Extension::AddListener(&button, [&] { calls.push_back(1); });
    Extension::AddListener(&button, [&] { calls.push_back(2); });
    // By default a new handler replaces the earlier ones, so 2 removes 1. Passing false appends
    // instead, and the click runs 2 then 3.
    Extension::AddListener(&button, [&] { calls.push_back(3); }, false);
    button.onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{2, 3}));
    Extension::AddListener(nullptr, [] {});  // logged, nothing else
}

} // namespace
} // namespace shelltest
