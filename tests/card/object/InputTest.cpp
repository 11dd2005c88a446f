// The input components: design positions, the drag threshold, taps and double taps,
// release directions, and the card's drag of the table's selection.
#include "CardFixture.h"

#include "card/input/ButtonDouble.h"
#include "card/input/ButtonDrag.h"
#include "card/input/ButtonRelease.h"
#include "card/input/DragCorrector.h"
#include "card/object/PokerCardDrag.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace cardtest {
namespace {

using engine::Vec2;
using engine::Vec3;

// The screen width spans 800 design units in both sizes. At 1080 pixels the ratio is 1.35, so 1080
// pixels to the right are 800 units; at 1280 it is 1.6, so the corner, 640 by 384 pixels from the
// centre, is (400, 240).
TEST_F(CardTest, GetLocalPosMeasuresFromTheScreenCentreInDesignUnits) {
    backend.SetScreenSize(1080, 1920);
    EXPECT_EQ(ButtonDrag::GetLocalPos({540, 960}), Vec3(0, 0, 0));
    const Vec3 right = ButtonDrag::GetLocalPos({540 + 1080, 960});
    EXPECT_NEAR(right.x, 800, 1e-3);
    backend.SetScreenSize(1280, 768);
    EXPECT_NEAR(ButtonDrag::GetLocalPos({1280, 768}).x, 400, 1e-3);
    EXPECT_NEAR(ButtonDrag::GetLocalPos({1280, 768}).y, 240, 1e-3);
}

// The threshold is 6 pixels at 210 dpi, scaled by the density and cut to a whole number: 160 * 6 /
// 210 is 4.57 and gives 4. A density of zero or less gives 0.
TEST_F(CardTest, TheDragThresholdFollowsTheScreenDensity) {
    const struct {
        float dpi;
        int threshold;
    } cases[] = {{420, 12}, {160, 4}, {210, 6}, {0, 0}, {-5, 0}};
    for (const auto& c : cases) EXPECT_EQ(DragCorrector::Threshold(c.dpi, 6, 210), c.threshold) << c.dpi;
    engine::Screen::dpi = 420;
    canvas->AddComponent<DragCorrector>();
    // The component applies its threshold to the input system within this frame, using the density
    // set before it was added.
    Step();
    EXPECT_EQ(engine::Input::pixelDragThreshold(), 12);
}

// Adds a 200 by 200 button whose single and double taps are written to one log, so a test can
// check both their number and their order.
class TapArea : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        area = canvas->CreateChild("area");
        area->SetSizeDelta({200, 200});
        area->AddComponent<engine::Image>();
        area->AddComponent<engine::Button>();
        taps = &area->AddComponent<ButtonDouble>();
        taps->OnClick = [this](Vec3 p) { log.push_back("single x" + std::to_string(static_cast<int>(p.x))); };
        taps->OnDoubleClicked = [this] { log.push_back("double"); };
        Step();
    }
    // Press and release get a frame each, so a tap costs two backend frames on top of the waits
    // passed to Run.
    void TapAt(Vec2 at) {
        backend.PointerDown(at);
        Step();
        backend.PointerUp(at);
        Step();
    }
    engine::Node* area = nullptr;
    ButtonDouble* taps = nullptr;
    std::vector<std::string> log;
};

TEST_F(TapArea, TwoQuickTapsAreOneDoubleTapAndSlowOnesTwoSingles) {
    const float dt = 0.05f;
    // 0.2 s apart: one double tap, no single tap.
    TapAt({10, 0});
    Run(0.1f, dt);
    TapAt({10, 0});
    // Waits well past the 0.3 s limit, so a late single tap would still show up in the log and
    // fail the comparison.
    Run(0.6f, dt);
    EXPECT_EQ(log, std::vector<std::string>{"double"});

    // 0.45 s apart: two single taps, each reported 0.3 s after it (and where the pointer is).
    log.clear();
    TapAt({30, 0});
    // 0.35 s outlasts the 0.3 s wait, so the first tap is already reported when the second one
    // starts and cannot pair with it.
    Run(0.35f, dt);
    EXPECT_EQ(log, std::vector<std::string>{"single x30"});
    TapAt({60, 0});
    Run(0.6f, dt);
    EXPECT_EQ(log, (std::vector<std::string>{"single x30", "single x60"}));
}

// The two checks bracket the 0.3 s wait: nothing is logged 0.2 s after the tap, and one entry is
// there after 0.35 s.
TEST_F(TapArea, ASingleTapIsReportedAfterTheWaitNotBefore) {
    TapAt({0, 0});
    Run(0.2f);
    EXPECT_TRUE(log.empty());
    Run(0.15f);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(CardTest, ReleaseTellsTheSwipeDirection) {
    engine::Node* area = canvas->CreateChild("swipe");
    area->SetSizeDelta({400, 200});
    area->AddComponent<engine::Image>();
    auto& release = area->AddComponent<ButtonRelease>();
    std::vector<int> directions;
    release.DragAction = [&](int d) { directions.push_back(d); };
    area->AddComponent<ButtonDrag>().IsEnable = false;  // a drag target, so the press can drag
    Step();
    // Down, move and up happen in separate frames. A positive dx ends to the right of the press
    // and is reported as -1, a negative one as 1; a press released where it began gives 0.
    auto swipe = [&](float dx) {
        backend.PointerDown({0, 0});
        Step();
        backend.PointerMove({dx, 0});
        Step();
        backend.PointerUp({dx, 0});
        Step();
    };
    swipe(80);
    swipe(-80);
    backend.PointerDown({0, 0});
    Step();
    backend.PointerUp({0, 0});
    Step();
    EXPECT_EQ(directions, (std::vector<int>{-1, 1, 0}));
    // The area must be back at its normal size once the presses are over.
    EXPECT_EQ(area->LocalScale().x, 1.0f);
}

// Covers the drag handler called directly with no selection, then a real pointer drag of two
// cards, then a plain press and release.
TEST_F(CardTest, DraggingACardMovesTheTablesSelection) {
    PokerCard* pressed = Make(Suit::Heart, 6, 0);
    PokerCard* other = Make(Suit::Spade, 5, 0);
    pressed->SetIsBack(false);
    other->SetIsBack(false);
    other->SetCurrentAndTarget({0, -22, 0});
    int releases = 0;
    bool draggedAtRelease = false;
    pressed->OnCardReleaseAction = [&](PokerCard* c) {
        ++releases;
        // Copied inside the callback, so the checks below see the flag as it was at the moment of
        // release.
        draggedAtRelease = c->DragOrNot;
    };
    Step();

    // Not part of the selection: marked dragged, nothing moves.
    auto* drag = pressed->DragAndDropController;
    ASSERT_NE(drag, nullptr);
    drag->OnDragDelta({30, 0, 0});
    EXPECT_TRUE(pressed->DragOrNot);
    EXPECT_EQ(pressed->CurentPosition(), Vec3(0, 0, 0));

    // With a selection, every held card follows and goes under the flight container.
    pressed->DragOrNot = false;
    table.held = {pressed, other};
    // Pressed on its visible strip, above the card lying on it.
    backend.PointerDown({0, 45});
    Step();
    backend.PointerMove({40, 75});
    Step();
    backend.PointerMove({100, 95});
    Step();
    // The cards move by the pointer's whole travel since the press, from (0, 45) to (100, 95),
    // which is (100, 50). The other card started at y -22 and ends at 28, so the gap of 22 between
    // them is kept.
    EXPECT_EQ(pressed->mTransform->LocalPosition(), Vec3(100, 50, 0));
    EXPECT_EQ(other->mTransform->LocalPosition(), Vec3(100, 28, 0));
    EXPECT_EQ(other->mTransform->Parent(), table.flight);
    backend.PointerUp({100, 95});
    Step();
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(draggedAtRelease);

    // A release without a drag still reaches the page, not marked dragged.
    pressed->DragOrNot = false;
    table.held.clear();
    // The pressed card now lies at y 50, so 95 is again 45 above its centre, on the strip used
    // before.
    backend.PointerDown({100, 95});
    Step();
    backend.PointerUp({100, 95});
    Step();
    EXPECT_EQ(releases, 2);
    EXPECT_FALSE(draggedAtRelease);
}

// Both the drag and the face button are switched off before the first frame; the 50 unit move must
// then leave draging and DragOrNot false.
TEST_F(CardTest, ADragComponentNotEnabledIgnoresItsEvents) {
    PokerCard* card = Make(Suit::Club, 2, 0);
    card->SetIsBack(false);
    card->SetDragIsEnable(false);
    card->SetFaceButtonEnabled(false);
    Step();
    backend.PointerDown({0, 0});
    Step();
    backend.PointerMove({50, 0});
    Step();
    EXPECT_FALSE(card->DragAndDropController->draging);
    EXPECT_FALSE(card->DragOrNot);
    backend.PointerUp({50, 0});
    Step();
}

} // namespace
} // namespace cardtest
