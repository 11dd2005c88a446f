// Keyboard focus over real buttons, the real pointer hit test and the input queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Focus.h"
#include "engine/ui/RenderContext.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Keeps only the quads of a Render call; sprites and text are dropped. min goes through m but size
// is stored as given, so a recorded rectangle is right only where m moves without scaling or
// turning.
struct Quads : RenderContext {
    struct Quad { Vec2 min, size; Color color; };
    std::vector<Quad> quads;
    void DrawSprite(const Sprite&, const Affine&, Vec2, Vec2, Color) override {}
    void DrawQuad(const Affine& m, Vec2 min, Vec2 size, Color c) override {
        quads.push_back({m.Apply(min), size, c});
    }
    void DrawText(const std::vector<TextRun>&, const TextStyle&, const Affine&, Vec2, Vec2) override {}
};

struct FocusTest : UiTest {
    void SetUp() override {
        UiTest::SetUp();
        Input::Install();
        Focus::Install();
        canvas = MakeCanvas();
        //   A   B   C
        //       D
        for (auto [name, x, y] : {std::tuple{"A", -200.f, 100.f}, {"B", 0.f, 100.f}, {"C", 200.f, 100.f},
                                  {"D", 10.f, -100.f}})
            MakeButton(canvas, name, {x, y});
        // One frame runs before each test body. It gives no control the focus: the first test
        // still finds "-" after it.
        Step();
    }
    // pos is the centre of a 120 x 50 box, so B at (0, 100) covers -60..60 by 75..125, the numbers
    // the frame test relies on. The listener copies name because the reference may be to a
    // temporary that is gone once this returns.
    Node* MakeButton(Node* parent, const std::string& name, Vec2 pos) {
        Node* n = Place(parent, name, pos, {120, 50});
        n->AddComponent<Image>();
        n->AddComponent<Button>().onClick.AddListener([this, name] { clicks.push_back(name); });
        return n;
    }
    void Step() { Engine::Get().Step(1.0f / 60); }
    // Sends a whole press, down and up, and then runs a single frame, so the effect can be checked
    // as soon as this returns. KeyFromName may add modifiers of its own to mods, as "?" adds
    // Shift.
    void Key(const char* name, int mods = KeyModNone, bool repeat = false) {
        KeyCode k;
        ASSERT_TRUE(KeyFromName(name, k, mods)) << name;
        Input::PushKey(k, true, mods, repeat);
        Input::PushKey(k, false, mods);
        Step();
    }
    // No focus reads as "-", so a sequence joined from several calls shows a lost focus instead of
    // crashing on null.
    std::string Focused() {
        Node* n = Focus::Current();
        return n ? n->name : "-";
    }
    Node* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(FocusTest, TabGoesRoundInReadingOrderAndArrowsGoToTheNearestThatWay) {
    EXPECT_EQ(Focused(), "-");
    std::string seen;
    // Five presses over four buttons: the top row from left to right, then D below it, and the
    // fifth wraps back to A. Shift+Tab from there wraps the other way, to D.
    for (int i = 0; i < 5; ++i) {
        Key("Tab");
        seen += Focused();
    }
    EXPECT_EQ(seen, "ABCDA");
    Key("Tab", KeyModShift);
    EXPECT_EQ(Focused(), "D");

    struct Case { const char* from; const char* key; const char* to; };
    // Direction counts for more than plain closeness. From D at (10, -100), Left goes to A
    // although B's centre is also 10 units to the left, because B lies almost straight up. C finds
    // D below it despite the 190 units sideways. With nothing that way, the focus stays put, as
    // for A with Left or Up.
    for (const Case& c : {Case{"A", "Right", "B"}, {"B", "Right", "C"}, {"B", "Down", "D"}, {"D", "Up", "B"},
                          {"A", "Left", "A"}, {"C", "Down", "D"}, {"D", "Left", "A"}, {"A", "Up", "A"}}) {
        // Each row sets its own starting point, so no row depends on where the last one ended.
        Focus::Set(canvas->Find(c.from));
        Key(c.key);
        EXPECT_EQ(Focused(), c.to) << c.from << " " << c.key;
    }
    // Tab with Ctrl, or arrows with a modifier, are other handlers' shortcuts.
    Focus::Set(canvas->Find("A"));
    Key("Tab", KeyModCtrl);
    Key("Right", KeyModShift);
    EXPECT_EQ(Focused(), "A");
}

TEST_F(FocusTest, EnterAndSpacePressTheFocusedButtonOnceAndSkipWhatCannotBePressed) {
    canvas->Find("B")->GetComponent<Button>()->SetInteractable(false);
    Key("Return");  // nothing focused yet: only the frame comes, on the first control
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(Focused(), "A");
    Key("Tab");
    EXPECT_EQ(Focused(), "C");  // past the greyed-out B
    Key("Return");
    Key("Space");
    Key("Space", KeyModNone, true);  // a held key's repeats press nothing
    EXPECT_EQ(clicks, (std::vector<std::string>{"C", "C"}));

    // After a pointer press the first key only shows where the focus is.
    Input::PushPointer(PointerAction::Down, Screen::DesignToPixels({-350, -200}));
    Input::PushPointer(PointerAction::Up, Screen::DesignToPixels({-350, -200}));
    Step();
    // The press at (-350, -200) hits no button, so it adds no click. It hides the frame but C
    // keeps the focus: the first Return only shows it again with clicks still at 2, and the second
    // presses C.
    EXPECT_FALSE(Focus::Visible());
    Key("Return");
    EXPECT_TRUE(Focus::Visible());
    EXPECT_EQ(clicks.size(), 2u);
    Key("Return");
    EXPECT_EQ(clicks.size(), 3u);

    // A control that goes away takes the focus with it.
    canvas->Find("C")->SetActive(false);
    // The focus falls back to A, the first in reading order, and not to D, which is nearer to
    // where C was.
    Step();
    EXPECT_EQ(Focused(), "A");
}

TEST_F(FocusTest, AnOpenDialogTakesTheFocusAndGivesItBackWhenItCloses) {
    Key("Tab");
    Key("Right");
    // The dialog must open while B has the focus. B is not the first control, so coming back to it
    // later can be told from starting over at A.
    ASSERT_EQ(Focused(), "B");
    // A dialog: a full-screen mask that takes the touches, and its own two buttons.
    Node* dialog = Engine::Get().CreateNode("Dialog");
    dialog->AddComponent<Canvas>();
    Node* mask = Place(dialog, "mask", {0, 0}, {2000, 2000});
    mask->AddComponent<Image>().color = {0, 0, 0, 0.5f};
    MakeButton(dialog, "Ok", {-80, 0});
    MakeButton(dialog, "Cancel", {80, 0});
    // No key is pressed here: the frame alone moves the focus to Ok, the leftmost of the dialog's
    // buttons.
    Step();
    EXPECT_EQ(Focused(), "Ok");
    std::string seen;
    for (int i = 0; i < 3; ++i) {
        Key("Tab");
        seen += Focused() + " ";
    }
    EXPECT_EQ(seen, "Cancel Ok Cancel ");
    Key("Up");  // nothing of the page is in reach
    EXPECT_EQ(Focused(), "Cancel");
    Key("Return");
    EXPECT_EQ(clicks, std::vector<std::string>{"Cancel"});

    // Cancel's listener only notes its name, so the test removes the dialog itself and lets two
    // frames pass before it looks.
    Node::Destroy(dialog);
    Step();
    Step();
    EXPECT_EQ(Focused(), "B");
}

TEST_F(FocusTest, FrameGoesRoundTheFocusedControlAtEverySizeOnlyWhileKeysAreInUse) {
    for (auto [w, h] : {std::pair{800, 480}, {1920, 1080}, {480, 320}}) {
        Screen::width = w;
        Screen::height = h;
        Step();
        // Setting the focus is enough to show the frame; neither a key nor a further Step comes
        // before Render.
        Focus::Set(canvas->Find("B"));
        Quads ctx;
        Engine::Get().Render(ctx);
        ASSERT_FALSE(ctx.quads.empty()) << w;
        // Every band lies outside the button (-60..60, 75..125), the light one at least
        // three pixels wide.
        bool light = false;
        for (const auto& q : ctx.quads) {
            if (!(q.color == Focus::kFrameColor) && !(q.color == Focus::kFrameShadow)) continue;  // the buttons
            // True only when all four edges of the quad lie within B's box.
            const bool inside = q.min.x >= -60 && q.min.x + q.size.x <= 60 && q.min.y >= 75 && q.min.y + q.size.y <= 125;
            EXPECT_FALSE(inside) << w;
            if (q.color == Focus::kFrameColor) {
                light = true;
                // Bands are recorded in design units, and DesignRatio is design units per pixel:
                // at a ratio of 2, a band must be 6 units thick to cover three pixels. 2.99 leaves
                // room for float rounding.
                EXPECT_GE(std::min(q.size.x, q.size.y) / Screen::DesignRatio(), 2.99f) << w;
            }
        }
        // Without this, a Render that drew no light band at all would pass the loop.
        EXPECT_TRUE(light) << w;
    }
    // Down without Up: the touch itself hides the frame, before any release.
    Input::PushPointer(PointerAction::Down, Screen::DesignToPixels({-350, -200}));
    Step();
    Quads after;
    Engine::Get().Render(after);
    for (const auto& q : after.quads) EXPECT_FALSE(q.color == Focus::kFrameColor);
}

TEST(KeyNames, NamesAndModifiersAsScriptsWriteThem) {
    struct Case { const char* name; KeyCode key; int mods; };
    for (const Case& c : {Case{"Tab", KeyCode::Tab, 0}, {"return", KeyCode::Return, 0}, {"Enter", KeyCode::Return, 0},
                          {"Esc", KeyCode::Escape, 0}, {"z", KeyCode::Z, 0}, {"Z", KeyCode::Z, 0},
                          {"F1", KeyCode::F1, 0}, {"?", KeyCode::Slash, KeyModShift}, {"7", KeyCode::Num7, 0},
                          {"PageDown", KeyCode::PageDown, 0}}) {
        // Starts at Escape so that a call which left k alone would fail in every row but "Esc".
        KeyCode k = KeyCode::Escape;
        int mods = 0;
        ASSERT_TRUE(KeyFromName(c.name, k, mods)) << c.name;
        EXPECT_EQ(k, c.key) << c.name;
        EXPECT_EQ(mods, c.mods) << c.name;
        if (std::string(c.name) != "?" && std::string(c.name) != "Enter" && std::string(c.name) != "Esc") {
            // The way back goes by key alone: KeyName's text may differ from the row's, as "z" and
            // "Z" share one key, but it must read as the same key.
            KeyCode back;
            int m = 0;
            EXPECT_TRUE(KeyFromName(KeyName(k), back, m) && back == k) << c.name;
        }
    }
    KeyCode k;
    int mods = 0;
    EXPECT_FALSE(KeyFromName("Tabb", k, mods));
    EXPECT_FALSE(KeyFromName("", k, mods));
    mods = 0;
    EXPECT_TRUE(ModsFromName("ctrl+shift", mods));
    EXPECT_EQ(mods, KeyModCtrl | KeyModShift);
    // ModsFromName adds to what mods already holds, so ALT joins the Ctrl and Shift of the call
    // before. That is why mods is set to 0 ahead of the first call.
    EXPECT_TRUE(ModsFromName("ALT", mods));
    EXPECT_EQ(mods, KeyModCtrl | KeyModShift | KeyModAlt);
    EXPECT_FALSE(ModsFromName("shift+", mods));
    EXPECT_FALSE(ModsFromName("hyper", mods));
}

TEST(KeyInput, PressesCarryModifiersAndRepeatsButRepeatsAreNoNewPress) {
    // This test has no fixture, so it resets the engine and installs the input itself.
    Engine::Reset();
    Input::Install();
    std::vector<KeyPress> heard;
    const int id = Input::AddKeyListener([&](const KeyPress& k) { heard.push_back(k); });
    Input::PushKey(KeyCode::Z, true, KeyModCtrl | KeyModShift);
    Engine::Get().Step(1.0f / 60);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Z));
    Input::PushKey(KeyCode::Z, true, KeyModCtrl, true);
    Engine::Get().Step(1.0f / 60);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Z));
    EXPECT_TRUE(Input::GetKey(KeyCode::Z));
    // KeyPresses holds the current frame's presses only: one entry, although two have been pushed
    // by now. A repeat is listed there and reaches listeners, but GetKeyDown ignores it.
    ASSERT_EQ(Input::KeyPresses().size(), 1u);
    EXPECT_TRUE(Input::KeyPresses()[0].repeat);
    Input::PushKey(KeyCode::Z, false);
    Engine::Get().Step(1.0f / 60);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Z));
    EXPECT_TRUE(Input::KeyPresses().empty());
    // The listener writes to the local heard, so it must be gone before the test returns. The
    // release before this was not passed to it, hence two entries.
    Input::RemoveKeyListener(id);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0].Only(KeyModCtrl | KeyModShift));
    EXPECT_FALSE(heard[0].repeat);
    EXPECT_TRUE(heard[1].repeat);
    EXPECT_TRUE(heard[1].Has(KeyModCtrl));
}

} // namespace
