// cardmere-deals: builds the file-server tree of winnable deals.
//
// For each draw mode, deal j is the game's shuffle of seed S + j; the first N
// deals (in that order) for which the solver finds a solution are written as
// data2/data{mode}/0 .. N-1, each file one deal record in list form, and
// data2/counts.json tells the game how many each mode holds. Only node budgets
// decide, so the tree depends on the seed and budgets alone, not on threads or
// machine speed.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "SeededDeal.h"
#include "engine/core/BoundedFile.h"
#include "solver/Solver.h"

namespace {

namespace fs = std::filesystem;

// The test of cardmere-deals compares the shipped tree with a run on these defaults, so a new seed
// or node budget calls for a rebuilt tree. kUsage repeats the values as plain text and has to
// follow them.
constexpr uint64_t kDefaultSeed = 20240611;
constexpr int kDefaultCount = 2000;
constexpr uint64_t kDefaultNodes = 200000;

constexpr const char* kUsage =
    "Usage: cardmere-deals --out DIR [options]\n"
    "Builds a file-server tree of winnable deals: DIR/data2/data1/<i> and\n"
    "DIR/data2/data3/<i> for i from 0, each file a deal record in list form, and\n"
    "DIR/data2/counts.json ({\"1\": N1, \"3\": N3}). Deal j of a mode is the game's\n"
    "shuffle of seed S + j; the first N deals with a solution found within the node\n"
    "budget enter the tree, so a seed and budget always give the same tree.\n"
    "\n"
    "  --out DIR       root of the tree (required)\n"
    "  --count N       deals per draw mode, 1..1000000 (default 2000)\n"
    "  --seed S        first seed (default 20240611, the seed of the built-in tree)\n"
    "  --modes LIST    1, 3 or 1,3 (default 1,3)\n"
    "  --nodes N       node budget per deal, 1000..1000000000 (default 200000)\n"
    "  --threads N     worker threads (default: every core)\n"
    "  --help          this text\n"
    "\n"
    "The built-in tree: cardmere-deals --out assets/server (the defaults).\n";

int Refuse(const std::string& message) {
    std::fprintf(stderr, "cardmere-deals: %s\n", message.c_str());
    return 2;
}

// The whole text must be the number: for "12x" from_chars stops at the x and ptr != end. Empty
// text, a leading plus or space and values too large for T fail as well, and so does a minus sign
// when T is unsigned.
template <typename T> bool ParseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// kPending has to stay 0, because the outcome array in BuildMode starts out zeroed and a zero
// there means not solved yet.
enum Outcome : uint8_t { kPending, kWinnable, kUnwinnable, kUndecided };

struct Progress {
    int mode;
    int wanted;
    bool tty;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    // Beginning at start makes the first report wait a full interval. It must be declared after
    // start, since members are initialised in that order.
    std::chrono::steady_clock::time_point lastDraw = start;

    void Draw(long tried, long won, long lost, long undecided, long inTree, bool last) {
        const auto now = std::chrono::steady_clock::now();
        if (!last && now - lastDraw < std::chrono::milliseconds(tty ? 200 : 5000)) return;
        lastDraw = now;
        const double seconds = std::chrono::duration<double>(now - start).count();
        const double rate = seconds > 0 ? tried / seconds : 0;
        const double winRate = seconds > 0 ? won / seconds : 0;
        // Goes by the winnable deals found per second: 600 found in 60 s give 10 a second, so with
        // 500 of 2000 in the tree 150 s remain, printed as 2:30. It stays 0 until a first one is
        // found.
        const double left = winRate > 0 ? std::max(0.0, (wanted - inTree) / winRate) : 0;
        constexpr int kWidth = 24;
        // 500 of 2000 gives 24 * 500 / 2000 = 6 marks, padded with 18 dots below. A wanted of 0
        // gives a full bar instead of a division by zero.
        const int filled = wanted ? static_cast<int>(static_cast<long>(kWidth) * std::min<long>(inTree, wanted) / wanted) : kWidth;
        std::string bar(filled, '#');
        bar.resize(kWidth, '.');
        // On a terminal the carriage return redraws one line, and the two spaces at the end cover
        // leftovers of a slightly longer one; elsewhere each report gets its own line.
        std::fprintf(stderr,
                     "%sdraw %d [%s] %ld/%d  tried %ld  winnable %ld  unwinnable %ld  undecided %ld  %.0f deals/s  "
                     "left %d:%02d%s",
                     tty ? "\r" : "", mode, bar.c_str(), std::min<long>(inTree, wanted), wanted, tried, won, lost,
                     undecided, rate, static_cast<int>(left) / 60, static_cast<int>(left) % 60,
                     tty ? (last ? "\n" : "  ") : "\n");
        std::fflush(stderr);
    }
};

// The first `count` winnable deals of one mode, in seed order.
bool BuildMode(int mode, int count, uint64_t seed, uint64_t nodes, int threads, std::vector<std::string>& out,
               std::string& error) {
    // Three in four deals are winnable; the bound only guards against a budget
    // so small that almost nothing is found.
    const size_t limit = static_cast<size_t>(count) * 20 + 1000;
    // Sized once for good, as atomics cannot be moved by a growing vector: 30 deals give 1600
    // slots, the default 2000 give 41000.
    std::vector<std::atomic<uint8_t>> outcome(limit);
    std::vector<std::string> text(limit);
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    std::atomic<long> won{0}, lost{0}, undecided{0};

    auto work = [&] {
        solver::SolveOptions options;
        options.draw = mode;
        options.maxNodes = nodes;
        options.maxMemoryBytes = size_t{256} << 20;
        while (!stop.load(std::memory_order_relaxed)) {
            // Each index goes to exactly one worker, so text[j] and outcome[j] have a single
            // writer and need no lock.
            const size_t j = next.fetch_add(1);
            if (j >= limit) return;
            const solver::Deal deal = tools::SeededDeal(seed + j);
            const solver::SolveResult r = solver::Solve(deal, options);
            Outcome o = kUndecided;
            if (r.verdict == solver::Verdict::Winnable) {
                text[j] = solver::FormatDeal(deal);
                o = kWinnable;
                ++won;
            } else if (r.verdict == solver::Verdict::Unwinnable) {
                o = kUnwinnable;
                ++lost;
            } else {
                ++undecided;
            }
            // Must come after text[j] is filled: the release store pairs with the acquire load in
            // the collecting loop, which then sees the finished string.
            outcome[j].store(o, std::memory_order_release);
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);

    Progress progress{mode, count, isatty(STDERR_FILENO) != 0};
    size_t prefix = 0; // outcomes 0..prefix-1 are all in
    out.clear();
    while (static_cast<int>(out.size()) < count && prefix < limit) {
        while (prefix < limit && static_cast<int>(out.size()) < count) {
            // Only an unbroken run of finished outcomes is collected. If deal 0 is winnable, 1
            // pending and 2 winnable, the scan halts at 1 and takes 2 once 1 is known, so the
            // order in which threads finish does not change which deals are taken.
            const uint8_t o = outcome[prefix].load(std::memory_order_acquire);
            if (o == kPending) break;
            if (o == kWinnable) out.push_back(std::move(text[prefix]));
            ++prefix;
        }
        progress.Draw(won + lost + undecided, won, lost, undecided, static_cast<long>(out.size()), false);
        if (static_cast<int>(out.size()) < count) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Workers look at stop only between deals, so join waits for the solves under way. It cannot
    // be left out: the workers use this function's local variables by reference.
    stop = true;
    for (auto& t : pool) t.join();
    progress.Draw(won + lost + undecided, won, lost, undecided, static_cast<long>(out.size()), true);
    if (static_cast<int>(out.size()) < count) {
        error = "only " + std::to_string(out.size()) + " winnable deals among " + std::to_string(limit) +
                " tried for draw " + std::to_string(mode) + "; raise --nodes";
        return false;
    }
    return true;
}

bool WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << content;
    // Closing first flushes the buffer, so a write that fails only then still turns the result
    // false, as does a file that did not open.
    f.close();
    return static_cast<bool>(f);
}

} // namespace

int main(int argc, char** argv) {
    std::string outDir;
    int count = kDefaultCount;
    uint64_t seed = kDefaultSeed;
    uint64_t nodes = kDefaultNodes;
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<int> modes = {1, 3};

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string_view v;
        auto value = [&] {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--out") {
            if (!value() || v.empty()) return Refuse("--out needs a folder");
            outDir = std::string(v);
        } else if (arg == "--count") {
            if (!value() || !ParseNumber(v, count) || count < 1 || count > 1000000) return Refuse("--count must be 1..1000000");
        } else if (arg == "--seed") {
            if (!value() || !ParseNumber(v, seed)) return Refuse("--seed needs a whole number");
        } else if (arg == "--nodes") {
            if (!value() || !ParseNumber(v, nodes) || nodes < 1000 || nodes > 1000000000)
                return Refuse("--nodes must be 1000..1000000000");
        } else if (arg == "--threads") {
            if (!value() || !ParseNumber(v, threads) || threads < 1 || threads > 1024) return Refuse("--threads must be 1..1024");
        } else if (arg == "--modes") {
            if (!value()) return Refuse("--modes needs 1, 3 or 1,3");
            if (v == "1") modes = {1};
            else if (v == "3") modes = {3};
            else if (v == "1,3" || v == "3,1") modes = {1, 3};
            else return Refuse("--modes must be 1, 3 or 1,3");
        } else {
            return Refuse("unknown option \"" + std::string(arg) + "\" (see --help)");
        }
    }
    if (outDir.empty()) return Refuse("--out is required (see --help)");

    const fs::path root = fs::path(outDir) / "data2";
    const fs::path countsPath = root / "counts.json";
    nlohmann::json counts = nlohmann::json::object();
    {
        // Two small numbers; anything else under that name is not ours to overwrite.
        auto file = engine::ReadBoundedFile(countsPath, 64 * 1024, "counts file");
        // Entries of modes not built this time are kept: with {"1":2000,"3":2000} on file, --modes
        // 3 --count 50 leaves 2000 and writes 50. Text that is not a JSON object counts as empty,
        // while any read failure other than a missing file ends the run before the long search.
        if (file.ok()) {
            counts = nlohmann::json::parse(file.bytes, nullptr, false);
            if (!counts.is_object()) counts = nlohmann::json::object();
        } else if (file.failure != engine::BoundedRead::Failure::Missing) {
            return Refuse(file.error);
        }
    }

    for (int mode : modes) {
        std::vector<std::string> deals;
        std::string error;
        // This mode's folder is not touched until its search has succeeded. Both modes start from
        // the same seed, so deal j is the same shuffle in each and only the draw rule differs.
        if (!BuildMode(mode, count, seed, nodes, threads, deals, error)) return Refuse(error);
        const fs::path dir = root / ("data" + std::to_string(mode));
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) return Refuse("cannot create \"" + dir.string() + "\": " + ec.message());
        // Files of an earlier, larger tree would be served beyond the count.
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            const std::string name = entry.path().filename().string();
            size_t index = 0;
            // Only names that are numbers throughout are candidates: for 50 deals "50" and up go,
            // "49" is overwritten below and a name such as "notes" stays.
            if (ParseNumber(std::string_view(name), index) && index >= deals.size()) fs::remove(entry.path(), ec);
        }
        for (size_t i = 0; i < deals.size(); ++i)
            if (!WriteFile(dir / std::to_string(i), deals[i])) return Refuse("cannot write into \"" + dir.string() + "\"");
        counts[std::to_string(mode)] = deals.size();
    }
    // Written last, so that a growing tree is not announced to the game before its files are in
    // place.
    if (!WriteFile(countsPath, counts.dump() + "\n")) return Refuse("cannot write \"" + countsPath.string() + "\"");
    return 0;
}
