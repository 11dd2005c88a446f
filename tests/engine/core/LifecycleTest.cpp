/*
 * Tests the engine's frame cycle with small hand-built scenes: when components wake, start, update
 * and go, how nodes are found and placed, and how coroutines wait. Probe writes each callback to
 * the shared g_events list, and the tests compare that list after stepping the engine by hand.
 * Engine, clock and list are global, so the fixture resets the engine around each test and clears
 * the list before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Template.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

std::vector<std::string> g_events;

struct Probe : Component {
    std::string id = "p";
    void Awake() override { g_events.push_back(id + ":Awake"); }
    void Start() override { g_events.push_back(id + ":Start"); }
    void Update() override { g_events.push_back(id + ":Update"); }
    void OnDestroy() override { g_events.push_back(id + ":OnDestroy"); }
    // A template sets the id through here before Awake runs, so its events carry the new name from
    // the start. Without an id in the JSON the old one stays.
    void Configure(const nlohmann::json& j) override { id = j.value("id", id); }
};

struct CoreTest : ::testing::Test {
    void SetUp() override { Engine::Reset(); g_events.clear(); }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(CoreTest, StartRunsBeforeFirstUpdateAndDestroyAtEndOfFrame) {
    Node* n = Engine::Get().CreateNode("a");
    auto& p = n->AddComponent<Probe>();
    p.id = "a";
    // AddComponent runs Awake at once, before the id is assigned, hence the default p here and a
    // in the later events.
    EXPECT_EQ(g_events, (std::vector<std::string>{"p:Awake"}));
    g_events.clear();
    Engine::Get().Step(1.0f / 60);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:Start", "a:Update"}));
    g_events.clear();
    // Destroy only marks the node. The next Step removes it without another Update, so OnDestroy
    // is the sole event.
    Node::Destroy(n);
    EXPECT_EQ(Engine::Get().SceneRoot().ChildCount(), 1);  // still there during the frame
    Engine::Get().Step(1.0f / 60);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:OnDestroy"}));
    EXPECT_EQ(Engine::Get().SceneRoot().ChildCount(), 0);
}

TEST_F(CoreTest, SceneLoadAtEndOfFrameKeepsPersistentNodes) {
    ComponentRegistry::Register<Probe>("Probe");
    Node* keep = Engine::Get().CreateNode("keep");
    keep->DontDestroyOnLoad();
    Engine::Get().CreateNode("gone");
    Engine::Get().SetSceneLoader([](const std::string& name) {
        // The extra braces around the component make an array holding one object, which is the
        // form Templates::Build reads.
        nlohmann::json d = {{"name", name}, {"components", {{{"type", "Probe"}, {"id", name}}}}};
        return Templates::Build(d, nullptr) != nullptr;
    });
    Engine::Get().RequestScene("next");
    // RequestScene only notes the request; the old scene can still be found until the frame ends.
    EXPECT_NE(Engine::Get().Find("gone"), nullptr);
    Engine::Get().Step(0.016f);
    EXPECT_EQ(Engine::Get().Find("gone"), nullptr);
    EXPECT_EQ(Engine::Get().Find("keep"), keep);
    ASSERT_NE(Engine::Get().Find("next"), nullptr);
    // The new scene's components start before the frame is drawn, update from the next frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"next:Awake", "next:Start"}));
}

TEST_F(CoreTest, TemplateAwakeSeesWholeTree) {
    struct Finder : Component {
        bool found = false;
        // This can find the leaf only if Awake waits until all children are built, although
        // components come before children in the template.
        void Awake() override { found = node()->Find("child/leaf") != nullptr; }
    };
    ComponentRegistry::Register<Finder>("Finder");
    nlohmann::json d = {{"name", "root"},
                        {"components", {{{"type", "Finder"}}}},
                        {"children", {{{"name", "child"}, {"children", {{{"name", "leaf"}}}}}}}};
    Node* n = Templates::Build(d, nullptr);
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->GetComponent<Finder>()->found);
}

TEST_F(CoreTest, FindByPathPrefersTopLevelThenAnyNode) {
    Node* a = Engine::Get().CreateNode("a");
    Node* inner = a->CreateChild("panel");
    inner->CreateChild("btnOk");
    Node* top = Engine::Get().CreateNode("panel");
    top->CreateChild("btnOk");
    // The panel inside a was created first, yet the top-level one wins. Once that is destroyed,
    // the same path finds the inner one.
    EXPECT_EQ(Engine::Get().Find("panel/btnOk"), top->GetChild(0));
    Node::Destroy(top);
    Engine::Get().Step(0.016f);
    EXPECT_EQ(Engine::Get().Find("panel/btnOk"), inner->GetChild(0));
    EXPECT_EQ(Engine::Get().Find("nothing"), nullptr);
}

TEST_F(CoreTest, ReparentKeepsPlaceOnScreen) {
    Node* a = Engine::Get().CreateNode("a");
    a->SetLocalPosition({100, 50, 0});
    a->SetLocalScale({2, 2, 1});
    Node* b = Engine::Get().CreateNode("b");
    b->SetLocalPosition({-30, 10, 0});
    Node* c = b->CreateChild("c");
    c->SetLocalPosition({5, 5, 0});
    const Vec3 before = c->Position();
    // Passing true keeps the world position. c is at (-25, 15), so under a, at (100, 50) with
    // scale 2, its local position becomes (-62.5, -17.5) and its scale 0.5.
    c->SetParent(a, true);
    EXPECT_NEAR(c->Position().x, before.x, 1e-4);
    EXPECT_NEAR(c->Position().y, before.y, 1e-4);
    EXPECT_NEAR(c->LocalScale().x, 0.5f, 1e-5);
    EXPECT_EQ(a->GetChild(a->ChildCount() - 1), c);
}

TEST_F(CoreTest, RectAnchorsFollowParentSize) {
    Node* canvas = Engine::Get().CreateNode("canvas");
    canvas->EnableRect();
    canvas->SetSizeDelta({800, 480});
    Node* corner = canvas->CreateChild("corner");
    corner->SetAnchors({0, 1}, {0, 1});  // top-left
    corner->SetAnchoredPosition({10, -10});
    // The top-left corner of an 800 by 480 canvas is (-400, 240) from its centre; adding the
    // offset (10, -10) gives (-390, 230). At width 1000 the corner moves to -500 and x becomes
    // -490.
    EXPECT_EQ(corner->LocalPosition().xy(), Vec2(-390, 230));
    canvas->SetSizeDelta({1000, 480});
    EXPECT_EQ(corner->LocalPosition().xy(), Vec2(-490, 230));
    Node* full = canvas->CreateChild("full");
    full->SetAnchors({0, 0}, {1, 1});
    // With anchors at opposite corners the size delta is added to the parent's size, so zero means
    // an exact fit.
    full->SetSizeDelta({0, 0});
    EXPECT_EQ(full->RectSize(), Vec2(1000, 480));
}

// The part before the first co_await runs inside StartCoroutine. The log is held by pointer and
// must outlive the routine.
Routine WaitScaledThenReal(std::vector<std::string>* log) {
    log->push_back("begin");
    co_await WaitForSeconds{0.5f};
    log->push_back("scaled");
    co_await WaitForRealSeconds{0.5f};
    log->push_back("real");
}

TEST_F(CoreTest, RoutinesWaitOnScaledAndRealTimeAndEndWithOwner) {
    std::vector<std::string> log;
    Node* n = Engine::Get().CreateNode("r");
    auto& p = n->AddComponent<Probe>();
    p.StartCoroutine(WaitScaledThenReal(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    Time::timeScale = 0;
    // Six seconds of real time pass here, but none of game time, so the scaled wait does not move.
    for (int i = 0; i < 60; ++i) Engine::Get().Step(0.1f);
    EXPECT_EQ(log.size(), 1u);  // game time stands still
    Time::timeScale = 1;
    // Six steps of 0.1 carry it past the 0.5 second wait. The real-time wait then begins and is
    // still far from done.
    for (int i = 0; i < 6; ++i) Engine::Get().Step(0.1f);
    ASSERT_EQ(log.size(), 2u);
    Time::timeScale = 0;  // the real-time wait goes on regardless
    for (int i = 0; i < 6; ++i) Engine::Get().Step(0.1f);
    EXPECT_EQ(log.size(), 3u);

    log.clear();
    p.StartCoroutine(WaitScaledThenReal(&log));
    // The owner goes while its routine is waiting. The two seconds of game time that follow would
    // have finished the scaled wait, so an unchanged log shows the routine ended with its node.
    Node::Destroy(n);
    Engine::Get().Step(0.1f);
    Time::timeScale = 1;
    for (int i = 0; i < 20; ++i) Engine::Get().Step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
}

Routine Inner(std::vector<int>* log, float seconds) {
    log->push_back(1);
    co_await WaitForRealSeconds{seconds};
    log->push_back(2);
}
Routine Outer(std::vector<int>* log, float seconds) {
    // Awaiting a routine resumes this one only after the inner one has ended, so 3 always follows
    // 2.
    co_await Inner(log, seconds);
    log->push_back(3);
}

TEST_F(CoreTest, NestedRoutineZeroWaitEndsOnFirstStep) {
    std::vector<int> log;
    Node* n = Engine::Get().CreateNode("r");
    auto& p = n->AddComponent<Probe>();
    // StartCoroutine tells whether the routine is still running. A zero wait does not suspend, so
    // both routines finish inside the call and it returns false.
    EXPECT_FALSE(p.StartCoroutine(Outer(&log, 0)));
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    log.clear();
    EXPECT_TRUE(p.StartCoroutine(Outer(&log, 0.05f)));
    EXPECT_EQ(log, (std::vector<int>{1}));
    // One step of 0.1 covers the 0.05 wait, and the outer routine goes on within that same step.
    Engine::Get().Step(0.1f);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

TEST_F(CoreTest, DeactivationStopsRoutinesAndUpdates) {
    std::vector<int> log;
    Node* n = Engine::Get().CreateNode("r");
    auto& p = n->AddComponent<Probe>();
    p.StartCoroutine(Outer(&log, 1.0f));
    n->SetActive(false);
    // The routines are dropped by SetActive itself, without waiting for a Step.
    EXPECT_EQ(p.RunningCoroutines(), 0);
    g_events.clear();
    Engine::Get().Step(0.1f);
    // The probe had not started yet, so this rules out Start as well as Update on an inactive
    // node.
    EXPECT_TRUE(g_events.empty());
}

} // namespace
