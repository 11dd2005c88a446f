/*
 * Installs the built project into a temporary prefix with cmake --install and checks the result as
 * a desktop system would meet it. Each test gets its own fresh install from SetUp, and TearDown
 * deletes it. One test inspects the layout, icons, desktop entry, metainfo and manual pages, using
 * the system's own checkers. The other moves the whole prefix and then runs the three programs
 * from the new place, judging them by exit status, output and the files they write.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;

using Outcome = testsupport::ProgramRun;
using testsupport::ReadFile;
using testsupport::RunProgram;

// Width and height from a PNG's header; zeros when it is not a PNG.
std::pair<int, int> PngSize(const fs::path& file) {
    const std::string b = ReadFile(file);
    // A PNG opens with 8 signature bytes, the letters PNG at offset 1, then a 4-byte chunk length
    // and the type IHDR at offset 12. Width and height follow at 16 and 20, so 24 bytes are the
    // least that can be read.
    if (b.size() < 24 || b.compare(1, 3, "PNG") != 0 || b.compare(12, 4, "IHDR") != 0) return {0, 0};
    // PNG stores numbers with the high byte first: 0, 0, 5, 0 gives 5 << 8 = 1280. The casts keep
    // bytes from 128 up from being sign-extended and spoiling the other bits.
    auto be = [&](size_t at) {
        return (static_cast<unsigned char>(b[at]) << 24) | (static_cast<unsigned char>(b[at + 1]) << 16) |
               (static_cast<unsigned char>(b[at + 2]) << 8) | static_cast<unsigned char>(b[at + 3]);
    };
    return {static_cast<int>(be(16)), static_cast<int>(be(20))};
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep parallel runs apart. A folder left by an earlier
        // process with the same id is removed first, so old files cannot satisfy a check.
        base_ = fs::temp_directory_path() / ("cardmere-install-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(base_);
        fs::create_directories(base_ / "scratch");
        prefix_ = base_ / "prefix";
        const Outcome install =
            RunProgram(base_ / "scratch", CARDMERE_CMAKE, {"--install", CARDMERE_BINARY_DIR, "--prefix", prefix_.string()});
        // A fatal failure in SetUp makes GoogleTest skip the test body, while TearDown still
        // clears the folder.
        ASSERT_EQ(install.status, 0) << install.out << install.err;
    }
    void TearDown() override { fs::remove_all(base_); }

    Outcome Exec(const std::string& program, const std::vector<std::string>& args, const std::string& input = "") {
        return RunProgram(base_ / "scratch", program, args, input);
    }

    // Everything a test writes lies under base_, including the prefix and its moved copy, so
    // removing base_ cleans up all of it.
    fs::path base_, prefix_;
};

const char* const kAppId = "com.quenn.cardmere";

TEST_F(InstallTest, LaysOutAValidDesktopInstall) {
    for (const char* program : {"cardmere", "cardmere-solve", "cardmere-deals"}) {
        const fs::path bin = prefix_ / "bin" / program;
        EXPECT_TRUE(fs::is_regular_file(bin)) << bin;
        EXPECT_NE(fs::status(bin).permissions() & fs::perms::owner_exec, fs::perms::none) << bin;
    }
    const fs::path share = prefix_ / "share";
    for (const char* dir : {"Scenes", "Prefabs", "Textures", "Sounds", "server/data2", "icons"})
        EXPECT_TRUE(fs::is_directory(share / "cardmere" / dir)) << dir;

    const fs::path icons = share / "icons/hicolor";
    EXPECT_TRUE(fs::is_regular_file(icons / "scalable/apps" / (std::string(kAppId) + ".svg")));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(PngSize(icons / dim / "apps" / (std::string(kAppId) + ".png")), std::make_pair(size, size)) << dim;
    }

    // Every checker a desktop uses accepts what was installed.
    const fs::path desktop = share / "applications" / (std::string(kAppId) + ".desktop");
    const fs::path metainfo = share / "metainfo" / (std::string(kAppId) + ".metainfo.xml");
    // A checker that was not found fails the test instead of being skipped, so a pass means that
    // all three tools really ran.
    ASSERT_STRNE(CARDMERE_DESKTOP_FILE_VALIDATE, "") << "desktop-file-validate is missing (make test installs it)";
    ASSERT_STRNE(CARDMERE_APPSTREAMCLI, "") << "appstreamcli is missing (make test installs it)";
    ASSERT_STRNE(CARDMERE_MAN, "") << "man is missing (make test installs it)";
    const Outcome entry = Exec(CARDMERE_DESKTOP_FILE_VALIDATE, {desktop.string()});
    EXPECT_EQ(entry.status, 0) << entry.out << entry.err;
    EXPECT_EQ(entry.out + entry.err, "");  // hints too are findings
    // --no-net keeps the result independent of the network. Only the exit status counts here,
    // unlike the desktop entry, which must produce no output at all.
    const Outcome meta = Exec(CARDMERE_APPSTREAMCLI, {"validate", "--no-net", "--pedantic", metainfo.string()});
    EXPECT_EQ(meta.status, 0) << meta.out << meta.err;
    const std::string entryText = ReadFile(desktop);
    // The newlines on both sides demand the whole line, so Exec=cardmere-solve or an added
    // argument would not match.
    EXPECT_NE(entryText.find("\nExec=cardmere\n"), std::string::npos);
    EXPECT_NE(entryText.find(std::string("\nIcon=") + kAppId + "\n"), std::string::npos);

    for (const char* page : {"cardmere.6", "cardmere-solve.6", "cardmere-deals.6"}) {
        const fs::path file = share / "man/man6" / page;
        ASSERT_TRUE(fs::is_regular_file(file)) << page;
        // env sets the page width for this one run, and -l makes man read the given file instead
        // of searching its installed pages.
        const Outcome man = Exec("/usr/bin/env", {"MANWIDTH=80", CARDMERE_MAN, "--warnings", "-l", file.string()});
        EXPECT_EQ(man.status, 0) << page << man.err;
        EXPECT_EQ(man.err, "") << page;  // troff's warnings
        EXPECT_NE(man.out.find("NAME"), std::string::npos) << page;
    }
    // Each option of the game has its entry in its page.
    const Outcome help = Exec((prefix_ / "bin/cardmere").string(), {"--help"});
    ASSERT_EQ(help.status, 0);
    const std::string page = ReadFile(share / "man/man6/cardmere.6");
    // Later matches must begin a line, so a double dash inside a description is not taken for an
    // option. Searching from at + 1 moves past the match just handled.
    for (size_t at = help.out.find("  --"); at != std::string::npos; at = help.out.find("\n  --", at + 1)) {
        const size_t start = help.out.find("--", at);
        // The name ends at a space, comma or newline, so "--seed N" yields "--seed".
        const std::string option = help.out.substr(start, help.out.find_first_of(" ,\n", start) - start);
        std::string escaped;
        // The page source writes each hyphen as \-, so --data-dir is looked up as \-\-data\-dir.
        for (char c : option) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.find(escaped), std::string::npos) << option;
    }
}

TEST_F(InstallTest, InstalledGameRunsFromWhereverItIsMoved) {
    // Moved after installing: the game finds its assets from its own place, not from
    // the source tree or the prefix it was installed under.
    const fs::path moved = base_ / "elsewhere";
    // The rename leaves nothing at the old prefix, so a program that still looked there would find
    // no files.
    fs::rename(prefix_, moved);
    const fs::path data = base_ / "data";
    const fs::path shot = base_ / "home.png";
    // A winnable deal of the installed file-server tree, dealt on the table.
    const std::string deal = "@" + (moved / "share/cardmere/server/data2/data1/0").string();
    const Outcome game = Exec((moved / "bin/cardmere").string(),
                              {"--headless", "--verbose", "--data-dir", data.string(), "--deal", deal},
                              "step 3 180\nstate\nscreenshot " + shot.string() + "\nquit\n");
    ASSERT_EQ(game.status, 0) << game.err;
    // The folder is read from the error stream, where --verbose reports it. The newline after the
    // path rules out a longer path that merely starts the same way.
    EXPECT_NE(game.err.find("assets in " + (moved / "share/cardmere").string() + "\n"), std::string::npos) << game.err;
    // Command failures are looked for in the answers as well as in the exit status.
    EXPECT_EQ(game.out.find("\"ok\":false"), std::string::npos) << game.out;
    EXPECT_EQ(PngSize(shot), std::make_pair(1280, 768));

    const Outcome solve = Exec((moved / "bin/cardmere-solve").string(), {"--seed", "7", "--json"});
    ASSERT_EQ(solve.status, 0) << solve.err;
    // With exceptions turned off, invalid JSON parses to a discarded value, which is no object, so
    // the check fails and prints the output.
    EXPECT_TRUE(nlohmann::json::parse(solve.out, nullptr, false).is_object()) << solve.out;
    const Outcome deals = Exec((moved / "bin/cardmere-deals").string(),
                           {"--out", (base_ / "tree").string(), "--count", "2", "--modes", "1", "--threads", "1"});
    ASSERT_EQ(deals.status, 0) << deals.err;
    // The installed tree numbers a deal 0, so file 1 stands for the second of the two deals
    // requested.
    EXPECT_TRUE(fs::is_regular_file(base_ / "tree/data2/data1/1"));
}

} // namespace
