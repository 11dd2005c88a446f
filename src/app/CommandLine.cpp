/*
 * Turns the argument list into Options, or into the first error met. ParseCommandLine walks the
 * arguments once, left to right; options with a value take the next argument through a shared
 * lambda, and numbers and sizes go through strict parsers that refuse trailing characters. Files
 * named by --script and --deal are read during the walk, so their failures surface as command line
 * errors before the game starts. Nothing is printed and no option is acted on here: the caller
 * looks at the error first, then at the flags.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "engine/core/BoundedFile.h"

namespace app {

// The options are written out by hand in this text, in HelpText and in the chain of
// ParseCommandLine; a new one belongs in all three.
const char* UsageText() {
    return "usage: cardmere [--headless] [--script FILE] [--screenshot FILE] [--data-dir DIR] [--seed N]\n"
           "                [--scene NAME] [--deal TEXT|@FILE] [--server URL] [--size WxH] [--verbose]\n"
           "                [--analysis-slices] [--help] [--version]\n";
}

const char* HelpText() {
    return "Cardmere Classic: Klondike patience. Without options it opens a window.\n"
           "usage: cardmere [options]\n"
           "\n"
           "  --headless          no window: read commands from standard input, answer one JSON line each\n"
           "  --script FILE       headless, with the commands from FILE\n"
           "  --screenshot FILE   headless: run one second of frames and write a PNG\n"
           "  --data-dir DIR      keep the saved game, statistics and settings in DIR\n"
           "  --seed N            seed the shared random generator (same seed, same shuffle)\n"
           "  --scene NAME        development: load a scene after start-up (playScene, homeScene)\n"
           "  --deal TEXT|@FILE   play this deal record (list form 12|Heart_1|Spade_..., 52 cards)\n"
           "  --server URL        the file server for winnable deals and the more-games catalogue\n"
           "  --size WxH          window (or headless screen) size in pixels, default 1280x768\n"
           "  --verbose           development log lines\n"
           "  --analysis-slices   the live analysis in slices of 4 ms a frame, no thread (as in the browser)\n"
           "  --help, -h          this text\n"
           "  --version           the game's version\n"
           "\n"
           "The game keeps its data in $XDG_DATA_HOME/cardmere (else ~/.local/share/cardmere).\n"
           "Bad options or values print a usage line and exit with status 2. See cardmere(6).\n";
}

namespace {

// The whole text must be digits: from_chars takes no sign or leading space for an unsigned type,
// stops at the first foreign character and reports overflow. "12a" is refused because p stops
// before the end, though out already holds 12 by then; callers must not use out after a false.
bool ParseUInt(const std::string& s, unsigned long long& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseSize(const std::string& s, int& w, int& h) {
    // Splits at the first x, so "1x2x3" fails on its second half, "2x3".
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    unsigned long long a = 0, b = 0;
    if (!ParseUInt(s.substr(0, x), a) || !ParseUInt(s.substr(x + 1), b)) return false;
    // Checked while the numbers are still 64 bits wide, so the casts below cannot cut them. 160x96
    // is the smallest size taken, 8192x8192 the largest; w and h stay untouched on a refusal,
    // which keeps the defaults.
    if (a < 160 || b < 96 || a > 8192 || b > 8192) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// A deal record is 52 entries of at most 10 characters; a few KB is all a real file holds.
constexpr std::size_t kMaxDealFile = 4 * 1024;

// Scripts are read whole before the game starts, so that a bad one is refused at once.
constexpr std::size_t kMaxScriptFile = 16u << 20;

void TrimEnd(std::string& s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
}

} // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i past the value, so the loop does not see it as an option. Whatever comes next is
        // taken, dashes or not: "--seed --verbose" fails as a bad number. An empty argument counts
        // as missing, so a true answer promises at least one character.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                r.error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        // Flags are just noted and the walk goes on, so a bad option after --help still sets the
        // error.
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.showHelp = true;
        else if (a == "--version") o.showVersion = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--analysis-slices") o.analysisSlices = true;
        else if (a == "--script") {
            if (!value(o.script)) return r;
            o.headless = true;
            auto file = engine::ReadBoundedFile(o.script, kMaxScriptFile, "script");
            if (!file.ok()) { r.error = file.error; return r; }
            o.scriptText = std::move(file.bytes);
        }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return r; o.headless = true; }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return r; }
        else if (a == "--scene") { if (!value(o.scene)) return r; }
        else if (a == "--server") {
            if (!value(o.server)) return r;
            // rfind with position 0 can match at the start alone, which makes it a prefix test.
            if (o.server.rfind("http://", 0) != 0 && o.server.rfind("https://", 0) != 0 &&
                o.server.rfind("file://", 0) != 0) {
                r.error = "--server needs an http://, https:// or file:// address";
                return r;
            }
            // The address leaves here ending in a slash, whether or not one was typed.
            if (o.server.back() != '/') o.server += '/';
        } else if (a == "--seed") {
            if (!value(v)) return r;
            unsigned long long s = 0;
            if (!ParseUInt(v, s)) { r.error = "--seed needs a whole number"; return r; }
            o.seed = s;
        } else if (a == "--size") {
            if (!value(v)) return r;
            if (!ParseSize(v, o.width, o.height)) { r.error = "--size needs WIDTHxHEIGHT, e.g. 1280x768"; return r; }
        } else if (a == "--deal") {
            if (!value(v)) return r;
            // v has a first character, since the lambda refuses empty values.
            if (v[0] == '@') {
                auto file = engine::ReadBoundedFile(v.substr(1), kMaxDealFile, "deal file");
                if (!file.ok()) { r.error = file.error; return r; }
                o.deal = std::move(file.bytes);
                // The line end a text editor leaves would otherwise become part of the last card.
                TrimEnd(o.deal);
            } else {
                o.deal = v;
            }
            // A flag of its own: a file of blank lines trims to "", and that still has to reach
            // the deal check in App::Boot rather than pass for no deal.
            o.hasDeal = true;
        } else {
            // The wording follows the first character: a dash makes it an option, anything else a
            // stray argument.
            r.error = (a.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + a;
            return r;
        }
    }
    return r;
}

} // namespace app
