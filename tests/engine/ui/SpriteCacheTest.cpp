/*
 * Stores a small picture on disk and checks when it comes back: under the same key and size, but
 * not under another size, from a damaged file or with the cache off. The folder is a static
 * setting, so the fixture points it into a fresh temp folder and clears it before that folder is
 * removed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "UiTestSupport.h"
#include "engine/resources/SpriteCache.h"

using namespace engine;

namespace {

struct SpriteCacheTest : ::testing::Test {
    uitest::TempDir dir;
    void SetUp() override { SpriteCache::SetFolder((dir.path / "sprites").string()); }
    void TearDown() override { SpriteCache::SetFolder(""); }
};

} // namespace

TEST_F(SpriteCacheTest, PicturesComeBackByContentAndSizeAndDamagedFilesAreDropped) {
    const std::uint64_t key = SpriteCache::KeyOf("<svg/>");
    EXPECT_NE(key, SpriteCache::KeyOf("<svg />"));
    // Two pixels of 4 bytes fill the 8-byte pitch, so rows have no padding and the loaded bytes
    // must equal 0 to 23 in order.
    std::vector<std::uint8_t> rows(3 * 8);  // 2 x 3 pixels with 8 bytes of pitch
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::uint8_t>(i);
    EXPECT_FALSE(SpriteCache::Load(key, 2, 3));
    SpriteCache::Store(key, 2, 3, 42, rows.data(), 8);

    auto px = SpriteCache::Load(key, 2, 3);
    ASSERT_TRUE(px);
    EXPECT_EQ(px->format, 42u);
    EXPECT_EQ(px->bytes, (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                                                    18, 19, 20, 21, 22, 23}));
    EXPECT_FALSE(SpriteCache::Load(key, 3, 2));  // another size is another picture

    // Cut short (a full disk, a crash): ignored, removed, made again next time.
    std::filesystem::path file;
    // One picture was stored in a fresh folder, so the entry found is its file.
    for (auto& e : std::filesystem::directory_iterator(dir.path / "sprites")) file = e.path();
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 1);
    EXPECT_FALSE(SpriteCache::Load(key, 2, 3));
    EXPECT_FALSE(std::filesystem::exists(file));

    SpriteCache::SetFolder("");  // off: nothing is read or written
    SpriteCache::Store(key, 2, 3, 42, rows.data(), 8);
    EXPECT_FALSE(SpriteCache::Load(key, 2, 3));
}
