#include <gtest/gtest.h>

#include <fstream>

#include "app/CommandLine.h"

using app::ParseCommandLine;

namespace {

TEST(CommandLineTest, RefusesBadOptionsAndValues) {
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
    std::ofstream(dealFile) << "1|Spade_2|Heart\n";
    auto r = ParseCommandLine({"--headless", "--data-dir", "/tmp/d", "--seed", "42", "--scene", "playScene",
                               "--server", "http://127.0.0.1:8000", "--size", "1024x768", "--deal", "@" + dealFile});
    ASSERT_TRUE(r.error.empty()) << r.error;
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.seed.value(), 42u);
    EXPECT_EQ(o.scene, "playScene");
    EXPECT_EQ(o.server, "http://127.0.0.1:8000/");
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 768);
    EXPECT_TRUE(o.hasDeal);
    EXPECT_EQ(o.deal, "1|Spade_2|Heart");
    // A script or a screenshot implies the headless backend.
    EXPECT_TRUE(ParseCommandLine({"--screenshot", "x.png"}).options.headless);
    EXPECT_TRUE(ParseCommandLine({"--script", "s.txt"}).options.headless);
}

} // namespace
