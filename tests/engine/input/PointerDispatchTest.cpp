#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatch.h"
#include "engine/input/PointerEvents.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

// Takes the pointer inside a rectangle given in design units.
struct HitRect : Component {
    Vec2 min, max;
    HitRect(Vec2 lo, Vec2 hi) : min(lo), max(hi) {}
    bool RaycastHit(Vec2 p) const override { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Press, release and click.
struct Presser : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    std::string id;
    explicit Presser(std::string i) : id(std::move(i)) {}
    void OnPointerDown(PointerEventData&) override { g_calls.push_back(id + ":Down"); }
    void OnPointerUp(PointerEventData&) override { g_calls.push_back(id + ":Up"); }
    void OnPointerClick(PointerEventData&) override { g_calls.push_back(id + ":Click"); }
};

struct Dragger : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    std::string id;
    std::vector<Vec2> deltas;
    explicit Dragger(std::string i) : id(std::move(i)) {}
    void OnBeginDrag(PointerEventData& e) override {
        EXPECT_TRUE(e.dragging);
        g_calls.push_back(id + ":BeginDrag");
    }
    void OnDrag(PointerEventData& e) override {
        deltas.push_back(e.delta);
        g_calls.push_back(id + ":Drag");
    }
    void OnEndDrag(PointerEventData&) override { g_calls.push_back(id + ":EndDrag"); }
};

using Calls = std::vector<std::string>;

struct PointerTest : ::testing::Test {
    void SetUp() override {
        Engine::Reset();
        Input::Install();
        Input::Reset();
        Screen::width = 800;  // one pixel per design unit
        Screen::height = 480;
        g_calls.clear();
    }
    void TearDown() override {
        Engine::Reset();
        Screen::width = 1280;
        Screen::height = 768;
    }

    static Node* Box(const char* name, Vec2 lo, Vec2 hi, Node* parent = nullptr) {
        Node* n = Engine::Get().CreateNode(name, parent);
        n->AddComponent<HitRect>(lo, hi);
        return n;
    }
    static void Push(PointerAction a, Vec2 design) { Input::PushPointer(a, Screen::DesignToPixels(design)); }
    static void Frame() { Engine::Get().Step(1.0f / 60); }
    static void Tap(Vec2 p) {
        Push(PointerAction::Down, p);
        Push(PointerAction::Up, p);
        Frame();
    }
};

TEST_F(PointerTest, TopmostHitTakesThePress) {
    // a, c and b overlap on x 0..5; c is a child of a, drawn above a but below b;
    // "glass" lies over everything and answers no hit test, "off" is inactive.
    Node* a = Box("a", {-30, -10}, {10, 10});
    a->AddComponent<Presser>("a");
    Node* c = Box("c", {-20, -10}, {5, 10}, a);
    c->AddComponent<Presser>("c");
    Node* b = Box("b", {0, -10}, {20, 10});
    b->AddComponent<Presser>("b");
    Node* glass = Engine::Get().CreateNode("glass");
    glass->AddComponent<Presser>("glass");
    Node* off = Box("off", {-100, -100}, {100, 100});
    off->AddComponent<Presser>("off");
    off->SetActive(false);

    struct Case { Vec2 at; const char* want; };
    for (const Case& k : {Case{{2, 0}, "b"}, Case{{-25, 0}, "a"}, Case{{-5, 0}, "c"}, Case{{15, 5}, "b"}}) {
        g_calls.clear();
        Tap(k.at);
        const std::string w = k.want;
        EXPECT_EQ(g_calls, (Calls{w + ":Down", w + ":Up", w + ":Click"})) << k.at.x;
    }
    EXPECT_EQ(PointerDispatch::Raycast({5, 0}), b);
    EXPECT_EQ(PointerDispatch::Raycast({50, 0}), nullptr);

    // A disabled hit test does not take the point either.
    b->GetComponent<HitRect>()->SetEnabled(false);
    EXPECT_EQ(PointerDispatch::Raycast({7, 0}), a);
}

TEST_F(PointerTest, EventsBubbleToFirstAncestorWithEachHandler) {
    // root (drag) > mid (press, click, twice) > leaf (hit only)
    Node* root = Box("root", {-50, -50}, {50, 50});
    auto& drag = root->AddComponent<Dragger>("root");
    root->AddComponent<Presser>("root");
    Node* mid = Engine::Get().CreateNode("mid", root);
    mid->AddComponent<Presser>("mid1");
    mid->AddComponent<Presser>("mid2");
    Box("leaf", {-5, -5}, {5, 5}, mid);

    Tap({0, 0});
    EXPECT_EQ(g_calls, (Calls{"mid1:Down", "mid2:Down", "mid1:Up", "mid2:Up", "mid1:Click", "mid2:Click"}));

    g_calls.clear();
    Push(PointerAction::Down, {0, 0});
    Push(PointerAction::Move, {30, 0});
    Push(PointerAction::Up, {30, 0});
    Frame();
    EXPECT_EQ(g_calls, (Calls{"mid1:Down", "mid2:Down", "root:BeginDrag", "root:Drag", "mid1:Up", "mid2:Up",
                              "root:EndDrag"}));
    ASSERT_EQ(drag.deltas.size(), 1u);
    EXPECT_EQ(drag.deltas[0], Vec2(30, 0));

    // With mid's handlers switched off, the press goes on up to root.
    g_calls.clear();
    for (auto& c : mid->Components()) c->SetEnabled(false);
    Tap({0, 0});
    EXPECT_EQ(g_calls, (Calls{"root:Down", "root:Up", "root:Click"}));
}

TEST_F(PointerTest, DragBeginsOnlyBeyondThresholdInPixels) {
    // Two pixels per design unit, so the threshold is not confused with design units.
    Screen::width = 1600;
    Screen::height = 960;
    Node* n = Box("card", {-100, -100}, {100, 100});
    n->AddComponent<Presser>("card");
    auto& d = n->AddComponent<Dragger>("card");

    struct Case { int threshold; float pixels; bool drags; };
    for (const Case& k : {Case{10, 9, false}, Case{10, 10, false}, Case{10, 11, true}, Case{4, 5, true},
                          Case{0, 1, true}}) {
        Input::SetPixelDragThreshold(k.threshold);
        g_calls.clear();
        d.deltas.clear();
        const Vec2 start = Screen::DesignToPixels({0, 0});
        Input::PushPointer(PointerAction::Down, start);
        Input::PushPointer(PointerAction::Move, start + Vec2(k.pixels, 0));
        Frame();
        EXPECT_EQ(Input::GetMouseButton(), true);
        // Back to the press point: a drag that began goes on, a press that did not stays a tap.
        Input::PushPointer(PointerAction::Move, start);
        Input::PushPointer(PointerAction::Up, start);
        Frame();
        const Calls drags{"card:Down", "card:BeginDrag", "card:Drag", "card:Drag", "card:Up", "card:EndDrag"};
        const Calls taps{"card:Down", "card:Up", "card:Click"};
        EXPECT_EQ(g_calls, k.drags ? drags : taps) << k.threshold << " " << k.pixels;
        if (k.drags) {
            ASSERT_EQ(d.deltas.size(), 2u);
            EXPECT_FLOAT_EQ(d.deltas[0].x, k.pixels / 2);  // design units
            EXPECT_FLOAT_EQ(d.deltas[1].x, -k.pixels / 2);
        }
    }
    EXPECT_FALSE(Input::GetMouseButton());
}

TEST_F(PointerTest, ClickOnlyWhenReleasedOverTheSameTarget) {
    Node* a = Box("a", {-20, -10}, {0, 10});
    a->AddComponent<Presser>("a");
    Box("aChild", {-5, -5}, {0, 5}, a);  // below a's click handler
    Node* b = Box("b", {10, -10}, {30, 10});
    b->AddComponent<Presser>("b");

    struct Case { Vec2 release; Calls want; };
    const Case cases[] = {
        {{-2, 0}, {"a:Down", "a:Up", "a:Click"}},  // a's own child
        {{20, 0}, {"a:Down", "a:Up"}},             // another target
        {{5, 0}, {"a:Down", "a:Up"}},              // nothing
    };
    for (const Case& k : cases) {
        g_calls.clear();
        Push(PointerAction::Down, {-10, 0});
        Push(PointerAction::Up, k.release);  // no drag handler here, so travel does not matter
        Frame();
        EXPECT_EQ(g_calls, k.want) << k.release.x;
    }
}

TEST_F(PointerTest, DestroyedOrSwitchedOffTargetReceivesNothingFurther) {
    Node* n = Box("card", {-50, -50}, {50, 50});
    n->AddComponent<Presser>("card");
    n->AddComponent<Dragger>("card");

    // Destroyed while dragging: the node is gone after the frame; the rest of the press is dropped.
    Push(PointerAction::Down, {0, 0});
    Push(PointerAction::Move, {20, 0});
    Frame();
    Node::Destroy(n);
    Push(PointerAction::Move, {25, 0});  // same frame as the destruction
    Frame();
    Push(PointerAction::Move, {30, 0});
    Push(PointerAction::Up, {30, 0});
    Frame();
    EXPECT_EQ(g_calls, (Calls{"card:Down", "card:BeginDrag", "card:Drag"}));

    // A node marked for destruction in the same frame takes no release.
    Node* m = Box("m", {-50, -50}, {50, 50});
    m->AddComponent<Presser>("m");
    g_calls.clear();
    Push(PointerAction::Down, {0, 0});
    Frame();
    Node::Destroy(m);
    Push(PointerAction::Up, {0, 0});
    Frame();
    EXPECT_EQ(g_calls, (Calls{"m:Down"}));

    // Deactivated between press and release.
    Node* k = Box("k", {-50, -50}, {50, 50});
    k->AddComponent<Presser>("k");
    g_calls.clear();
    Push(PointerAction::Down, {0, 0});
    Frame();
    k->SetActive(false);
    Push(PointerAction::Up, {0, 0});
    Frame();
    k->SetActive(true);
    Tap({0, 0});
    EXPECT_EQ(g_calls, (Calls{"k:Down", "k:Down", "k:Up", "k:Click"}));
}

TEST_F(PointerTest, SecondPressCancelsTheFirstWithoutClick) {
    Node* n = Box("n", {-50, -50}, {50, 50});
    n->AddComponent<Presser>("n");
    Push(PointerAction::Down, {0, 0});
    Push(PointerAction::Down, {1, 0});  // the release got lost
    Push(PointerAction::Up, {1, 0});
    Frame();
    EXPECT_EQ(g_calls, (Calls{"n:Down", "n:Up", "n:Down", "n:Up", "n:Click"}));
}

TEST_F(PointerTest, PointerPositionAndButtonEdges) {
    Screen::width = 1080;
    Screen::height = 1920;
    Input::PushPointer(PointerAction::Down, {540, 960});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_TRUE(Input::GetMouseButton());
    EXPECT_EQ(Input::mousePosition(), Vec2(540, 960));
    EXPECT_EQ(Screen::PixelsToDesign(Input::mousePosition()), Vec2(0, 0));
    Input::PushPointer(PointerAction::Move, {1080, 960});
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown());
    EXPECT_FLOAT_EQ(Screen::PixelsToDesign(Input::mousePosition()).x, 400);
    Input::PushPointer(PointerAction::Up, {1080, 960});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp());
    EXPECT_FALSE(Input::GetMouseButton());
}

TEST_F(PointerTest, EngineResetDropsPressQueueAndThreshold) {
    Node* n = Box("n", {-50, -50}, {50, 50});
    n->AddComponent<Presser>("n");
    Input::SetPixelDragThreshold(3);
    Push(PointerAction::Down, {0, 0});
    Frame();
    Push(PointerAction::Up, {0, 0});  // queued, never consumed
    Engine::Reset();
    EXPECT_EQ(Input::pixelDragThreshold(), 10);
    EXPECT_FALSE(Input::GetMouseButton());

    // Input still runs after the reset, and the old press is forgotten.
    n = Box("n2", {-50, -50}, {50, 50});
    n->AddComponent<Presser>("n2");
    g_calls.clear();
    Push(PointerAction::Up, {0, 0});
    Frame();
    EXPECT_TRUE(g_calls.empty());
    Tap({0, 0});
    EXPECT_EQ(g_calls, (Calls{"n2:Down", "n2:Up", "n2:Click"}));
}

TEST(KeyInput, BackKeyCountsOnlyInTheFrameOfItsRelease) {
    Engine::Reset();
    Input::Install();
    Input::Reset();
    auto frame = [] { Engine::Get().Step(1.0f / 60); };

    Input::PushKey(KeyCode::Back, true);
    frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Back));
    EXPECT_TRUE(Input::GetKey(KeyCode::Back));
    EXPECT_FALSE(Input::GetBackKeyUp());
    for (int i = 0; i < 3; ++i) {  // held, with key repeat
        Input::PushKey(KeyCode::Back, true);
        frame();
        EXPECT_FALSE(Input::GetKeyDown(KeyCode::Back));
        EXPECT_FALSE(Input::GetKeyUp(KeyCode::Back));
        EXPECT_TRUE(Input::GetKey(KeyCode::Back));
    }
    Input::PushKey(KeyCode::Back, false);
    frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Back));
    EXPECT_TRUE(Input::GetBackKeyUp());
    EXPECT_FALSE(Input::GetKey(KeyCode::Back));
    frame();
    EXPECT_FALSE(Input::GetBackKeyUp());

    // Escape is the desktop's back key; a press and release in one frame still counts once.
    Input::PushKey(KeyCode::Escape, true);
    Input::PushKey(KeyCode::Escape, false);
    frame();
    EXPECT_TRUE(Input::GetBackKeyUp());
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    frame();
    EXPECT_FALSE(Input::GetBackKeyUp());
    Engine::Reset();
}

} // namespace
