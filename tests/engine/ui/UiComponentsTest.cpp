/*
 * Checks the visible UI components from layout to clicks: how text splits into runs, where rects
 * and touches land, what is drawn, and how buttons answer the pointer. Nodes are built by hand or
 * from a JSON template, then stepped, and the results are read from the nodes or from a render
 * context that records calls. Screen shape, pointer input and taps are simulated by the headless
 * backend. Screen size and the sprite lookup are static, so the fixture resets them around each of
 * its tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "UiTestSupport.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CoverScreen.h"
#include "engine/ui/RenderContext.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Records draw calls instead of drawing.
struct RecordingContext : RenderContext {
    // min and size are in the node's own space, because the transform passed to the draw call is
    // not kept. runs stays empty for sprites and quads.
    struct Call {
        std::string kind;
        Vec2 min, size;
        Color color;
        std::vector<TextRun> runs;
    };
    std::vector<Call> calls;
    void DrawSprite(const Sprite&, const Affine&, Vec2 min, Vec2 size, Color c) override {
        calls.push_back({"sprite", min, size, c, {}});
    }
    void DrawQuad(const Affine&, Vec2 min, Vec2 size, Color c) override { calls.push_back({"quad", min, size, c, {}}); }
    void DrawText(const std::vector<TextRun>& runs, const TextStyle& s, const Affine&, Vec2 min, Vec2 size) override {
        calls.push_back({"text", min, size, s.color, runs});
    }
};

// A white rectangle as SVG text; w and h go into its width and height, which the tests expect back
// as the sprite's native size.
std::shared_ptr<const Sprite> SvgSprite(const std::string& name, int w, int h) {
    auto bytes = std::make_shared<const std::string>("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                                                     std::to_string(w) + "\" height=\"" + std::to_string(h) +
                                                     "\"><rect width=\"100%\" height=\"100%\" fill=\"#fff\"/></svg>");
    return Sprite::FromBytes(name, "Test", Sprite::Format::Svg, bytes, name + ".svg");
}

} // namespace

// A size tag counts only with a positive number and a closing tag; otherwise its characters stay
// in the text at the base size. Neighbouring runs of equal size merge into one, and empty runs are
// dropped.
TEST(RichText, SizeTagsBecomeRunsAndEverythingElseIsLiteral) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // With base size 20, "50<size=40>%</size>" gives "50" at 20 and "%" at 40. Two tagged pieces
    // of size 40 side by side come out as the single run "xy".
    const Case cases[] = {
        {"plain", {{"plain", 20}}},
        {"50<size=40>%</size>", {{"50", 20}, {"%", 40}}},
        {"a<size=12.5>b</size>c", {{"a", 20}, {"b", 12.5f}, {"c", 20}}},
        {"<size=40>x</size><size=40>y</size>", {{"xy", 40}}},
        {"no end <size=40>x", {{"no end <size=40>x", 20}}},
        {"<size=abc>x</size>", {{"<size=abc>x</size>", 20}}},
        {"<size=0>x</size>", {{"<size=0>x</size>", 20}}},
        {"<b>bold</b>", {{"<b>bold</b>", 20}}},
        {"<size=30></size>", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Text::ParseRichText(c.text, 20), c.runs) << c.text;
    // With the last argument false the tags are not parsed at all, so even a valid one stays as
    // typed.
    EXPECT_EQ(Text::ParseRichText("a<size=40>b</size>", 20, false), (std::vector<TextRun>{{"a<size=40>b</size>", 20}}));
}

TEST_F(UiTest, HitTestFollowsRotationScaleAndNesting) {
    Node* canvas = MakeCanvas();
    Node* parent = Place(canvas, "parent", {100, 50}, {10, 10});
    Node* box = Place(parent, "box", {0, 0}, {100, 40});
    box->SetLocalEulerAngles({0, 0, 90});
    box->SetLocalScale({2, 1, 1});
    auto& img = box->AddComponent<Image>();
    Engine::Get().Step(0.016f);
    // Local 100 x 40, doubled along x, then turned a quarter: 40 wide, 200 tall around (100, 50).
    struct Case { Vec2 p; bool hit; };
    // The point (119, -49) lies (19, -99) from the centre. Turned back a quarter that is (-99,
    // -19), and halving x for the scale gives (-49.5, -19), just inside the half size of 50 x 20.
    // (190, 50) would hit if the rotation were ignored, and (0, 0) if the parent's position were.
    const Case cases[] = {
        {{100, 50}, true}, {{100, 145}, true}, {{119, -49}, true}, {{121, 50}, false},
        {{100, 155}, false}, {{190, 50}, false}, {{0, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(img.RaycastHit(c.p), c.hit) << c.p.x << "," << c.p.y;

    // The parent's scale multiplies the child's: 200 tall becomes 100, so the top edge sits at 50
    // + 50 = 100, between the two points tested.
    parent->SetLocalScale({0.5f, 0.5f, 1});  // now 20 x 100 around (100, 50)
    EXPECT_TRUE(img.RaycastHit({100, 99}));
    EXPECT_FALSE(img.RaycastHit({100, 101}));

    img.raycastTarget = false;
    EXPECT_FALSE(img.RaycastHit({100, 50}));
    img.raycastTarget = true;
    // A zero scale has no inverse, so a screen point cannot be mapped back into the box; the
    // answer must still be a plain miss.
    box->SetLocalScale({0, 1, 1});  // squashed flat mid-turn
    EXPECT_FALSE(img.RaycastHit({100, 50}));
    box->SetLocalScale({2, 1, 1});
    // The box itself stays active; an inactive parent is enough to take it out of hit testing.
    parent->SetActive(false);
    EXPECT_FALSE(img.RaycastHit({100, 50}));
}

// Text ignores touches by default, so a label does not block what lies under it. Once asked, it is
// hit within its rect: 200 x 50 around the origin reaches x = 100 and y = 25.
TEST_F(UiTest, TextTakesTouchesOnlyWhenAsked) {
    Node* label = Place(MakeCanvas(), "label", {0, 0}, {200, 50});
    auto& t = label->AddComponent<Text>();
    EXPECT_FALSE(t.RaycastHit({0, 0}));
    t.raycastTarget = true;
    EXPECT_TRUE(t.RaycastHit({99, 24}));
    EXPECT_FALSE(t.RaycastHit({101, 0}));
}

TEST_F(UiTest, StretchedRectsFollowTheScreenShape) {
    HeadlessBackend hb(1280, 768);
    Node* canvas = MakeCanvas();
    // Once the anchors span the parent, the size delta is added to the parent's size: -20 on an
    // 800 x 480 canvas gives 780 x 460.
    Node* panel = Place(canvas, "panel", {0, 0}, {-20, -20});
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetAnchoredPosition({0, 0});
    Node* corner = Place(canvas, "corner", {0, 0}, {50, 50});
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({-10, -10});
    // Computed afresh at each call, since the corner moves with every new screen size. With the
    // pivot at its top right, the node's offset of (-10, -10) is the gap to the canvas corner: 400
    // - 10 = 390.
    auto topRight = [&] { return corner->WorldMatrix().Apply(corner->RectMin() + corner->RectSize()); };

    struct Case { int w, h; Vec2 panel; Vec2 corner; };
    // The scale is the smaller of width / 800 and height / 480, so the design area fits whole and
    // the other axis gains room. For 1280 x 720 that is min(1.6, 1.5) = 1.5: the canvas is 853.333
    // wide, the panel 833.333 and the corner at 426.667 - 10.
    const Case cases[] = {
        {1280, 768, {780, 460}, {390, 230}},             // exactly 5:3: the design canvas
        {1280, 720, {833.333f, 460}, {416.667f, 230}},   // wider: more width
        {1024, 768, {780, 580}, {390, 290}},             // 4:3: more height
        {768, 1280, {780, 1313.333f}, {390, 656.667f}},  // portrait
    };
    for (const Case& c : cases) {
        hb.SetScreenSize(c.w, c.h);
        hb.Step();
        EXPECT_NEAR(panel->RectSize().x, c.panel.x, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(panel->RectSize().y, c.panel.y, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(topRight().x, c.corner.x, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(topRight().y, c.corner.y, 0.01f) << c.w << "x" << c.h;
    }
}

TEST_F(UiTest, ACoveringBackgroundGrowsWithTheScreenKeepingItsShape) {
    HeadlessBackend hb(1280, 768);
    Node* canvas = MakeCanvas();
    Node* felt = Place(canvas, "felt", {0, 0}, {1000, 600});
    felt->AddComponent<CoverScreen>();
    hb.Step();

    struct Case { int w, h; Vec2 size; };
    // The felt grows by one factor for both axes, the larger of the two needed. At 600 x 1000 the
    // canvas is 800 x 1333.33; the height needs 1333.33 / 600 = 2.222, so the width becomes
    // 2222.22. The last case shows that growth starts from the template size and not from the
    // previous result.
    const Case cases[] = {
        {1280, 768, {1000, 600}},           // the design covers it already: template size
        {1688, 780, {1038.77f, 623.26f}},   // a phone held sideways: wider than the felt
        {600, 1000, {2222.22f, 1333.33f}},  // portrait: taller
        {1280, 768, {1000, 600}},           // back: never below the template size
    };
    for (const Case& c : cases) {
        hb.SetScreenSize(c.w, c.h);
        hb.Step();
        EXPECT_NEAR(felt->SizeDelta().x, c.size.x, 0.05f) << c.w << "x" << c.h;
        EXPECT_NEAR(felt->SizeDelta().y, c.size.y, 0.05f) << c.w << "x" << c.h;
        // Checked against the live design size as well, so the table cannot agree with itself
        // while leaving a gap at an edge; 0.01 allows for rounding.
        const Vec2 screen = Screen::DesignSize();
        EXPECT_GE(felt->SizeDelta().x + 0.01f, screen.x);
        EXPECT_GE(felt->SizeDelta().y + 0.01f, screen.y);
    }
}

TEST_F(UiTest, ImageDrawsSpriteQuadOrNothing) {
    Node* canvas = MakeCanvas();
    Node* a = Place(canvas, "a", {0, 0}, {80, 40});
    auto& img = a->AddComponent<Image>();
    img.color = {1, 0, 0, 0.5f};
    RecordingContext ctx;
    // Without a sprite the image is a plain quad in its colour. Its 80 x 40 rect around a centred
    // pivot starts at (-40, -20).
    Engine::Get().Render(ctx);
    ASSERT_EQ(ctx.calls.size(), 1u);
    EXPECT_EQ(ctx.calls[0].kind, "quad");
    EXPECT_EQ(ctx.calls[0].min, Vec2(-40, -20));
    EXPECT_EQ(ctx.calls[0].size, Vec2(80, 40));

    img.SetSprite(SvgSprite("s", 30, 20));
    // Replaces the 80 x 40 rect with the sprite's 30 x 20; the draw size below depends on this
    // call.
    img.SetNativeSize();
    ctx.calls.clear();
    Engine::Get().Render(ctx);
    ASSERT_EQ(ctx.calls.size(), 1u);
    EXPECT_EQ(ctx.calls[0].kind, "sprite");
    EXPECT_EQ(ctx.calls[0].size, Vec2(30, 20));

    // Without rect data the sprite's own size is used, around the pivot.
    Node* loose = Engine::Get().CreateNode("loose");
    loose->AddComponent<Image>().SetSprite(SvgSprite("t", 10, 6));
    img.color.a = 0;  // invisible: nothing drawn, still hit-testable
    ctx.calls.clear();
    Engine::Get().Render(ctx);
    // The one call left is from the loose node, as the first image now has zero alpha.
    ASSERT_EQ(ctx.calls.size(), 1u);
    EXPECT_EQ(ctx.calls[0].min, Vec2(-5, -3));
    EXPECT_EQ(ctx.calls[0].size, Vec2(10, 6));
    EXPECT_TRUE(img.RaycastHit({0, 0}));
}

TEST_F(UiTest, TemplatesConfigureUiComponents) {
    // Registration comes before Build, which has to turn the type names in the JSON into
    // components.
    RegisterUiComponents();
    auto box = SvgSprite("box", 64, 32);
    // The lookup is static; the fixture saved the earlier one and puts it back after the test.
    Image::spriteLookup = [&](const std::string& folder, const std::string& name) -> std::shared_ptr<const Sprite> {
        return folder == "Test" && name == "box" ? box : nullptr;
    };
    const auto tree = nlohmann::json::parse(R"({
      "name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [
        {"name": "icon", "rect": {"size": [10, 10]},
         "components": [{"type": "Image", "sprite": "Test/box", "color": [1, 1, 1, 0.5], "nativeSize": true,
                         "raycastTarget": false}]},
        {"name": "gone", "rect": {"size": [10, 10]}, "components": [{"type": "Image", "sprite": "Test/nope"}]},
        {"name": "btn", "rect": {"size": [10, 10]},
         "components": [{"type": "Image"}, {"type": "Button", "interactable": false}]},
        {"name": "label", "rect": {"size": [100, 30]},
         "components": [{"type": "Text", "text": "Hi <size=30>there</size>", "fontSize": 18, "bold": true,
                         "alignment": "LowerRight", "color": [0, 0, 1]}]}
      ]})");
    // Capture starts before Build, because the missing sprite is reported while the tree is being
    // made. The build carries on and still returns a root.
    LogCapture log;
    Node* root = Templates::Build(tree, nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.Contains("Test/nope"));

    auto* icon = root->Find("icon")->GetComponent<Image>();
    EXPECT_EQ(icon->sprite(), box);
    // nativeSize wins over the rect in the template: 10 x 10 becomes the sprite's 64 x 32.
    EXPECT_EQ(root->Find("icon")->RectSize(), Vec2(64, 32));
    EXPECT_FALSE(icon->raycastTarget);
    EXPECT_FLOAT_EQ(icon->color.a, 0.5f);

    auto* text = root->Find("label")->GetComponent<Text>();
    EXPECT_EQ(text->alignment, TextAnchor::LowerRight);
    EXPECT_TRUE(text->bold);
    EXPECT_FLOAT_EQ(text->fontSize, 18);
    // The template gives three colour values; the missing alpha becomes 1.
    EXPECT_EQ(text->color, (Color{0, 0, 1, 1}));
    EXPECT_FALSE(root->Find("btn")->GetComponent<Button>()->interactable());

    Engine::Get().Step(0.016f);
    RecordingContext ctx;
    Engine::Get().Render(ctx);
    // icon (sprite), btn (greyed quad), label; the missing sprite draws nothing.
    ASSERT_EQ(ctx.calls.size(), 3u);
    EXPECT_EQ(ctx.calls[0].kind, "sprite");
    EXPECT_EQ(ctx.calls[1].kind, "quad");
    EXPECT_FLOAT_EQ(ctx.calls[1].color.a, Button::kDisabledAlpha);
    // Text outside the tag takes the component's fontSize of 18, while the tag sets its own 30.
    EXPECT_EQ(ctx.calls[2].runs, (std::vector<TextRun>{{"Hi ", 18}, {"there", 30}}));
}

TEST_F(UiTest, ButtonClicksThroughThePointerDispatcher) {
    HeadlessBackend hb(1280, 768);
    Node* btnNode = Place(MakeCanvas(), "btn", {100, -50}, {120, 40});
    auto& image = btnNode->AddComponent<Image>();
    auto& button = btnNode->AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    hb.Step();

    // Held: darker; released on the button: one click.
    hb.PointerDown({110, -45});
    hb.Step();
    EXPECT_TRUE(button.IsPressed());
    EXPECT_FLOAT_EQ(image.tint().r, Button::kPressedShade);
    hb.PointerUp({110, -45});
    hb.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image.tint(), Color::White());

    std::string error;
    // Tap runs the whole press and release itself, so the click is counted without another step
    // here.
    ASSERT_TRUE(hb.Tap("Canvas/btn", &error)) << error;
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(hb.Tap("Canvas/nothing", &error));
    EXPECT_EQ(error, "no node at Canvas/nothing");

    // Dragged off before release: no click.
    hb.PointerDown({100, -50});
    hb.Step();
    // The move ends 200 right and 200 above the centre, far outside the half size of 60 x 20. The
    // release there must also clear the pressed state.
    hb.PointerMove({300, 150});
    hb.Step();
    hb.PointerUp({300, 150});
    hb.Step();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(button.IsPressed());

    button.SetInteractable(false);
    // The greyed tint is set at once, with no step in between.
    EXPECT_FLOAT_EQ(image.tint().a, Button::kDisabledAlpha);
    hb.Tap("Canvas/btn");
    EXPECT_EQ(clicks, 2);
    button.SetInteractable(true);

    btnNode->SetActive(false);
    // The path still finds an inactive node, so the error differs from that for a path with no
    // node.
    EXPECT_FALSE(hb.Tap("Canvas/btn", &error));
    EXPECT_EQ(error, "node Canvas/btn is not active");
}

TEST(ClickEvent, ListenersRunInOrderAndMayChangeTheList) {
    ClickEvent ev;
    std::vector<int> order;
    // The id is known only after AddListener returns, so the listener captures this variable by
    // reference and reads it when it runs.
    int second = 0;
    ev.AddListener([&] { order.push_back(1); });
    second = ev.AddListener([&] {
        order.push_back(2);
        ev.RemoveListener(second);  // takes effect next time
    });
    ev.AddListener([&] { throw std::runtime_error("boom"); });
    ev.AddListener([&] { order.push_back(4); });
    LogCapture log;
    ev.Invoke();
    // The removal does not disturb the round in progress, and the listener that throws is logged
    // without stopping the one after it.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(log.Contains("boom"));
    order.clear();
    ev.Invoke();
    // Now the second listener is gone; the throwing one is still in the list and adds nothing to
    // the order.
    EXPECT_EQ(order, (std::vector<int>{1, 4}));
    ev.RemoveAllListeners();
    EXPECT_EQ(ev.Count(), 0);
    ev.Invoke();
    EXPECT_EQ(order, (std::vector<int>{1, 4}));
}
