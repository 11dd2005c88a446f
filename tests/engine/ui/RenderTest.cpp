#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "UiTestSupport.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Text.h"

using namespace engine;
using uitest::Picture;
using uitest::TempDir;

namespace {

struct RenderTest : uitest::UiTest {
    TempDir out;
    std::shared_ptr<Sprite> swatch;

    // On black: the swatch SVG (100 x 60) at (-250, 100), and again turned 30 degrees and
    // half transparent at (250, -210); a white box at (250, 100) with a
    // half-transparent black box over its left half; a two-size label along y = -100.
    void BuildScene() {
        swatch = Sprite::FromFile(uitest::Fixture("swatch.svg"), "Test");
        ASSERT_NE(swatch, nullptr);
        Node* canvas = MakeCanvas();
        auto& pic = Place(canvas, "pic", {-250, 100}, {10, 10})->AddComponent<Image>();
        pic.SetSprite(swatch);
        pic.SetNativeSize();
        Node* turned = Place(canvas, "turned", {250, -210}, {100, 60});
        turned->SetLocalEulerAngles({0, 0, 30});
        auto& faded = turned->AddComponent<Image>();
        faded.SetSprite(swatch);
        faded.color = {1, 1, 1, 0.5f};
        Place(canvas, "white", {250, 100}, {120, 80})->AddComponent<Image>();
        Place(canvas, "shade", {220, 100}, {60, 80})->AddComponent<Image>().color = {0, 0, 0, 0.5f};
        auto& label = Place(canvas, "label", {0, -100}, {600, 100})->AddComponent<Text>();
        label.text = "HH<size=48>HH</size>";
        label.fontSize = 16;
        label.color = Color::White();
        label.alignment = TextAnchor::MiddleLeft;
    }

    Picture Shoot(HeadlessBackend& hb, const std::string& name) {
        Picture p;
        std::string error;
        const std::string file = out / name;
        EXPECT_TRUE(hb.Screenshot(file, &error)) << error;
        EXPECT_TRUE(p.Load(file));
        EXPECT_EQ(p.w, Screen::width);
        EXPECT_EQ(p.h, Screen::height);
        if (const char* keep = std::getenv("CARDMERE_KEEP_SHOTS")) {
            std::filesystem::copy_file(file, std::string(keep) + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return p;
    }
};

bool Near(SDL_Color c, int r, int g, int b, int tol = 6) {
    return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
}
std::string Str(SDL_Color c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Ink height of the first and the last glyph in a band of rows: glyphs are runs of
// lit columns (an H's bar joins its stems).
struct Ink { int left = 0, right = 0, leftBottom = 0, rightBottom = 0, glyphs = 0; };
Ink MeasureInk(const Picture& p, int top, int bottom) {
    struct Glyph { int top = 1 << 30, bottom = -1; };
    std::vector<Glyph> glyphs;
    bool inGlyph = false;
    for (int x = 0; x < p.w; ++x) {
        int t = -1, b = -1;
        for (int y = top; y < bottom; ++y)
            if (p.At(x, y).r > 128) {
                if (t < 0) t = y;
                b = y;
            }
        if (t < 0) {
            inGlyph = false;
            continue;
        }
        if (!inGlyph) glyphs.emplace_back();
        inGlyph = true;
        glyphs.back().top = std::min(glyphs.back().top, t);
        glyphs.back().bottom = std::max(glyphs.back().bottom, b);
    }
    Ink ink;
    ink.glyphs = static_cast<int>(glyphs.size());
    if (glyphs.empty()) return ink;
    ink.left = glyphs.front().bottom - glyphs.front().top + 1;
    ink.right = glyphs.back().bottom - glyphs.back().top + 1;
    ink.leftBottom = glyphs.front().bottom;
    ink.rightBottom = glyphs.back().bottom;
    return ink;
}

int Row(float designY) { return static_cast<int>(Screen::height - Screen::DesignToPixels({0, designY}).y); }

} // namespace

TEST_F(RenderTest, ScreenshotShowsSpriteTextAndAlphaWhereTheyWerePlaced) {
    HeadlessBackend hb(1280, 768);
    BuildScene();
    hb.Step();
    const Picture p = Shoot(hb, "scene-1x.png");

    // The swatch: blue circle in the middle, red sides, its green stripe on top (not flipped).
    EXPECT_TRUE(Near(p.AtDesign({-250, 100}), 0x20, 0x40, 0xe0)) << Str(p.AtDesign({-250, 100}));
    EXPECT_TRUE(Near(p.AtDesign({-292, 100}), 0xd0, 0x20, 0x20)) << Str(p.AtDesign({-292, 100}));
    EXPECT_TRUE(Near(p.AtDesign({-250, 126}), 0x20, 0xc0, 0x40)) << Str(p.AtDesign({-250, 126}));
    EXPECT_TRUE(Near(p.AtDesign({-250, 74}), 0xd0, 0x20, 0x20)) << Str(p.AtDesign({-250, 74}));
    EXPECT_TRUE(Near(p.AtDesign({-305, 100}), 0, 0, 0));  // just outside: background
    // Turned and faded: half its colours over black; the stripe is turned with it.
    EXPECT_TRUE(Near(p.AtDesign({250, -210}), 0x10, 0x20, 0x70)) << Str(p.AtDesign({250, -210}));
    const Vec2 stripe = Affine::TRS({250, -210}, 30, {1, 1}).Apply({0, 26});
    EXPECT_TRUE(Near(p.AtDesign(stripe), 0x10, 0x60, 0x20)) << Str(p.AtDesign(stripe));

    // Half-transparent black over white: mid grey; the uncovered half stays white.
    EXPECT_TRUE(Near(p.AtDesign({220, 100}), 128, 128, 128, 3)) << Str(p.AtDesign({220, 100}));
    EXPECT_TRUE(Near(p.AtDesign({280, 100}), 255, 255, 255, 0));
    EXPECT_TRUE(Near(p.AtDesign({320, 100}), 0, 0, 0, 0));

    // The label's band: the size-48 run stands about three times as tall as the size-16
    // run, and both sit on one baseline.
    const Ink ink = MeasureInk(p, Row(-50), Row(-150));
    ASSERT_EQ(ink.glyphs, 4);
    EXPECT_GT(ink.left, 12);  // 16 units at 1.6 px each: a capital H of ~19 px
    EXPECT_GT(ink.right, ink.left * 2.5);
    EXPECT_NEAR(ink.leftBottom, ink.rightBottom, 1);
}

TEST_F(RenderTest, SpritesAndTextRenderAtTwiceThePixels) {
    HeadlessBackend hb(1280, 768);
    BuildScene();
    hb.Step();
    const Ink one = MeasureInk(Shoot(hb, "scene-1x.png"), Row(-50), Row(-150));
    const int texturesAt1x = hb.CachedSpriteTextures();
    EXPECT_EQ(texturesAt1x, 1);

    hb.SetScreenSize(2560, 1536);
    hb.Step();
    const Picture p = Shoot(hb, "scene-2x.png");
    EXPECT_TRUE(Near(p.AtDesign({-250, 100}), 0x20, 0x40, 0xe0)) << Str(p.AtDesign({-250, 100}));
    EXPECT_TRUE(Near(p.AtDesign({-250, 127}), 0x20, 0xc0, 0x40)) << Str(p.AtDesign({-250, 127}));
    EXPECT_TRUE(Near(p.AtDesign({220, 100}), 128, 128, 128, 3));
    // Text is set again at the new scale, not stretched: twice the pixels tall.
    const Ink two = MeasureInk(p, Row(-50), Row(-150));
    EXPECT_EQ(two.glyphs, 4);
    EXPECT_NEAR(two.left, 2 * one.left, 2);
    EXPECT_NEAR(two.right, 2 * one.right, 2);

    // A steady scene reuses its textures frame after frame.
    const int sprites = hb.CachedSpriteTextures(), texts = hb.CachedTextTextures();
    for (int i = 0; i < 5; ++i) Shoot(hb, "again.png");
    EXPECT_EQ(hb.CachedSpriteTextures(), sprites);
    EXPECT_EQ(hb.CachedTextTextures(), texts);
}

TEST_F(RenderTest, ScaledSpritesGetTheirOwnRasterStep) {
    HeadlessBackend hb(1280, 768);
    BuildScene();
    Node* pic = Engine::Get().Find("Canvas/pic");
    hb.Step();
    Shoot(hb, "a.png");
    EXPECT_EQ(hb.CachedSpriteTextures(), 1);
    pic->SetLocalScale({2, 2, 1});
    Shoot(hb, "b.png");
    EXPECT_EQ(hb.CachedSpriteTextures(), 2);
    pic->SetLocalScale({1, 1, 1});  // back: the first texture again
    Shoot(hb, "c.png");
    EXPECT_EQ(hb.CachedSpriteTextures(), 2);
    // A turn about y narrows the card but keeps its height, and its texture.
    pic->SetLocalEulerAngles({0, 80, 0});
    Shoot(hb, "d.png");
    EXPECT_EQ(hb.CachedSpriteTextures(), 2);
}

TEST_F(RenderTest, BadPicturesAndPathsAreLoggedNotFatal) {
    HeadlessBackend hb(320, 192);
    Node* canvas = MakeCanvas();
    // Measures fine (the header is right) but cannot be decoded.
    auto bytes = std::make_shared<const std::string>(std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x08\0\0\0\x08", 24) +
                                                     "junk");
    auto broken = Sprite::FromBytes("broken", "Test", Sprite::Format::Png, bytes, "broken.png");
    ASSERT_NE(broken, nullptr);
    Place(canvas, "b", {0, 0}, {50, 50})->AddComponent<Image>().SetSprite(broken);
    hb.Step();
    LogCapture log;
    std::string error;
    EXPECT_TRUE(hb.Screenshot(out / "broken.png", &error)) << error;
    EXPECT_TRUE(hb.Screenshot(out / "broken2.png", &error)) << error;
    EXPECT_EQ(log.Count(LogType::Error), 1);  // once, not every frame
    EXPECT_TRUE(log.Contains("broken.png"));
    EXPECT_FALSE(hb.Screenshot("/nonexistent-dir/x.png", &error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

namespace {
// Bounding box of lit pixels (pixel rows top down) inside a pixel rectangle.
struct Box { int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1; bool Empty() const { return x1 < 0; } };
Box InkBox(const Picture& p, int x0, int y0, int x1, int y1) {
    Box b;
    for (int y = std::max(0, y0); y < std::min(p.h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(p.w, x1); ++x)
            if (p.At(x, y).r > 128) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}
} // namespace

TEST_F(RenderTest, TextSitsWhereItsAlignmentSaysAndWrapsToItsWidth) {
    HeadlessBackend hb(1280, 768);
    Node* canvas = MakeCanvas();
    // Nine 240 x 120 cells, one per anchor, each with a framed label.
    for (int i = 0; i < 9; ++i) {
        const Vec2 centre{-260.0f + 260.0f * (i % 3), 150.0f - 150.0f * (i / 3)};
        auto& t = Place(canvas, "t" + std::to_string(i), centre, {240, 120})->AddComponent<Text>();
        t.text = "Hxy";
        t.fontSize = 24;
        t.color = Color::White();
        t.alignment = static_cast<TextAnchor>(i);
    }
    hb.Step();
    const Picture p = Shoot(hb, "alignment.png");
    const float k = 1 / Screen::DesignRatio();
    for (int i = 0; i < 9; ++i) {
        const Vec2 centre{-260.0f + 260.0f * (i % 3), 150.0f - 150.0f * (i / 3)};
        const Vec2 lt = Screen::DesignToPixels({centre.x - 120, centre.y + 60});
        const int cx0 = static_cast<int>(lt.x), cy0 = static_cast<int>(Screen::height - lt.y);
        const int cw = static_cast<int>(240 * k), ch = static_cast<int>(120 * k);
        const Box b = InkBox(p, cx0, cy0, cx0 + cw, cy0 + ch);
        ASSERT_FALSE(b.Empty()) << i;
        const int left = b.x0 - cx0, right = cx0 + cw - 1 - b.x1;
        const int above = b.y0 - cy0, below = cy0 + ch - 1 - b.y1;
        switch (i % 3) {
            case 0: EXPECT_LT(left, 6) << i; break;
            case 1: EXPECT_NEAR(left, right, 6) << i; break;
            case 2: EXPECT_LT(right, 6) << i; break;
        }
        // The line box holds ascent and descent; ink sits inside it.
        switch (i / 3) {
            case 0: EXPECT_LT(above, 15) << i; break;
            case 1: EXPECT_NEAR(above, below, 12) << i; break;
            case 2: EXPECT_LT(below, 15) << i; break;
        }
    }
}

TEST_F(RenderTest, LongTextWrapsInsideItsRectangle) {
    HeadlessBackend hb(1280, 768);
    Node* canvas = MakeCanvas();
    auto& t = Place(canvas, "t", {0, 0}, {200, 200})->AddComponent<Text>();
    t.text = "The quick brown fox jumps over the lazy dog again and again";
    t.fontSize = 20;
    t.bold = true;
    t.color = Color::White();
    t.alignment = TextAnchor::UpperCenter;
    hb.Step();
    const Picture wrapped = Shoot(hb, "wrapped.png");
    const Box w = InkBox(wrapped, 0, 0, wrapped.w, wrapped.h);
    const float k = 1 / Screen::DesignRatio();
    EXPECT_LE(w.x1 - w.x0 + 1, static_cast<int>(200 * k) + 1);
    EXPECT_GT(w.y1 - w.y0, static_cast<int>(3 * 20 * k));  // four lines or more

    t.wrap = false;
    const Picture line = Shoot(hb, "unwrapped.png");
    const Box u = InkBox(line, 0, 0, line.w, line.h);
    EXPECT_GT(u.x1 - u.x0, static_cast<int>(400 * k));  // runs over both edges
    EXPECT_LT(u.y1 - u.y0, static_cast<int>(1.5f * 20 * k));
}
