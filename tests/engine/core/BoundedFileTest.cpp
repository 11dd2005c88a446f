/*
 * Checks that ReadBoundedFile returns a whole file within its limit and otherwise fails with a
 * kind, a message and no partial content. Each test works in a temporary folder that is made
 * before it and removed after it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/BoundedFile.h"

namespace fs = std::filesystem;
using engine::BoundedRead;
using engine::ReadBoundedFile;

namespace {

struct BoundedFileTest : ::testing::Test {
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path dir = fs::path(::testing::TempDir()) / ("cardmere_bounded_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    fs::path Write(const std::string& name, std::size_t size) {
        // The stream is a temporary, so the file is flushed and closed before its path is
        // returned.
        std::ofstream(dir / name, std::ios::binary) << std::string(size, 'x');
        return dir / name;
    }
};

TEST_F(BoundedFileTest, ReadsAFileUpToItsLimitAndNoMore) {
    // The limit is inclusive: 100 bytes pass a limit of 100, and 101 fail it.
    auto exact = ReadBoundedFile(Write("exact", 100), 100);
    ASSERT_TRUE(exact.ok()) << exact.error;
    EXPECT_EQ(exact.bytes.size(), 100u);
    auto empty = ReadBoundedFile(Write("empty", 0), 100);
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty.bytes, "");

    auto over = ReadBoundedFile(Write("over", 101), 100, "deal file");
    EXPECT_EQ(over.failure, BoundedRead::Failure::TooLarge);
    EXPECT_EQ(over.error, "deal file " + (dir / "over").string() + " is larger than 100 bytes");
    EXPECT_EQ(over.bytes, "");
    // A limit of 4096 is worded as 4 KB, while 100 above stays in bytes.
    EXPECT_EQ(ReadBoundedFile(Write("big", 5000), 4096).error.find("larger than 4 KB") != std::string::npos, true);
}

TEST_F(BoundedFileTest, StopsAtTheLimitWhenTheFileIsLongerThanItsSizeSays) {
    // Files under /proc report a size of 0 and hold more: only reading tells.
    auto r = ReadBoundedFile("/proc/self/maps", 64);
    EXPECT_EQ(r.failure, BoundedRead::Failure::TooLarge) << r.error;
    // With room for 16 MB the same file is read to its end, which shows that the failure above
    // came from the limit.
    auto whole = ReadBoundedFile("/proc/self/maps", 16u << 20);
    ASSERT_TRUE(whole.ok()) << whole.error;
    EXPECT_GT(whole.bytes.size(), 64u);
}

TEST_F(BoundedFileTest, RefusesWhatIsNotARegularFileWithoutReadingIt) {
    // Opening a pipe for reading normally blocks until a writer appears, and /dev/zero never ends,
    // so a reader that did not check the type first could hang here.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    const struct {
        fs::path path;
        BoundedRead::Failure failure;
        std::string says;
    } cases[] = {
        {"/dev/zero", BoundedRead::Failure::NotRegular, "script /dev/zero is not a regular file"},
        {dir / "pipe", BoundedRead::Failure::NotRegular, "script " + (dir / "pipe").string() + " is not a regular file"},
        {dir, BoundedRead::Failure::Folder, "script " + dir.string() + " is a folder, not a file"},
        {dir / "nothing", BoundedRead::Failure::Missing, "script " + (dir / "nothing").string() + " does not exist"},
    };
    for (const auto& c : cases) {
        auto r = ReadBoundedFile(c.path, 1u << 20, "script");
        EXPECT_EQ(r.failure, c.failure) << c.path;
        EXPECT_EQ(r.error, c.says);
    }
}

} // namespace
