#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "app/CommandLine.h"

namespace {

// The first word of each option line of the help, e.g. "--deal" from "  --deal TEXT|@FILE ...".
std::set<std::string> HelpOptions() {
    std::set<std::string> options;
    std::istringstream lines(app::HelpText());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  --", 0) != 0) continue;
        EXPECT_LE(line.size(), 100u) << line;  // one line each, readable in a terminal
        options.insert(line.substr(2, line.find_first_of(" ,", 2) - 2));
    }
    return options;
}

TEST(HelpText, ExplainsEveryOptionOfTheReadmeAndOnlyOptionsTheGameTakes) {
    const std::set<std::string> help = HelpOptions();
    std::ifstream readme(std::string(CARDMERE_SOURCE_DIR) + "/README.md");
    const std::string text(std::istreambuf_iterator<char>(readme), {});
    const size_t table = text.find("## Command-line options");
    ASSERT_NE(table, std::string::npos);
    std::set<std::string> documented;
    std::istringstream lines(text.substr(table, text.find("\n## ", table + 3) - table));
    for (std::string line; std::getline(lines, line);)
        for (size_t at = line.find("`--"); line.rfind("| `", 0) == 0 && at != std::string::npos;
             at = line.find("`--", at + 1))
            documented.insert(line.substr(at + 1, line.find_first_of(" `", at + 1) - at - 1));
    EXPECT_EQ(help, documented);

    // A sample value for each option that takes one; every option is accepted as shown. The
    // script is read while the command line is parsed, so it must exist.
    const std::string script = ::testing::TempDir() + "cardmere_help_script.txt";
    std::ofstream(script) << "quit\n";
    const std::map<std::string, std::string> values = {
        {"--script", script}, {"--screenshot", "x.png"}, {"--data-dir", "/tmp/d"}, {"--seed", "7"},
        {"--scene", "playScene"}, {"--deal", "1|Spade"}, {"--server", "http://127.0.0.1:8000/"}, {"--size", "800x480"}};
    for (const std::string& option : help) {
        std::vector<std::string> args{option};
        if (auto v = values.find(option); v != values.end()) args.push_back(v->second);
        EXPECT_EQ(app::ParseCommandLine(args).error, "") << option;
    }
}

} // namespace
