/*
 * Checks how pictures, sounds, templates and ZIP bundles are found by name, measured and refused.
 * Small helpers make SVG, PNG and ZIP bytes, which are either written under a temporary folder
 * that becomes the asset root, or handed straight to Bundle::FromBytes and Sprite::FromBytes.
 * Refused input shows up twice, as a null or absent result and as a line in the log. So a
 * LogCapture has to exist before the load whose messages it counts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <zip.h>

#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/resources/Bundle.h"
#include "engine/resources/Resources.h"

using namespace engine;
using uitest::TempDir;
using uitest::UiTest;

namespace {

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// loaded right after. Binary mode keeps the PNG bytes from being altered by newline translation.
void Write(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Svg(int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" fill=\"#ff0000\"/></svg>";
}

// A real PNG of w x h pixels, through SDL_image.
std::string Png(int w, int h) {
    // The picture takes a detour through a file, as IMG_SavePNG writes to a path. The bytes are
    // copied into the returned string before dir goes out of scope.
    TempDir dir;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    const std::string file = dir / "p.png";
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Builds a ZIP in memory from (name, bytes) pairs.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    // zip_close gives up the archive's reference to the source. This extra one keeps the buffer
    // alive so that it can be read back afterwards, and zip_source_free below releases it.
    zip_source_keep(src);
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    for (const auto& [name, bytes] : entries) {
        // The last argument, 0, means libzip neither copies nor frees the data. It reads it in
        // zip_close, so the strings in entries must live until then.
        zip_source_t* s = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
        zip_file_add(za, name.c_str(), s, ZIP_FL_OVERWRITE);
    }
    zip_close(za);
    std::string out;
    zip_source_open(src);
    zip_source_seek(src, 0, SEEK_END);
    // The size is the position at the end of the source; the second seek goes back to the start,
    // or the read would yield nothing.
    out.resize(static_cast<size_t>(zip_source_tell(src)));
    zip_source_seek(src, 0, SEEK_SET);
    zip_source_read(src, out.data(), out.size());
    zip_source_close(src);
    zip_source_free(src);
    zip_error_fini(&err);
    return out;
}

} // namespace

TEST_F(UiTest, FolderSpritesAreMeasuredAndNamesStayUnique) {
    TempDir root;
    Write(root / "Textures/Deck/a.png", Png(30, 12));
    Write(root / "Textures/Deck/a.svg", Svg(10, 10));  // same name: refused
    Write(root / "Textures/Deck/b.svg", Svg(36, 26));
    Write(root / "Textures/Deck/c.svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 20 8\"/>");  // size from the viewBox
    // Units are converted at 96 pixels to the inch: 1in is 96, and 72pt is also one inch, so the
    // size is 96 x 96.
    Write(root / "Textures/Deck/d.svg", R"(<svg width="1in" height="72pt"/>)");
    Write(root / "Textures/Deck/broken.svg", "not xml at all");
    // In a PNG the width is the four bytes at offset 16 and the height the four after it, high
    // byte first, so this declares 65536 x 1. The explicit length 8 is needed because the literal
    // contains zero bytes.
    Write(root / "Textures/Deck/huge.png", Png(1, 1).replace(16, 8, std::string("\x00\x01\x00\x00\x00\x00\x00\x01", 8)));
    Write(root / "Textures/Deck/notes.txt", "ignored");
    Assets::SetRoot(root.path.string());

    LogCapture log;
    const auto sprites = Resources::LoadAllSprites("Textures/Deck");
    std::vector<std::string> names;
    for (const auto& s : sprites) names.push_back(s->Name());
    // Sorted by name, with the refused files left out. The text file is passed over silently: the
    // three errors are the second "a", the broken SVG and the huge PNG.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(sprites[0]->GetFormat(), Sprite::Format::Png);
    EXPECT_EQ(sprites[0]->Size(), Vec2(30, 12));
    EXPECT_EQ(sprites[1]->Size(), Vec2(36, 26));
    EXPECT_EQ(sprites[2]->Size(), Vec2(20, 8));
    EXPECT_EQ(sprites[3]->Size(), Vec2(96, 96));
    EXPECT_EQ(sprites[1]->Folder(), "Deck");
    EXPECT_NE(sprites[0]->Id(), sprites[1]->Id());

    // One line per problem, each naming the files.
    EXPECT_EQ(log.Count(LogType::Error), 3);
    EXPECT_TRUE(log.Contains("Deck/a.png and " + root / "Textures/Deck/a.svg"));
    EXPECT_TRUE(log.Contains("broken.svg"));
    EXPECT_TRUE(log.Contains("huge.png"));

    // Emptied so that the next check can only match the message about the missing folder.
    log.Clear();
    EXPECT_TRUE(Resources::LoadAllSprites("Textures/Missing").empty());
    EXPECT_TRUE(log.Contains("Textures/Missing"));
}

TEST_F(UiTest, ClipsAndTemplatesOfAFolder) {
    TempDir root;
    Write(root / "Sounds/click.wav", "RIFF....");
    Write(root / "Sounds/click.ogg", "OggS");
    Write(root / "Sounds/shuffle.ogg", "OggS");
    Write(root / "Prefabs/WinPop.json", "{}");
    Write(root / "Prefabs/PokerCard.json", "{}");
    Write(root / "Prefabs/readme.md", "");
    Assets::SetRoot(root.path.string());
    LogCapture log;
    const auto clips = Resources::LoadAllClips("Sounds");
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].name, "click");
    EXPECT_EQ(*clips[0].bytes, "OggS");  // click.ogg sorts first and is kept
    EXPECT_EQ(clips[1].name, "shuffle");
    EXPECT_EQ(log.Count(LogType::Error), 1);
    // Only the .json files count, named without the extension and sorted, although WinPop was
    // written first.
    EXPECT_EQ(Resources::Templates(), (std::vector<std::string>{"PokerCard", "WinPop"}));
}

TEST(Bundle, PicturesAndTextsByName) {
    const std::string table = R"({"SolitaireKing": "Solitaire King"})";
    const std::string zip = Zip({
        {"icons/star.svg", Svg(40, 20)},
        {"icons/dot.png", Png(4, 3)},
        {"bad.png", "garbage"},
        {"English.txt", table},
        {"Other.json", "{}"},
        {"Plain", "raw"},
    });
    auto b = Bundle::FromBytes(zip);
    // One undecodable picture does not refuse the bundle: bad.png counts among the six entries and
    // fails only when asked for.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->EntryNames().size(), 6u);
    auto star = b->GetSprite("star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->Size(), Vec2(40, 20));
    EXPECT_EQ(b->GetSprite("star"), star);  // kept
    ASSERT_NE(b->GetSprite("dot"), nullptr);
    EXPECT_EQ(b->GetSprite("dot")->Size(), Vec2(4, 3));
    EXPECT_EQ(b->GetSprite("English"), nullptr);  // not a picture
    {
        LogCapture log;
        // The failure is remembered like a success: the second call returns null again without
        // another line in the log.
        EXPECT_EQ(b->GetSprite("bad"), nullptr);
        EXPECT_EQ(b->GetSprite("bad"), nullptr);
        EXPECT_EQ(log.Count(LogType::Error), 1);
        EXPECT_TRUE(log.Contains("bad.png"));
    }
    // Texts are found by entry name without the extension, be it .txt, .json or none. An unknown
    // or empty name gives nullopt, not an empty string.
    EXPECT_EQ(b->GetText("English"), table);
    EXPECT_EQ(b->GetText("Other"), "{}");
    EXPECT_EQ(b->GetText("Plain"), "raw");
    EXPECT_EQ(b->GetText("Missing"), std::nullopt);
    EXPECT_EQ(b->GetText(""), std::nullopt);
}

// A PNG whose header declares w x h pixels (its data is that of a 1 x 1 picture).
std::string DeclaredPng(uint32_t w, uint32_t h) {
    std::string png = Png(1, 1);
    // Writes both numbers high byte first: for 8192, the shifts by 24, 16, 8 and 0 give the bytes
    // 0, 0, 32, 0.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(h >> (24 - 8 * i));
    }
    return png;
}

// Whatever breaks a limit refuses the whole bundle with one line, before it is unpacked
// or its pictures decoded: a bomb must cost neither memory nor a frame.
TEST(Bundle, RefusesWhatIsNotASmallZip) {
    Bundle::Limits small;
    small.maxEntries = 8;
    small.maxEntryBytes = 1000;
    small.maxTotalBytes = 1500;
    small.maxPicturePixels = 100;
    small.maxTotalPixels = 150;
    std::vector<std::pair<std::string, std::string>> nine;
    for (int i = 0; i < 9; ++i) nine.push_back({"e" + std::to_string(i), "x"});
    // Rows with {} run against the default limits. With the small ones, each row breaks one limit
    // while keeping the others: two entries of 800 bytes are each under 1000 but make 1600, over
    // 1500; 11 x 10 is 110 pixels, over 100; two pictures of 100 pixels are each allowed but make
    // 200, over 150.
    const struct {
        const char* name;
        std::string bytes;
        Bundle::Limits limits;
        std::string says;
    } cases[] = {
        {"not a zip", "this is not a zip archive", {}, "not a ZIP archive"},
        {"empty", "", {}, "no data"},
        {"cut short", Zip({{"English.txt", "{}"}, {"x.svg", Svg(5, 5)}}).substr(0, 60), {}, "not a ZIP archive"},
        // 17 MiB of zeros packs into a few kilobytes.
        {"unpacks too big", Zip({{"bomb.bin", std::string(17u << 20, '\0')}, {"English", "ok"}}), {}, "bomb.bin unpacks to more than 4 MB"},
        {"too many entries", Zip(nine), small, "9 entries, more than the 8 allowed"},
        {"too much in all", Zip({{"a", std::string(800, 'a')}, {"b", std::string(800, 'b')}}), small, "unpack to more than 1500 bytes"},
        {"a huge picture", Zip({{"x.png", DeclaredPng(8192, 8192)}}), {}, "x.png is 8192 x 8192 pixels"},
        {"a picture over the area", Zip({{"x.svg", Svg(11, 10)}}), small, "x.svg is 11 x 10 pixels"},
        {"pictures over the total", Zip({{"a.svg", Svg(10, 10)}, {"b.png", DeclaredPng(10, 10)}}), small, "more pixels than allowed"},
        {"five big pictures", Zip({{"a.png", DeclaredPng(2000, 2000)}, {"b.png", DeclaredPng(2000, 2000)},
                                   {"c.png", DeclaredPng(2000, 2000)}, {"d.png", DeclaredPng(2000, 2000)},
                                   {"e.png", DeclaredPng(2000, 2000)}}), {}, "more pixels than allowed"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(Bundle::FromBytes(c.bytes, c.limits), nullptr) << c.name;
        // Must stop the test on failure, since the message below reads the first line.
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_TRUE(log.Contains("bundle refused")) << c.name;
        EXPECT_TRUE(log.Contains(c.says)) << c.name << ": " << log.Lines()[0].text;
        std::string why;
        // The same refusal again, now with why passed: the caller gets the reason as text too. The
        // log was counted before this call.
        EXPECT_EQ(Bundle::FromBytes(c.bytes, c.limits, &why), nullptr);
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
    // Right at the limits is still a bundle.
    LogCapture log;
    // The limits are inclusive: the SVG has exactly the 100 pixels one picture may have, and the
    // PNG's 50 bring the total to exactly 150.
    auto b = Bundle::FromBytes(Zip({{"a.svg", Svg(10, 10)}, {"b.png", DeclaredPng(5, 10)}, {"c", std::string(900, 'c')}}), small);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->EntryNames().size(), 3u);
    EXPECT_EQ(log.Lines().size(), 0u);
}

// One picture file may be large on each side or in all, but not gigapixels.
TEST(SpriteSize, PicturesAreBoundedByAreaAsWellAsBySide) {
    auto bytes = [](std::string b) { return std::make_shared<const std::string>(std::move(b)); };
    LogCapture log;
    // Only the declared size is measured here, as the data behind it is that of a 1 x 1 picture.
    // 4096 x 4096, about 16.8 million pixels, passes. The 6000 x 6000 SVG is refused for its area
    // of 36 million, since a side of 8000 is accepted in the first line.
    EXPECT_NE(Sprite::FromBytes("ok", "", Sprite::Format::Png, bytes(DeclaredPng(8000, 100)), "ok.png"), nullptr);
    EXPECT_NE(Sprite::FromBytes("ok", "", Sprite::Format::Png, bytes(DeclaredPng(4096, 4096)), "ok.png"), nullptr);
    EXPECT_EQ(Sprite::FromBytes("wide", "", Sprite::Format::Png, bytes(DeclaredPng(8192, 8192)), "wide.png"), nullptr);
    EXPECT_EQ(Sprite::FromBytes("svg", "", Sprite::Format::Svg, bytes(Svg(6000, 6000)), "big.svg"), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 2);
}
