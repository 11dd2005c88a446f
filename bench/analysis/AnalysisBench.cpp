// Live analysis on games under way: 1,000 mid-game positions per draw mode,
// each reached by random legal play 10 to 60 moves into a seeded deal (seeds
// 1..1000), a quarter of them under the Vegas pass limit (one pass with draw
// one, three with draw three).
//  - Verdicts/draw:N: each position analysed as the watcher does (128-bit keys,
//    3 s and 256 MB, the line replayed), one position per thread at a time on
//    CARDMERE_BENCH_THREADS threads (4 by default): median and 99th-percentile
//    time to a verdict, the share decided within 0.1 s, 1 s and 3 s, the
//    verdict shares and the largest memory one analysis used.
//  - NarrowKeys/draw:N: the same positions on 64-bit keys, for the cost of the
//    wide ones (their verdicts are not shown to a player).
//  - PostAndPoll / PollOnly: what a frame pays while the worker runs: handing
//    over a new position and polling the queue, or polling alone.
//  - CallOff: from handing over a new position while the worker is 20 to 420
//    slices into a hard one to the worker starting on the new one (mean and
//    largest), with the worker's priority lowered or not.
//  - Slice: the analysis in slices of 4 ms as where there are no threads: one
//    slice (mean), the longest and the 99th percentile, over the whole analysis
//    of a hard dealt table (seed 93, draw three: half a million positions).
//  - ToVerdict/slices:N: the same dealt table from handing it over to its verdict,
//    on the worker thread (0) or in slices (1) of frames of 60 a second, each
//    frame a slice and the rest of it asleep (the game's other work is small).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "SeededDeal.h"
#include "analysis/Analysis.h"
#include "analysis/Watcher.h"
#include "solver/Rules.h"

namespace {

int EnvCount(const char* name, int fallback) {
    const char* v = std::getenv(name);
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : fallback;
}

solver::Position MidGame(uint64_t seed, int draw) {
    std::mt19937_64 rng(seed * 1000003 + static_cast<uint64_t>(draw));
    const int passes = seed % 4 == 0 ? (draw == 3 ? 3 : 1) : -1;
    solver::Position p = solver::PositionFromDeal(tools::SeededDeal(seed), draw, passes);
    const int moves = 10 + static_cast<int>(rng() % 51);
    std::vector<solver::SolutionMove> legal;
    for (int i = 0; i < moves; ++i) {
        solver::LegalMoves(p, legal);
        if (legal.empty()) break;
        solver::ApplyMove(p, legal[rng() % legal.size()]);
    }
    return p;
}

std::vector<solver::Position> Positions(int draw) {
    std::vector<solver::Position> out;
    const int n = EnvCount("CARDMERE_BENCH_POSITIONS", 1000);
    for (int i = 1; i <= n; ++i) out.push_back(MidGame(static_cast<uint64_t>(i), draw));
    return out;
}

struct Timed {
    analysis::Outlook outlook = analysis::Outlook::Unknown;
    double seconds = 0;
    size_t memory = 0;
};

std::vector<Timed> AnalyseAll(const std::vector<solver::Position>& positions, bool wide) {
    std::vector<Timed> out(positions.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    const int threads = EnvCount("CARDMERE_BENCH_THREADS", 4);
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (size_t i; (i = next.fetch_add(1)) < positions.size();) {
                const auto start = std::chrono::steady_clock::now();
                if (wide) {
                    const analysis::Analysis a = analysis::Analyse(positions[i], analysis::Budget{});
                    out[i].outlook = a.outlook;
                    out[i].memory = a.peakMemoryBytes;
                } else {
                    solver::SolveOptions o;
                    o.maxSeconds = 3;
                    o.maxMemoryBytes = size_t{256} << 20;
                    const solver::SolveResult r = solver::Solve(positions[i], o);
                    out[i].outlook = r.verdict == solver::Verdict::Winnable     ? analysis::Outlook::Winnable
                                     : r.verdict == solver::Verdict::Unwinnable ? analysis::Outlook::Lost
                                                                                : analysis::Outlook::Unknown;
                    out[i].memory = r.peakMemoryBytes;
                }
                out[i].seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
        });
    for (auto& t : pool) t.join();
    return out;
}

double Quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

void Report(benchmark::State& state, const char* what, int draw, const std::vector<Timed>& results) {
    const double n = static_cast<double>(results.size());
    int within[3] = {0, 0, 0}, won = 0, lost = 0;
    size_t memory = 0;
    std::vector<double> times;
    for (const Timed& r : results) {
        const bool decided = r.outlook != analysis::Outlook::Unknown;
        within[0] += decided && r.seconds <= 0.1;
        within[1] += decided && r.seconds <= 1;
        within[2] += decided && r.seconds <= 3;
        won += r.outlook == analysis::Outlook::Winnable;
        lost += r.outlook == analysis::Outlook::Lost;
        memory = std::max(memory, r.memory);
        times.push_back(r.seconds);
    }
    state.counters["median_ms"] = 1000 * Quantile(times, 0.5);
    state.counters["p99_ms"] = 1000 * Quantile(times, 0.99);
    state.counters["decided_100ms_pct"] = 100 * within[0] / n;
    state.counters["decided_1s_pct"] = 100 * within[1] / n;
    state.counters["decided_3s_pct"] = 100 * within[2] / n;
    state.counters["winnable_pct"] = 100 * won / n;
    state.counters["lost_pct"] = 100 * lost / n;
    state.counters["peak_MB"] = static_cast<double>(memory) / (1 << 20);
    std::fprintf(stderr,
                 "%s, draw %d, %d positions: median %.3f ms, p99 %.1f ms, largest %.0f ms; decided %.1f%% within "
                 "0.1 s, %.1f%% within 1 s, %.1f%% within 3 s; winnable %.1f%%, lost %.1f%%; peak %.1f MB\n",
                 what, draw, static_cast<int>(n), 1000 * Quantile(times, 0.5), 1000 * Quantile(times, 0.99),
                 1000 * Quantile(times, 1.0), 100 * within[0] / n, 100 * within[1] / n, 100 * within[2] / n,
                 100 * won / n, 100 * lost / n, static_cast<double>(memory) / (1 << 20));
}

void Verdicts(benchmark::State& state) {
    const int draw = static_cast<int>(state.range(0));
    const std::vector<solver::Position> positions = Positions(draw);
    std::vector<Timed> results;
    for (auto _ : state) results = AnalyseAll(positions, true);
    Report(state, "wide keys (live)", draw, results);
}

void NarrowKeys(benchmark::State& state) {
    const int draw = static_cast<int>(state.range(0));
    const std::vector<solver::Position> positions = Positions(draw);
    std::vector<Timed> results;
    for (auto _ : state) results = AnalyseAll(positions, false);
    Report(state, "narrow keys", draw, results);
}

// The caller's side: a frame that hands over a position and polls.
void PostAndPoll(benchmark::State& state) {
    std::vector<solver::Position> positions;
    for (int i = 1; i <= 64; ++i) positions.push_back(MidGame(static_cast<uint64_t>(i), 3));
    analysis::Watcher watcher;
    std::string error;
    if (!watcher.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    size_t i = 0;
    analysis::Report report;
    for (auto _ : state) {
        watcher.Post(positions[i++ % positions.size()]);
        benchmark::DoNotOptimize(watcher.Poll(report));
    }
}

void PollOnly(benchmark::State& state) {
    analysis::Watcher watcher;
    std::string error;
    if (!watcher.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // A hard one, so that the worker is busy all along.
    watcher.Post(solver::PositionFromDeal(tools::SeededDeal(93), 3));
    analysis::Report report;
    for (auto _ : state) benchmark::DoNotOptimize(watcher.Poll(report));
}

void CallOff(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const solver::Position hard = solver::PositionFromDeal(tools::SeededDeal(93), 3);
    std::atomic<uint64_t> busyTicket{0}, startedTicket{0};
    std::atomic<int> slices{0};
    std::atomic<Clock::rep> started{0};
    analysis::WatcherOptions options;
    options.budget.seconds = 0;
    options.lowerPriority = state.range(0) != 0;
    options.onSlice = [&](uint64_t ticket) {
        if (ticket == busyTicket) ++slices;
        if (ticket != startedTicket.load() && ticket != busyTicket) {
            started = Clock::now().time_since_epoch().count();
            startedTicket = ticket;
        }
    };
    analysis::Watcher watcher(options);
    std::string error;
    if (!watcher.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double largest = 0;
    for (auto _ : state) {
        slices = 0;
        busyTicket = watcher.Post(hard);
        // Well into it, at a different depth each time (and so with tables of
        // different sizes, some of them growing).
        const int depth = 20 + static_cast<int>(state.iterations() * 37 % 400);
        while (slices < depth && watcher.Pending() == busyTicket) std::this_thread::yield();
        const auto posted = Clock::now();
        const uint64_t next = watcher.Post(hard);
        while (startedTicket != next) std::this_thread::yield();
        const double seconds =
            std::chrono::duration<double>(Clock::time_point(Clock::duration(started.load())) - posted).count();
        largest = std::max(largest, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["largest_ms"] = 1000 * largest;
}

const solver::Position& HardDeal() {
    static const solver::Position hard = solver::PositionFromDeal(tools::SeededDeal(93), 3);
    return hard;
}

void Slice(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> slices;
    double longest = 0;
    for (auto _ : state) {
        // A fresh run whenever one ends; its set-up is timed in its first slice.
        static std::unique_ptr<analysis::AnalysisRun> run;
        if (!run || run->Done()) run = std::make_unique<analysis::AnalysisRun>(HardDeal(), analysis::Budget{});
        const auto start = Clock::now();
        run->Step(0.004);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        slices.push_back(seconds);
        longest = std::max(longest, seconds);
    }
    state.counters["longest_ms"] = 1000 * longest;
    state.counters["p99_ms"] = 1000 * Quantile(slices, 0.99);
}

void ToVerdict(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const bool inSlices = state.range(0) != 0;
    analysis::WatcherOptions options;
    options.slices = inSlices;
    analysis::Watcher watcher(options);
    std::string error;
    if (!watcher.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    int frames = 0;
    double longest = 0;
    analysis::Report report;
    for (auto _ : state) {
        const auto start = Clock::now();
        watcher.Post(HardDeal());
        if (!inSlices) {
            watcher.Wait(report, 60);
        } else {
            for (auto frame = start; !watcher.Poll(report); ++frames) {
                const auto sliceStart = Clock::now();
                watcher.RunSlice();
                longest = std::max(longest, std::chrono::duration<double>(Clock::now() - sliceStart).count());
                frame += std::chrono::microseconds(16667);
                std::this_thread::sleep_until(frame);
            }
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["outlook"] = static_cast<double>(report.analysis.outlook);
    state.counters["analysis_s"] = report.analysis.seconds;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    if (inSlices) state.counters["longest_slice_ms"] = 1000 * longest;
}

BENCHMARK(Verdicts)->ArgName("draw")->Arg(1)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(NarrowKeys)->ArgName("draw")->Arg(1)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(PostAndPoll)->Unit(benchmark::kNanosecond)->UseRealTime();
BENCHMARK(PollOnly)->Unit(benchmark::kNanosecond)->UseRealTime();
BENCHMARK(CallOff)->ArgName("lower_priority")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(200);
BENCHMARK(Slice)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2000);
BENCHMARK(ToVerdict)->ArgName("slices")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

} // namespace
