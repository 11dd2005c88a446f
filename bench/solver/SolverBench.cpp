// Solver figures on a fixed set of seeded deals (seeds 1..1000 per draw mode),
// solved on every core, one deal per thread at a time:
//  - Decided/draw:N: each deal with a time cap (60 s, or CARDMERE_BENCH_CAP
//    seconds); the share decided within 1 s, 10 s and the cap, the verdict
//    shares, median, 90th percentile and largest time per deal, and the
//    largest memory any one deal's search used.
//  - WinnablePerCoreSecond/draw:N/cores:C: each deal with a 100 ms budget;
//    winnable deals found per second of solver time on one core, with one
//    deal at a time (cores:1) and with a deal on every core at once (cores:0),
//    where each core runs slower; the best of three runs of the whole set.
//  - OneDeal: one easy deal, for the fixed cost of a solve.
// CARDMERE_BENCH_DEALS changes the number of deals (for a quick look).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "SeededDeal.h"
#include "solver/Solver.h"

namespace {

double EnvNumber(const char* name, double fallback) {
    const char* v = std::getenv(name);
    if (!v) return fallback;
    char* end = nullptr;
    const double d = std::strtod(v, &end);
    return end != v && d > 0 ? d : fallback;
}

int DealCount() { return static_cast<int>(EnvNumber("CARDMERE_BENCH_DEALS", 1000)); }

// threads 0: one per core.
std::vector<solver::SolveResult> SolveAll(int draw, double seconds, int deals, int threads = 0) {
    std::vector<solver::SolveResult> results(deals);
    std::atomic<int> next{0};
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            solver::SolveOptions options;
            options.draw = draw;
            options.maxSeconds = seconds;
            for (int i; (i = next.fetch_add(1)) < deals;) {
                results[i] = solver::Solve(tools::SeededDeal(1 + static_cast<uint64_t>(i)), options);
                results[i].moves.clear();
                results[i].moves.shrink_to_fit();
            }
        });
    for (auto& t : pool) t.join();
    return results;
}

double Quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

void Decided(benchmark::State& state) {
    const int draw = static_cast<int>(state.range(0));
    const double cap = EnvNumber("CARDMERE_BENCH_CAP", 60);
    const int deals = DealCount();
    std::vector<solver::SolveResult> results;
    for (auto _ : state) results = SolveAll(draw, cap, deals);

    int within1 = 0, within10 = 0, withinCap = 0, won = 0, lost = 0;
    size_t memory = 0;
    std::vector<double> times;
    for (const auto& r : results) {
        const bool decided = r.verdict != solver::Verdict::Undecided;
        within1 += decided && r.seconds <= 1;
        within10 += decided && r.seconds <= 10;
        withinCap += decided;
        won += r.verdict == solver::Verdict::Winnable;
        lost += r.verdict == solver::Verdict::Unwinnable;
        memory = std::max(memory, r.peakMemoryBytes);
        times.push_back(r.seconds);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double n = deals;
    state.counters["decided_1s_pct"] = 100 * within1 / n;
    state.counters["decided_10s_pct"] = 100 * within10 / n;
    state.counters["decided_cap_pct"] = 100 * withinCap / n;
    state.counters["cap_s"] = cap;
    state.counters["winnable_pct"] = 100 * won / n;
    state.counters["unwinnable_pct"] = 100 * lost / n;
    state.counters["median_ms"] = 1000 * Quantile(times, 0.5);
    state.counters["p90_ms"] = 1000 * Quantile(times, 0.9);
    state.counters["max_ms"] = 1000 * Quantile(times, 1.0);
    state.counters["peak_deal_MB"] = static_cast<double>(memory) / (1 << 20);
    state.counters["process_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
    std::fprintf(stderr,
                 "draw %d, %d deals, cap %.0f s: decided %.1f%% within 1 s, %.1f%% within 10 s, %.1f%% within the cap; "
                 "winnable %.1f%%, unwinnable %.1f%%; median %.3f ms, p90 %.1f ms, max %.0f ms; peak %.0f MB per deal\n",
                 draw, deals, cap, 100 * within1 / n, 100 * within10 / n, 100 * withinCap / n, 100 * won / n,
                 100 * lost / n, 1000 * Quantile(times, 0.5), 1000 * Quantile(times, 0.9), 1000 * Quantile(times, 1.0),
                 static_cast<double>(memory) / (1 << 20));
}

// Other work on a shared machine only ever slows a run down, so the best of a
// few runs is the fairest figure for the solver; every run is printed.
constexpr int kRateRuns = 3;

void WinnablePerCoreSecond(benchmark::State& state) {
    const int draw = static_cast<int>(state.range(0));
    const int cores = static_cast<int>(state.range(1));
    const int deals = DealCount();
    std::string runs;
    int won = 0;
    double coreSeconds = 0, best = 0;
    for (auto _ : state) {
        for (int run = 0; run < kRateRuns; ++run) {
            int runWon = 0;
            double runSeconds = 0;
            for (const auto& r : SolveAll(draw, 0.1, deals, cores)) {
                runWon += r.verdict == solver::Verdict::Winnable;
                runSeconds += r.seconds;
            }
            const double rate = runWon / runSeconds;
            runs += (runs.empty() ? "" : ", ") + std::to_string(static_cast<int>(rate + 0.5));
            if (rate > best) {
                best = rate;
                won = runWon;
                coreSeconds = runSeconds;
            }
        }
    }
    state.counters["winnable"] = won;
    state.counters["core_seconds"] = coreSeconds;
    state.counters["winnable_per_core_s"] = best;
    std::fprintf(stderr,
                 "draw %d, 100 ms budget, %s: %d winnable of %d in %.1f core-seconds: %.0f winnable per core-second "
                 "(best of %d runs: %s)\n",
                 draw, cores == 1 ? "one deal at a time" : "a deal on every core", won, deals, coreSeconds, best,
                 kRateRuns, runs.c_str());
}

void OneDeal(benchmark::State& state) {
    const solver::Deal deal = tools::SeededDeal(1);
    solver::SolveOptions options;
    options.draw = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(solver::Solve(deal, options));
}

BENCHMARK(Decided)->ArgName("draw")->Arg(1)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(WinnablePerCoreSecond)
    ->ArgNames({"draw", "cores"})
    ->ArgsProduct({{1, 3}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(OneDeal)->ArgName("draw")->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace
