// Making the puzzle of the day on the player's device: one benchmark per weekday, over four weeks of
// dates, so that a date that needs many candidates shows in the mean and the slowest run.

#include "shell/DailyPuzzle.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

void BM_DailyPuzzle(benchmark::State& state) {
    const int weekday = int(state.range(0));
    // 2027-03-01 is a Monday.
    const int64_t monday = lumkin::DayNumber({2027, 3, 1});
    int week = 0;
    for (auto _ : state) {
        const lumkin::Puzzle puzzle = lumkin::MakeDailyPuzzle(lumkin::DateOfDay(monday + weekday + 7 * (week++ % 4)));
        benchmark::DoNotOptimize(puzzle.points.data());
    }
    state.SetLabel("weekday " + std::to_string(weekday));
}
BENCHMARK(BM_DailyPuzzle)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// Where there are no threads a frame waits for at most one candidate: the longest step is the
// longest stall the puzzle of the day can cause there.
void BM_DailyLongestStep(benchmark::State& state) {
    const int weekday = int(state.range(0));
    const int64_t monday = lumkin::DayNumber({2027, 3, 1});
    int week = 0;
    double longest = 0;
    for (auto _ : state) {
        lumkin::DailyMaker maker(lumkin::DateOfDay(monday + weekday + 7 * (week++ % 4)));
        for (bool done = false; !done;) {
            const auto start = std::chrono::steady_clock::now();
            done = maker.Step();
            longest = std::max(
                longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        benchmark::DoNotOptimize(maker.Result().points.data());
    }
    state.counters["longestStepMs"] = longest;
    state.SetLabel("weekday " + std::to_string(weekday));
}
BENCHMARK(BM_DailyLongestStep)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace
