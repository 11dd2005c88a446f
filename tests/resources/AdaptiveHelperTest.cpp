/*
 * Checks how nodes and cameras adapt to screens that are not 5:3, and with them the spinning
 * component and the store link template. Most layout tests set Screen first, then let Adapted
 * build a node and run one frame, and compare the result with the factor held in Config. That
 * factor is kept once measured, so Config has to be reset between screens.
 */
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "resources/AdaptiveHelper.h"
#include "resources/CameraAspectScale.h"
#include "resources/Config.h"
#include "resources/Rotate.h"

using namespace engine;

namespace {

// Screen's size is static and the tests overwrite it, so TearDown puts back 1280x768, the 5:3
// shape at which nothing is adapted.
struct AdaptTest : ::testing::Test {
    void SetUp() override { Engine::Reset(); Config::Reset(); }
    void TearDown() override { Engine::Reset(); Config::Reset(); Screen::width = 1280; Screen::height = 768; }
};

struct AspectCase { int w, h; SizeType type; float factor; };

TEST_F(AdaptTest, MeasuresTheScreenOncePerRun) {
    // The expected factors are the aspect divided by 5/3: 1280/720 is 1.7778, which gives 1.0667,
    // and 1024/768 is 1.3333, which gives 0.8. 1283/768 is about 1.6706, only 0.004 over 5/3, so
    // its type stays None although its factor is not exactly 1.
    const AspectCase cases[] = {
        {1280, 768, SizeType::None, 1.0f},
        {1280, 720, SizeType::CalcWidth, 1.0667f},
        {1024, 768, SizeType::CalcHeight, 0.8f},
        {1283, 768, SizeType::None, 1.0026f},  // within 0.01 of 5:3
    };
    for (const auto& c : cases) {
        Config::Reset();
        AdaptiveHelper::MeasureScreen(c.w, c.h);
        EXPECT_EQ(Config::SizeType, c.type) << c.w << "x" << c.h;
        EXPECT_NEAR(Config::SizeFactor(), c.factor, 1e-3) << c.w << "x" << c.h;
        // A square screen would give another result if it were measured; the width staying at c.w
        // shows that the call changed nothing.
        AdaptiveHelper::MeasureScreen(800, 800);  // later instances reuse the result
        EXPECT_EQ(Config::ScreenWidthS, c.w);
    }
}

// Set Screen before calling this. The flags are set after AddComponent and before the single Step,
// in which the component applies them.
Node* Adapted(SetScaleType scaleType, bool size, bool pos, bool threeD) {
    Node* n = Engine::Get().CreateNode("n");
    n->EnableRect();
    n->SetSizeDelta({100, 50});
    n->SetAnchoredPosition({40, 30});
    auto& a = n->AddComponent<AdaptiveHelper>();
    a.SetScaleType = scaleType;
    a.IsSetSize = size;
    a.IsSetAnchoredPosition = pos;
    a.IsSetWith3DObject = threeD;
    Engine::Get().Step(0.016f);
    return n;
}

// With a factor of 1.0667 the width goes from 100 to 106.67 and x from 40 to 42.67, while height
// and y stay.
TEST_F(AdaptTest, WideScreenStretchesWidthAndX) {
    Screen::width = 1280; Screen::height = 720;
    Node* n = Adapted(SetScaleType::All, true, true, true);
    const float f = Config::SizeFactor();
    EXPECT_NEAR(n->SizeDelta().x, 100 * f, 1e-3);
    EXPECT_FLOAT_EQ(n->SizeDelta().y, 50);
    EXPECT_NEAR(n->AnchoredPosition().x, 40 * f, 1e-3);
    EXPECT_FLOAT_EQ(n->AnchoredPosition().y, 30);
    EXPECT_NEAR(n->LocalScale().x, f, 1e-5);
    EXPECT_FLOAT_EQ(n->LocalScale().y, 1);  // a 3D object only adapts on narrow screens
}

// With a factor of 0.8 the height goes from 50 to 62.5, y from 30 to 37.5, and both scales to
// 1.25.
TEST_F(AdaptTest, NarrowScreenDividesHeightAndY) {
    Screen::width = 1024; Screen::height = 768;
    Node* n = Adapted(SetScaleType::OnlyWidth, true, true, true);
    EXPECT_FLOAT_EQ(n->SizeDelta().x, 100);
    EXPECT_NEAR(n->SizeDelta().y, 50 / 0.8f, 1e-3);
    EXPECT_NEAR(n->AnchoredPosition().y, 30 / 0.8f, 1e-3);
    // OnlyWidth keeps its scale on a narrow screen; the 3D rule divides both axes.
    EXPECT_NEAR(n->LocalScale().x, 1 / 0.8f, 1e-5);
    EXPECT_NEAR(n->LocalScale().y, 1 / 0.8f, 1e-5);
}

TEST_F(AdaptTest, DesignAspectChangesNothing) {
    Screen::width = 1280; Screen::height = 768;
    Node* n = Adapted(SetScaleType::All, true, true, true);
    EXPECT_EQ(n->SizeDelta(), Vec2(100, 50));
    EXPECT_EQ(n->AnchoredPosition(), Vec2(40, 30));
    EXPECT_EQ(n->LocalScale(), Vec3(1, 1, 1));
}

TEST_F(AdaptTest, CameraZoomOnNarrowScreensOnly) {
    struct Case { int w, h; float expected; };
    // The expected sizes fit an adjustor of 1.5 divided by the aspect: 1.125 at 1024x768 is
    // applied, while 0.9 at 1280x768, 2 at 768x1024 and 2.5 at 600x1000 leave the size at 1.
    const Case cases[] = {{1024, 768, 1.125f}, {1280, 768, 1.0f}, {768, 1024, 1.0f}, {600, 1000, 1.0f}};
    for (const auto& c : cases) {
        Screen::width = c.w; Screen::height = c.h;
        Node* n = Engine::Get().CreateNode("cam");
        auto& cam = n->AddComponent<Camera>();
        Engine::Get().BeginInstantiate();
        n->AddComponent<CameraAspectScale>();
        Engine::Get().EndInstantiate();
        // 0.75 and narrower gets an adjustor of 2 or more and is left alone.
        EXPECT_NEAR(cam.orthographicSize, c.expected, 1e-4) << c.w << "x" << c.h;
        Node::Destroy(n);
        Engine::Get().Step(0.016f);
    }
}

TEST_F(AdaptTest, RotateSpinsOnGameTime) {
    Node* n = Engine::Get().CreateNode("spin");
    n->SetLocalEulerAngles({10, 20, 30});
    n->AddComponent<Rotate>();
    // Ten steps of 0.1 s make one second, at 100 degrees a second about y: 20 becomes 120.
    for (int i = 0; i < 10; ++i) Engine::Get().Step(0.1f);
    EXPECT_NEAR(n->LocalEulerAngles().y, 20 + 100 * 1.0f, 1e-3);
    EXPECT_FLOAT_EQ(n->LocalEulerAngles().z, 30);
}

TEST_F(AdaptTest, StoreLinkFillsAllSixReferrerKeys) {
    const std::string link = Config::AppMoreGameLink();
    size_t n = 0;
    // Searching on from p + 1 moves past the match just counted; from p the loop would find it
    // again for ever.
    for (size_t p = link.find("{1}"); p != std::string::npos; p = link.find("{1}", p + 1)) ++n;
    EXPECT_EQ(n, 6u);
    // %3D and %26 are an encoded = and &, which keep the whole referrer inside one query
    // parameter.
    EXPECT_NE(link.find("details?id={0}&referrer=utm_source%3D{1}%26"), std::string::npos);
}

} // namespace
