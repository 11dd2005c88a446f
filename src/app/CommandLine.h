#pragma once
// The game's command line. Unknown options and bad values are refused with a usage
// line (exit status 2), and so are files it names that cannot be what they should:
// a deal or script file that is missing, a folder, a device or too large.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::string script;           // headless commands from this file instead of stdin
    std::string scriptText;       // its content, read (and bounded) with the command line
    std::string screenshot;       // one-shot: headless, one second of frames, write PNG
    std::string dataDir;          // overrides the data folder
    std::optional<unsigned long long> seed;
    std::string scene;            // development: load this scene after start-up
    std::string deal;             // a deal record in list form (already read from @FILE)
    bool hasDeal = false;
    std::string server;           // file server base address
    int width = 1280;             // window or headless screen, pixels
    int height = 768;
    bool showHelp = false;
    bool showVersion = false;
    bool verbose = false;
    bool analysisSlices = false;  // the live analysis in slices on the game's thread
};

struct ParseResult {
    Options options;
    std::string error;            // empty when the command line is good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();
// --help: what the game is, then every option in one line each.
const char* HelpText();

} // namespace app
