// Hint request speed. The solver runs inside the hint button's handler, so a request must finish well
// inside one frame: under 1 ms median on the empty board of a 20 x 20 puzzle with about 60 islands,
// and no single request over 4 ms across a whole hint-driven solve of a shipped puzzle.

#include "solver/HintTrace.h"
#include "solver/Solver.h"
#include "tests/solver/RandomPuzzle.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace {

using lumkin::test::MakeRandomPuzzle;
using lumkin::test::RandomPuzzle;

// Fixed seeds so every run measures the same boards.
std::vector<RandomPuzzle> LargePuzzles(int count) {
    std::vector<RandomPuzzle> puzzles;
    for (int seed = 1; static_cast<int>(puzzles.size()) < count; ++seed) {
        std::mt19937 rng(static_cast<unsigned>(seed));
        auto puzzle = MakeRandomPuzzle(rng, 20, 20, 60, 0.25);
        if (puzzle.points.size() >= 55) {
            puzzles.push_back(std::move(puzzle));
        }
    }
    return puzzles;
}

void BM_SolveEmpty20x20(benchmark::State& state) {
    const auto puzzles = LargePuzzles(8);
    std::size_t i = 0;
    for (auto _ : state) {
        auto result = lumkin::Solver::Solve(puzzles[i % puzzles.size()].points, nullptr);
        benchmark::DoNotOptimize(result);
        ++i;
    }
}
BENCHMARK(BM_SolveEmpty20x20)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SolveEmpty20x20Literal(benchmark::State& state) {
    const auto puzzles = LargePuzzles(8);
    std::size_t i = 0;
    for (auto _ : state) {
        auto result = lumkin::Solver::_solveLiteral(puzzles[i % puzzles.size()].points, nullptr);
        benchmark::DoNotOptimize(result);
        ++i;
    }
}
BENCHMARK(BM_SolveEmpty20x20Literal)->Unit(benchmark::kMicrosecond)->Iterations(20);

// A whole hint-driven solve, timing every request; the slowest one is reported.
void BM_HintDrivenSolveWorstRequest(benchmark::State& state) {
    const auto puzzles = LargePuzzles(8);
    double worst = 0;
    for (auto _ : state) {
        for (const auto& puzzle : puzzles) {
            std::vector<lumkin::Line> board;
            for (int step = 0; step < 1000; ++step) {
                const auto lines = lumkin::MakeBoardLineMap(board);
                const auto start = std::chrono::steady_clock::now();
                auto result = lumkin::Solver::Solve(puzzle.points, &lines);
                const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
                worst = std::max(worst, took.count());
                if (result.err || !result.hint) {
                    break;
                }
                lumkin::HintTrace::ApplyHint(board, *result.hint);
            }
        }
    }
    state.counters["worst_request_ms"] = worst;
}
BENCHMARK(BM_HintDrivenSolveWorstRequest)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
