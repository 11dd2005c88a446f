/*
 * Checks which font files the game picks and whether its own fonts can take the place of DejaVu.
 * The fixture points the asset root at the source tree, and one test swaps fontconfig's current
 * configuration for an empty one to force the fallback. The last test gathers the characters of
 * the game's texts and compares both font families glyph by glyph. Asset root and fontconfig
 * configuration are shared by the whole process, so each is put back after use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <nlohmann/json.hpp>

#include "engine/backend/sdl/FontFiles.h"
#include "engine/core/Assets.h"

namespace {

namespace fs = std::filesystem;
using engine::FontFiles;

const fs::path kAssets = fs::path(CARDMERE_SOURCE_DIR) / "assets";

class FontFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::Assets::Root();
        engine::Assets::SetRoot(kAssets.string());
    }
    void TearDown() override { engine::Assets::SetRoot(saved_); }
    std::string saved_;
};

TEST_F(FontFilesTest, FindsDejaVuThroughFontconfigAndRefusesOtherFamilies) {
    // fonts-dejavu-core is one of the packages the build installs.
    EXPECT_EQ(fs::path(FontFiles::Find(false)).filename(), "DejaVuSans.ttf");
    EXPECT_EQ(fs::path(FontFiles::Find(true)).filename(), "DejaVuSans-Bold.ttf");
    // fontconfig always offers something; a stand-in family would break the layouts.
    EXPECT_EQ(FontFiles::Lookup("Cardmere No Such Family", false), "");
}

TEST_F(FontFilesTest, WithoutDejaVuTheGameUsesItsOwnFont) {
    FcConfig* empty = FcConfigCreate();  // no font folders at all
    ASSERT_TRUE(FcConfigBuildFonts(empty));
    ASSERT_TRUE(FcConfigSetCurrent(empty));
    FcConfigDestroy(empty);  // the current config holds its own reference
    // Both answers are taken while the empty configuration is current and compared only after the
    // normal one is back, so later tests find the installed fonts again.
    const std::string regular = FontFiles::Find(false);
    const std::string bold = FontFiles::Find(true);
    FcConfig* normal = FcInitLoadConfigAndFonts();
    FcConfigSetCurrent(normal);
    FcConfigDestroy(normal);
    EXPECT_EQ(regular, (kAssets / "Fonts/CardmereSans.ttf").string());
    EXPECT_EQ(bold, (kAssets / "Fonts/CardmereSans-Bold.ttf").string());
}

// Every string of the layouts and of the catalogue's text table.
void CollectText(const nlohmann::json& j, std::u32string& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The lead byte gives the length n, and 0x7F >> n masks off its marker bits. For é, bytes
        // C3 A9, n is 2: C3 & 1F = 3, then 3 << 6 | 29 (hex) = E9. The bound on i + k keeps a
        // sequence cut off at the end from reading past the string.
        for (size_t i = 0; i < s.size();) {  // UTF-8 to code points
            const unsigned char c = static_cast<unsigned char>(s[i]);
            const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            char32_t cp = n == 1 ? c : c & (0x7F >> n);
            for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
            out += cp;
            i += n;
        }
    } else if (j.is_structured()) {
        // For an object this visits the values only, so key names add no characters.
        for (const auto& v : j) CollectText(v, out);
    }
}

TEST(FallbackFont, CoversTheGamesTextsWithDejaVusMetrics) {
    std::u32string text;
    for (const char* folder : {"Scenes", "Prefabs"})
        for (const auto& f : fs::recursive_directory_iterator(kAssets / folder))
            if (f.path().extension() == ".json") CollectText(nlohmann::json::parse(std::ifstream(f.path()), nullptr, false), text);
    // With exceptions turned off, a file that does not parse gives a discarded value. That is
    // neither string nor structure, so CollectText adds nothing for it.
    CollectText(nlohmann::json::parse(std::ifstream(fs::path(CARDMERE_SOURCE_DIR) / "tools/catalogue/English.json"),
                                      nullptr, false),
                text);
    // Adds the 95 printable ASCII characters, 0x20 to 0x7E, since texts put together at run time
    // may use ones that no file contains.
    for (char32_t c = 0x20; c < 0x7F; ++c) text += c;
    text += U"é à ç ü ñ Œ — “” ’ … €";
    const std::set<char32_t> chars(text.begin(), text.end());
    ASSERT_GT(chars.size(), 95u);

    ASSERT_EQ(TTF_Init(), 0);
    const struct { const char* dejavu; const char* ours; } pairs[] = {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Fonts/CardmereSans.ttf"},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "Fonts/CardmereSans-Bold.ttf"},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.ours);
        TTF_Font* theirs = TTF_OpenFont(p.dejavu, 40);
        TTF_Font* ours = TTF_OpenFont((kAssets / p.ours).c_str(), 40);
        ASSERT_NE(theirs, nullptr);
        ASSERT_NE(ours, nullptr) << TTF_GetError();
        // Unhinted, both give the source's own advances and extents.
        TTF_SetFontHinting(theirs, TTF_HINTING_NONE);
        TTF_SetFontHinting(ours, TTF_HINTING_NONE);
        EXPECT_EQ(TTF_FontAscent(ours), TTF_FontAscent(theirs));
        EXPECT_EQ(TTF_FontDescent(ours), TTF_FontDescent(theirs));
        EXPECT_EQ(TTF_FontLineSkip(ours), TTF_FontLineSkip(theirs));
        for (char32_t c : chars) {
            // Control characters such as line breaks occur in the texts but need no glyph.
            if (c < 0x20 || c == 0x7F) continue;
            // An assertion, so that metrics are never requested for a glyph the font lacks.
            ASSERT_TRUE(TTF_GlyphIsProvided32(ours, c)) << "U+" << std::hex << static_cast<unsigned>(c);
            // SDL_ttf fills these in the order minx, maxx, miny, maxy, advance; index 3 is thus
            // the top and 4 the advance.
            int a[5], b[5];
            ASSERT_EQ(TTF_GlyphMetrics32(theirs, c, &a[0], &a[1], &a[2], &a[3], &a[4]), 0);
            ASSERT_EQ(TTF_GlyphMetrics32(ours, c, &b[0], &b[1], &b[2], &b[3], &b[4]), 0);
            // The advance must match exactly, because differences would add up along a line and
            // change its width. The top may differ by one pixel at size 40.
            EXPECT_EQ(b[4], a[4]) << "advance of U+" << std::hex << static_cast<unsigned>(c);
            EXPECT_NEAR(b[3], a[3], 1) << "top of U+" << std::hex << static_cast<unsigned>(c);
        }
        TTF_CloseFont(theirs);
        TTF_CloseFont(ours);
    }
    TTF_Quit();
}

} // namespace
