// Hint request speed. The solver runs inside the hint button's handler, so a request must finish well
// inside one frame: under 1 ms median on the empty board of a 20 x 20 puzzle with about 60 islands,
// and no single request over 4 ms across a whole hint-driven solve of a shipped puzzle.

#include "solver/HintTrace.h"
#include "solver/Solver.h"
#include "tests/solver/PuzzleArchives.h"
#include "tests/solver/RandomPuzzle.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <span>
#include <string>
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

// Every puzzle of the archives in the build's content folder (or LUMKIN_PUZZLE_DIR when set).
std::vector<std::vector<lumkin::SolverPoint>> ShippedPuzzles() {
    const char* overridden = std::getenv("LUMKIN_PUZZLE_DIR");
    std::vector<std::vector<lumkin::SolverPoint>> puzzles;
    for (auto& p : lumkin::test::ReadPuzzleArchives(overridden ? overridden : std::string(LUMKIN_CONTENT_DIR) + "/Puzzles")) {
        puzzles.push_back(std::move(p.points));
    }
    return puzzles;
}

// The slowest single request over a whole hint-driven solve of each puzzle, in milliseconds. Each
// request is timed three times and the fastest taken, so that a moment when the machine is busy with
// something else does not pass for the solver's own time.
double WorstRequestMs(const std::vector<std::vector<lumkin::SolverPoint>>& puzzles) {
    double worst = 0;
    for (const auto& points : puzzles) {
        std::vector<lumkin::Line> board;
        for (int step = 0; step < 2000; ++step) {
            const auto lines = lumkin::MakeBoardLineMap(board);
            lumkin::SolveResult result;
            double fastest = 1e9;
            for (int repeat = 0; repeat < 3; ++repeat) {
                const auto start = std::chrono::steady_clock::now();
                result = lumkin::Solver::Solve(points, &lines);
                const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
                fastest = std::min(fastest, took.count());
            }
            worst = std::max(worst, fastest);
            if (result.err || !result.hint) break;
            lumkin::HintTrace::ApplyHint(board, *result.hint);
        }
    }
    return worst;
}

// Requests on the empty boards of the generated 20 x 20 puzzles, one puzzle after another.
template <lumkin::SolveResult (*Solve)(std::span<const lumkin::SolverPoint>, const lumkin::BoardLineMap*)>
void SolveEmpty20x20(benchmark::State& state) {
    const auto puzzles = LargePuzzles(8);
    std::size_t i = 0;
    for (auto _ : state) {
        auto result = Solve(puzzles[i % puzzles.size()].points, nullptr);
        benchmark::DoNotOptimize(result);
        ++i;
    }
}

void BM_SolveEmpty20x20(benchmark::State& state) { SolveEmpty20x20<&lumkin::Solver::Solve>(state); }
BENCHMARK(BM_SolveEmpty20x20)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_SolveEmpty20x20Literal(benchmark::State& state) { SolveEmpty20x20<&lumkin::Solver::_solveLiteral>(state); }
BENCHMARK(BM_SolveEmpty20x20Literal)->Unit(benchmark::kMicrosecond)->Iterations(20);

// A whole hint-driven solve of every generated 20 x 20 puzzle, timing each request.
void BM_HintDrivenSolveWorstRequest(benchmark::State& state) {
    std::vector<std::vector<lumkin::SolverPoint>> puzzles;
    for (const auto& p : LargePuzzles(8)) puzzles.push_back(p.points);
    double worst = 0;
    for (auto _ : state) {
        worst = std::max(worst, WorstRequestMs(puzzles));
    }
    state.counters["worst_request_ms"] = worst;
}
BENCHMARK(BM_HintDrivenSolveWorstRequest)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same over every shipped puzzle; skipped when the build has no archives yet.
void BM_ShippedPuzzlesWorstRequest(benchmark::State& state) {
    const auto puzzles = ShippedPuzzles();
    if (puzzles.empty()) {
        state.SkipWithError("no puzzle archives in the content folder");
        return;
    }
    double worst = 0;
    for (auto _ : state) {
        worst = std::max(worst, WorstRequestMs(puzzles));
    }
    state.counters["puzzles"] = static_cast<double>(puzzles.size());
    state.counters["worst_request_ms"] = worst;
}
BENCHMARK(BM_ShippedPuzzlesWorstRequest)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
