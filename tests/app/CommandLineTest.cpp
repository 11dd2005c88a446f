/*
 * Feeds argument lists to ParseCommandLine and checks the result, which carries both the options
 * and an error text. An empty error means success; otherwise the text names what was refused. Deal
 * and script files are read during parsing, so the tests create real files, folders and pipes
 * first and then compare the parsed contents or the exact message.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/CommandLine.h"

using app::ParseCommandLine;

namespace {

TEST(CommandLineTest, RefusesBadOptionsAndValues) {
    // Each row is one whole command line. They cover a missing value, trailing characters (12x), a
    // negative seed, a size without its height, a scheme that is not accepted and a stray word.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"}, {"--seed"}, {"--seed", "12x"}, {"--seed", "-3"}, {"--size", "10x10"},
        {"--size", "1280"}, {"--server", "ftp://x/"}, {"--deal", "@/no/such/file"}, {"--data-dir"},
        {"--script"}, {"extra"},
    };
    for (const auto& args : bad) {
        auto r = ParseCommandLine(args);
        EXPECT_FALSE(r.error.empty()) << args[0];
    }
}

TEST(CommandLineTest, ReadsEveryOption) {
    const std::string dealFile = ::testing::TempDir() + "/deal.txt";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // parser reads it.
    std::ofstream(dealFile) << "1|Spade_2|Heart\n";
    auto r = ParseCommandLine({"--headless", "--data-dir", "/tmp/d", "--seed", "42", "--scene", "playScene",
                               "--server", "http://127.0.0.1:8000", "--size", "1024x768", "--deal", "@" + dealFile});
    ASSERT_TRUE(r.error.empty()) << r.error;
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.seed.value(), 42u);
    EXPECT_EQ(o.scene, "playScene");
    // The slash at the end is added by the parser.
    EXPECT_EQ(o.server, "http://127.0.0.1:8000/");
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 768);
    EXPECT_TRUE(o.hasDeal);
    // The file's final newline is not part of the deal.
    EXPECT_EQ(o.deal, "1|Spade_2|Heart");
    // A script or a screenshot implies the headless backend.
    EXPECT_TRUE(ParseCommandLine({"--screenshot", "x.png"}).options.headless);
    EXPECT_TRUE(ParseCommandLine({"--script", dealFile}).options.headless);
}

// Files named on the command line are read only when they can be what they should be.
TEST(CommandLineTest, RefusesDealAndScriptFilesThatCannotBeOne) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on side by side out of each other's folder.
    const fs::path dir = fs::path(::testing::TempDir()) / ("cardmere_cli_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // 5000 bytes, just over the limit of 4 KB (4096).
    std::ofstream(dir / "big") << std::string(5000, '_');
    // Opening a pipe that has no writer blocks, so the parser has to look at the kind of file
    // before opening it.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    const std::string d = dir.string();
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--deal", "@/dev/zero"}, "deal file /dev/zero is not a regular file"},
        {{"--deal", "@" + d}, "deal file " + d + " is a folder, not a file"},
        {{"--deal", "@" + d + "/big"}, "deal file " + d + "/big is larger than 4 KB"},
        {{"--deal", "@" + d + "/pipe"}, "deal file " + d + "/pipe is not a regular file"},
        {{"--deal", "@" + d + "/none"}, "deal file " + d + "/none does not exist"},
        {{"--script", d}, "script " + d + " is a folder, not a file"},
        {{"--script", "/dev/zero"}, "script /dev/zero is not a regular file"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseCommandLine(c.args).error, c.says);

    std::ofstream(dir / "script") << "step 1\nquit\n";
    auto r = ParseCommandLine({"--script", d + "/script"});
    EXPECT_EQ(r.error, "");
    // Unlike a deal, a script keeps its line breaks, as they separate the commands.
    EXPECT_EQ(r.options.scriptText, "step 1\nquit\n");
    fs::remove_all(dir);
}

} // namespace
