/*
 * Runs the cardmere-solve and cardmere-deals programs as separate processes and checks what a user
 * would see: exit status, output and messages. Each test goes through RunTool, which hands the
 * arguments to RunProgram with a temporary folder and returns the status with the captured texts.
 * The solver tests feed in deals from the source tree or a fixed position, and one replays the
 * printed solution with the solver library. The deals tests build small trees and compare them
 * with the one in the source tree. Temporary paths carry the process id, so test processes running
 * side by side do not share them.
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

#include "solver/Deal.h"
#include "solver/Position.h"
#include "solver/Rules.h"
#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;

using ToolRun = testsupport::ProgramRun;
using testsupport::ReadFile;

// Runs a tool with the arguments quoted for the shell one by one.
ToolRun RunTool(const std::string& tool, const std::vector<std::string>& args) {
    // The folder exists only for the length of one run, so calls within a process must not
    // overlap: they would share it, and the first to finish would remove it.
    const fs::path dir = fs::temp_directory_path() / ("cardmere-tools-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ToolRun run = testsupport::RunProgram(dir, tool, args);
    fs::remove_all(dir);
    return run;
}

const std::string kTree = std::string(CARDMERE_SOURCE_DIR) + "/assets/server/data2";

// All up but four spades, which the waste holds with the King on top.
constexpr const char* kWonSoon =
    "draw 1; passes 2; c0 |; c1 |; c2 |; c3 |; c4 |; c5 |; c6 |; stock; waste 10S JS QS KS; "
    "f0 AS 2S 3S 4S 5S 6S 7S 8S 9S; f1 AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH; "
    "f2 AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC; f3 AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD QD KD";

TEST(SolveTool, RefusesBadDealsWithStatusTwo) {
    const std::string good = ReadFile(kTree + "/data1/0");
    std::string twice = good;
    // Overwrites the first field with the last, as a_b_c would become c_b_c. The number of fields
    // stays the same, which makes the repeated card the reason for refusal rather than a wrong
    // count.
    twice.replace(0, twice.find('_'), twice.substr(twice.rfind('_') + 1)); // the top card also at the bottom
    const struct {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"not a deal", {"--deal", "hello"}},
        {"51 cards", {"--deal", good.substr(good.find('_') + 1)}},
        {"a card twice", {"--deal", twice}},
        {"missing file", {"--deal", "@/nonexistent/deal"}},
        {"a device", {"--deal", "@/dev/zero"}},
        {"a folder", {"--deal", "@" + kTree}},
        {"no deal", {"--draw", "1"}},
        {"draw two", {"--seed", "1", "--draw", "2"}},
        {"both deal and seed", {"--seed", "1", "--deal", good}},
        {"not a position", {"--position", "hello"}},
        {"a position short of a field", {"--position", "draw 1; passes 1; c0 |"}},
        {"a position and a deal", {"--position", "draw 1", "--seed", "1"}},
        {"a position and a draw mode", {"--position", kWonSoon, "--draw", "3"}},
        {"a position with a card twice", {"--position", std::string(kWonSoon) + "; waste 10S"}},
        {"missing position file", {"--position", "@/nonexistent/position"}},
        {"keys of 32 bits", {"--seed", "1", "--keys", "32"}},
    };
    for (const auto& c : cases) {
        const ToolRun r = RunTool(CARDMERE_SOLVE_TOOL, c.args);
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_EQ(r.out, "") << c.name << ": the solver must not run";
        EXPECT_NE(r.err.find("cardmere-solve: "), std::string::npos) << c.name << ": " << r.err;
        // The first newline must also be the last character. With an empty err both sides would be
        // npos and compare equal, so it is the check for the program's name above that demands a
        // message at all.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.name << ": one line: " << r.err;
    }
}

TEST(SolveTool, SolvesADealFileAndPrintsItsMoves) {
    for (const char* draw : {"1", "3"}) {
        const std::string file = kTree + "/data" + draw + "/5";
        const ToolRun r = RunTool(CARDMERE_SOLVE_TOOL, {"--deal", "@" + file, "--draw", draw, "--json", "--solution"});
        ASSERT_EQ(r.status, 0) << r.err;
        // Passing false turns off exceptions: text that is not JSON gives a discarded value, which
        // fails is_object and gets the output printed.
        const nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_TRUE(j.is_object()) << r.out;
        EXPECT_EQ(j["verdict"], "winnable");
        EXPECT_EQ(j["deal"], ReadFile(file));
        EXPECT_EQ(j["draw"], std::stoi(draw));
        ASSERT_TRUE(j.contains("solution") && j["solution"].is_array()) << r.out;
        EXPECT_EQ(j["moves"], j["solution"].size());
    }
    const ToolRun text = RunTool(CARDMERE_SOLVE_TOOL, {"--seed", "7", "--draw", "3"});
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("verdict: "), std::string::npos) << text.out;
}

TEST(SolveTool, SolvesAPositionAndItsLineWins) {
    // On the command line in one line, and from a file of one field a line.
    const solver::PositionParse parsed = solver::ParsePosition(kWonSoon);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const solver::Position& p = parsed.position;
    const fs::path file = fs::temp_directory_path() / ("cardmere-position-" + std::to_string(::getpid()));
    // The temporary stream closes at the end of this statement, so the text has reached the file
    // before the tool opens it.
    std::ofstream(file) << solver::FormatPosition(p) << "\n";
    for (const std::string& arg : {std::string(kWonSoon), "@" + file.string()}) {
        const ToolRun r = RunTool(CARDMERE_SOLVE_TOOL, {"--position", arg, "--json", "--solution"});
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_TRUE(j.is_object()) << r.out;
        EXPECT_EQ(j["verdict"], "winnable");
        EXPECT_EQ(j["keys"], 128);
        EXPECT_EQ(j["position"], solver::FormatPosition(p, "; "));
        std::vector<solver::SolutionMove> line;
        for (const auto& m : j["solution"]) {
            const std::string kind = m["kind"];
            line.push_back({kind == "draw" ? solver::MoveKind::Draw : kind == "recycle" ? solver::MoveKind::Recycle
                                                                                          : solver::MoveKind::Move,
                            m["from"], m["to"], m["count"]});
        }
        // The verdict alone would not prove the moves right, so they are played from the parsed
        // position; any text PlayLine returns counts as a failure.
        EXPECT_EQ(solver::PlayLine(p, line), "") << r.out;
    }
    fs::remove(file);
}

// The shipped tree is what the tool makes with its defaults, whatever the
// number of threads: its first deals are rebuilt here and compared.
TEST(DealsTool, RebuildsTheShippedTreeOnAnyNumberOfThreads) {
    const fs::path root = fs::temp_directory_path() / ("cardmere-deals-" + std::to_string(::getpid()));
    const int kCount = 30;
    for (const char* threads : {"1", "3"}) {
        // Clears what the previous thread count built; otherwise files left from the run with 1
        // thread could satisfy the comparison for 3.
        fs::remove_all(root);
        const ToolRun r = RunTool(CARDMERE_DEALS_TOOL, {"--out", root.string(), "--count", std::to_string(kCount), "--threads", threads});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(nlohmann::json::parse(ReadFile(root / "data2/counts.json")), (nlohmann::json{{"1", kCount}, {"3", kCount}}));
        for (const char* mode : {"1", "3"})
            for (int i = 0; i < kCount; ++i) {
                const std::string name = std::string("data") + mode + "/" + std::to_string(i);
                // Thirty deals can be compared with a larger tree because deals enter in seed
                // order: the count decides where the list ends, not what stands before it.
                ASSERT_EQ(ReadFile(root / "data2" / name), ReadFile(kTree + "/" + name))
                    << name << " (threads " << threads << "): rebuild the tree with cardmere-deals --out assets/server";
            }
        EXPECT_FALSE(fs::exists(root / "data2/data1" / std::to_string(kCount)));
    }
    fs::remove_all(root);
    const ToolRun bad = RunTool(CARDMERE_DEALS_TOOL, {"--count", "5"});
    EXPECT_EQ(bad.status, 2);
}

// Files the tools read are read only when they are what they should be, and the
// message says what is wrong with them.
TEST(ToolsInput, FilesThatCannotBeInputAreRefusedWithTheirReason) {
    const struct {
        const char* name;
        std::string says;
    } solveCases[] = {
        {"/dev/zero", "deal file /dev/zero is not a regular file"},
        {"", "deal file " + kTree + " is a folder, not a file"},
    };
    for (const auto& c : solveCases) {
        // An empty name stands for kTree, which is a std::string and so does not fit the table's
        // const char* field.
        const ToolRun r = RunTool(CARDMERE_SOLVE_TOOL, {"--deal", "@" + (*c.name ? std::string(c.name) : kTree)});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.err, "cardmere-solve: " + c.says + "\n");
    }
    const fs::path root = fs::temp_directory_path() / ("cardmere-deals-in-" + std::to_string(::getpid()));
    fs::create_directories(root / "data2/counts.json");  // a folder where the counts belong
    // The counts file is read before the search, so the run is refused without solving a deal.
    const ToolRun r = RunTool(CARDMERE_DEALS_TOOL, {"--out", root.string(), "--count", "1"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("counts file " + (root / "data2/counts.json").string() + " is a folder, not a file"),
              std::string::npos) << r.err;
    fs::remove_all(root);
}

} // namespace
