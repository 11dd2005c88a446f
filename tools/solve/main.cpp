// cardmere-solve: decides whether one deal, or a game under way, can be won with every card known.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "SeededDeal.h"
#include "engine/core/BoundedFile.h"
#include "solver/Solver.h"

namespace {

// The limits and defaults named here are repeated by hand: the ranges are checked in main, which
// also sets the node, time and key defaults, while draw, passes and memory start from
// solver::SolveOptions. A change in one place needs the text changed as well.
constexpr const char* kUsage =
    "Usage: cardmere-solve (--deal TEXT | --deal @FILE | --seed N | --position TEXT | --position @FILE) [options]\n"
    "Decides whether a Klondike deal, or a game under way, can be won when every card is known.\n"
    "\n"
    "  --deal TEXT     the deal record in its list form: 52 entries \"N|Suit\" joined by \"_\",\n"
    "                  the last entry on top of the stock (dealt first)\n"
    "  --deal @FILE    the same, read from FILE (a winnable-deal file)\n"
    "  --seed N        the game's own shuffle of seed N\n"
    "  --position TEXT a table of a game under way, fields separated by \";\" or new lines:\n"
    "                  \"draw 3; passes 2; c0 4S 9D | KH QC; ... c6 |; stock 5D 2C; waste 8H JS; f0 AS; f1; f2; f3\"\n"
    "                  (columns: face-down cards, \"|\", the face-up run; piles bottom first; the\n"
    "                  last stock card is drawn next; passes left, or \"unlimited\"); it gives its\n"
    "                  own draw mode and passes\n"
    "  --position @FILE the same, read from FILE\n"
    "  --draw 1|3      cards turned per draw (default 1)\n"
    "  --passes N      passes through the stock allowed, 0 for unlimited (default 0)\n"
    "  --nodes N       node budget, 0 for none (default 100000000)\n"
    "  --seconds S     time budget in seconds, 0 for none (default 60)\n"
    "  --memory-mb M   memory budget of the search in MB, 16..65536 (default 768)\n"
    "  --keys 64|128   bits of the position keys (default 64 for a deal, 128 for a position)\n"
    "  --solution      print the winning moves\n"
    "  --json          print one JSON object instead of text\n"
    "  --help          this text\n"
    "\n"
    "Moves: \"draw\" (tap the stock), \"recycle\" (the waste back to the stock), and\n"
    "SOURCE>TARGET drags with w the waste, c0..c6 the columns left to right, f0..f3 the\n"
    "foundations left to right; c2:3>c5 moves three cards from column 2 to column 5.\n"
    "Exit status: 0 with a verdict (winnable, unwinnable or undecided), 2 on bad input.\n";

// A deal is 52 entries of at most 10 characters: a real file holds a few hundred bytes.
constexpr size_t kMaxDealFile = 4 * 1024;

// Returns the exit status for bad input, so that main can report and leave with one return
// statement; stderr keeps the message out of the printed result.
int Refuse(const std::string& message) {
    std::fprintf(stderr, "cardmere-solve: %s\n", message.c_str());
    return 2;
}

// Accepts only text that is a number from first to last character: "12x" stops at the x, so ptr is
// not end, and a value too large for T sets ec. from_chars also takes no leading space or plus
// sign. value may have been changed even when the result is false.
template <typename T> bool ParseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// The argument itself, or with a leading '@' the file it names (false: error says why).
bool ArgumentText(const std::string& arg, const char* what, std::string& text, std::string& error) {
    // An empty argument counts as plain text and goes on to the parser.
    if (arg.empty() || arg[0] != '@') {
        text = arg;
        return true;
    }
    auto file = engine::ReadBoundedFile(arg.substr(1), kMaxDealFile, what);
    if (!file.ok()) {
        error = file.error;
        return false;
    }
    text = std::move(file.bytes);
    return true;
}

// One winning move as JSON. A kind that is neither Draw nor Recycle is written as "move", next to
// the same text the plain output prints.
nlohmann::json MoveJson(const solver::SolutionMove& m) {
    const char* kind = m.kind == solver::MoveKind::Draw ? "draw" : m.kind == solver::MoveKind::Recycle ? "recycle" : "move";
    return {{"text", m.Text()}, {"kind", kind}, {"from", m.from}, {"to", m.to}, {"count", m.count}};
}

} // namespace

int main(int argc, char** argv) {
    std::string dealArg, positionArg;
    // Separate flags are needed because the values cannot tell: 0 is a valid seed, and an empty
    // --deal still counts as given.
    bool haveDeal = false, haveSeed = false, havePosition = false, json = false, showSolution = false;
    bool modeGiven = false;
    // 0 means --keys was not given; the default depends on the input and is chosen after the loop.
    int keys = 0;
    uint64_t seed = 0;
    solver::SolveOptions options;
    options.maxNodes = 100000000;
    options.maxSeconds = 60;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument and moves i past it, so it may be called once per option. It
        // does not look at what it takes: in --deal --json the deal text is --json.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--solution") {
            showSolution = true;
        } else if (arg == "--deal") {
            if (!value(v)) return Refuse("--deal needs a value");
            dealArg = std::string(v);
            haveDeal = true;
        } else if (arg == "--position") {
            if (!value(v)) return Refuse("--position needs a value");
            positionArg = std::string(v);
            havePosition = true;
        } else if (arg == "--keys") {
            if (!value(v) || (v != "64" && v != "128")) return Refuse("--keys must be 64 or 128");
            keys = v == "128" ? 128 : 64;
        } else if (arg == "--seed") {
            if (!value(v) || !ParseNumber(v, seed)) return Refuse("--seed needs a whole number 0..18446744073709551615");
            haveSeed = true;
        } else if (arg == "--draw") {
            if (!value(v) || (v != "1" && v != "3")) return Refuse("--draw must be 1 or 3");
            options.draw = v == "3" ? 3 : 1;
            modeGiven = true;
        } else if (arg == "--passes") {
            int passes = 0;
            if (!value(v) || !ParseNumber(v, passes) || passes < 0 || passes > 200) return Refuse("--passes must be 0..200");
            options.maxPasses = passes;
            modeGiven = true;
        } else if (arg == "--nodes") {
            if (!value(v) || !ParseNumber(v, options.maxNodes)) return Refuse("--nodes needs a whole number");
        } else if (arg == "--seconds") {
            double seconds = 0;
            // The range test is a negated condition because from_chars accepts nan for a double:
            // nan fails both comparisons and is refused, while seconds < 0 || seconds > 1e7 would
            // let it through.
            if (!value(v) || !ParseNumber(v, seconds) || !(seconds >= 0 && seconds <= 1e7))
                return Refuse("--seconds must be a number of seconds, 0 for none");
            options.maxSeconds = seconds;
        } else if (arg == "--memory-mb") {
            size_t mb = 0;
            if (!value(v) || !ParseNumber(v, mb) || mb < 16 || mb > 65536) return Refuse("--memory-mb must be 16..65536");
            // Megabytes to bytes: 768 << 20 is 805306368. The upper limit gives 2 to the power 36,
            // which needs a 64-bit size_t.
            options.maxMemoryBytes = mb << 20;
        } else {
            return Refuse("unknown option \"" + std::string(arg) + "\" (see --help)");
        }
    }
    // Adds the flags as 0 or 1, so both no input and two kinds of input are refused. Repeating one
    // kind passes, and the last value counts.
    if (haveDeal + haveSeed + havePosition != 1) return Refuse("give exactly one of --deal, --seed and --position (see --help)");
    if (havePosition && modeGiven) return Refuse("a position gives its own draw mode and passes: drop --draw and --passes");
    // An explicit --keys wins; otherwise a position gets 128 bits and a deal or seed 64.
    options.wideKeys = keys ? keys == 128 : havePosition;

    solver::Deal deal;
    solver::Position position;
    std::string dealText;
    if (haveSeed) {
        deal = tools::SeededDeal(seed);
        dealText = solver::FormatDeal(deal);
    } else if (havePosition) {
        std::string text, error;
        if (!ArgumentText(positionArg, "position file", text, error)) return Refuse(error);
        const solver::PositionParse parsed = solver::ParsePosition(text);
        if (!parsed.ok) return Refuse("bad position: " + parsed.error);
        position = parsed.position;
        // Copied into options because the JSON output reads the draw mode from there.
        options.draw = position.draw;
        options.maxPasses = position.passes > 0 ? position.passes : 0;
    } else {
        std::string text, error;
        if (!ArgumentText(dealArg, "deal file", text, error)) return Refuse(error);
        const solver::DealParse parsed = solver::ParseDeal(text);
        if (!parsed.ok) return Refuse("bad deal: " + parsed.error);
        deal = parsed.deal;
        dealText = solver::FormatDeal(deal);
    }

    // Only one of position and deal has been filled in; the flag picks the matching overload.
    const solver::SolveResult r = havePosition ? solver::Solve(position, options) : solver::Solve(deal, options);

    if (json) {
        nlohmann::json out = {{"verdict", solver::VerdictName(r.verdict)},
                              {"stop", solver::StopName(r.stop)},
                              {"draw", options.draw},
                              {"passes", options.maxPasses},
                              {"moves", r.moves.size()},
                              {"nodes", r.nodes},
                              {"seconds", r.seconds},
                              {"peak_memory_bytes", r.peakMemoryBytes},
                              {"keys", options.wideKeys ? 128 : 64}};
        if (havePosition) {
            // Replaces the value set above: options.maxPasses holds 0 for any position value that
            // is not positive, while this is the position's own number.
            out["passes"] = position.passes;
            out["position"] = solver::FormatPosition(position, "; ");
        } else {
            out["deal"] = dealText;
        }
        // Seeds go up to 2^64 - 1, and a JSON reader that stores numbers as doubles is exact only
        // up to 2^53.
        if (haveSeed) out["seed"] = seed;
        // When asked for, the array is present even if it is empty, unlike the text output, which
        // leaves the line out.
        if (showSolution) {
            nlohmann::json moves = nlohmann::json::array();
            for (const auto& m : r.moves) moves.push_back(MoveJson(m));
            out["solution"] = moves;
        }
        std::printf("%s\n", out.dump().c_str());
        return 0;
    }

    std::string verdict = solver::VerdictName(r.verdict);
    // The reason is added only to an undecided verdict, and only when the search names one.
    if (r.verdict == solver::Verdict::Undecided && r.stop != solver::Stop::None)
        verdict += std::string(" (") + solver::StopName(r.stop) + " budget spent)";
    std::printf("verdict: %s\n", verdict.c_str());
    std::printf("moves: %zu\n", r.moves.size());
    // The cast matches %llu whatever integer type nodes has.
    std::printf("nodes: %llu\n", static_cast<unsigned long long>(r.nodes));
    std::printf("time: %.3f ms\n", r.seconds * 1000);
    if (showSolution && !r.moves.empty()) {
        std::string line;
        // The separator goes before each move but the first, so the line has no space at its end.
        for (const auto& m : r.moves) line += (line.empty() ? "" : " ") + m.Text();
        std::printf("solution: %s\n", line.c_str());
    }
    return 0;
}
