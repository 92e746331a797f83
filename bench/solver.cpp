// Hint request speed. The solver runs inside the hint button's handler, so a request must finish well
// inside one frame: under 1 ms median on the empty board of a 20 x 20 puzzle with about 60 islands,
// and no single request over 4 ms across a whole hint-driven solve of a shipped puzzle. On big boards
// made from a random solution the goal for the worst request is 1 ms at 25 x 25 and 8 ms at 40 x 60.

#include "solver/Solver.h"
#include "board/SolutionFinder.h"
#include "shell/Puzzle.h"
#include "solver/HintTrace.h"
#include "solver/testing/PuzzleArchives.h"
#include "solver/testing/RandomPuzzle.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <sstream>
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

// The process's processor time in milliseconds. The benchmark is single-threaded, so this is the
// solver's own time, and a machine busy with other work does not inflate it as a wall clock would.
double CpuMs() {
    return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Every puzzle of the archives in the build's content folder (or LUMKIN_PUZZLE_DIR when set).
std::vector<std::vector<lumkin::SolverPoint>> ShippedPuzzles() {
    const char* overridden = std::getenv("LUMKIN_PUZZLE_DIR");
    std::vector<std::vector<lumkin::SolverPoint>> puzzles;
    for (auto& p :
         lumkin::test::ReadPuzzleArchives(overridden ? overridden : std::string(LUMKIN_CONTENT_DIR) + "/Puzzles")) {
        puzzles.push_back(std::move(p.points));
    }
    return puzzles;
}

// The solver keeps what it learnt of the last puzzle for the next request; solving another puzzle
// drops it, so that a timed solve starts as a player's first request does.
void StartCold() {
    const std::vector<lumkin::SolverPoint> other{{0, 0, 1}, {1, 0, 1}};
    benchmark::DoNotOptimize(lumkin::Solver::Solve(other, nullptr));
}

// Each request's time over a whole hint-driven solve, in order, as a player asking again and again
// meets them. With a known solution the requests are asked as the board asks them once it has found
// one (the search stops at its hint while the board fits it); where the hints run dry and a solution is given, its
// first line the board lacks (or has too few strands of) is laid and the solve goes on. The whole solve is timed three
// times from a cold start and each request's fastest taken, so that a processor shared with other work does not pass
// for the solver's own time (timing one request again would find what the solver kept of it).
struct Solve {
    std::vector<double> ms;
    double total = 0;
    int64_t work = 0;
};
Solve TimedSolve(const std::vector<lumkin::SolverPoint>& points, const std::vector<lumkin::Line>* solution,
                 int maxSteps, const std::vector<lumkin::Line>* known = nullptr) {
    Solve solve;
    for (int repeat = 0; repeat < 3; ++repeat) {
        StartCold();
        std::vector<lumkin::Line> board;
        for (int step = 0; step < maxSteps; ++step) {
            const auto lines = lumkin::MakeBoardLineMap(board);
            const double start = CpuMs();
            const auto result =
                known ? lumkin::Solver::Solve(points, &lines, *known) : lumkin::Solver::Solve(points, &lines);
            const double took = CpuMs() - start;
            const auto at = static_cast<std::size_t>(step);
            if (repeat == 0) {
                solve.ms.push_back(took);
            } else {
                solve.ms[at] = std::min(solve.ms[at], took);
            }
            solve.work = std::max(solve.work, result.work);
            if (result.err) break;
            if (result.hint) {
                lumkin::HintTrace::ApplyHint(board, *result.hint);
                continue;
            }
            if (!solution || !lumkin::test::LayMissingLine(board, *solution)) break;
        }
    }
    for (double ms : solve.ms) solve.total += ms;
    return solve;
}

// What finding the boards' solutions cost, as the board does it: a frame's steps at a time.
struct FinderCost {
    int solved = 0;
    double worstStepMs = 0;
    double worstTotalMs = 0;
    int worstFrames = 0;
};
std::vector<lumkin::Line> FindSolution(const std::vector<lumkin::SolverPoint>& points, FinderCost& cost) {
    std::vector<lumkin::Point> islands;
    for (const auto& p : points) islands.push_back({p.x, p.y, p.n});
    lumkin::SolutionFinder finder;
    const double start = CpuMs();
    finder.Start(islands);
    double total = CpuMs() - start;
    int frames = 0;
    while (!finder.Done()) {
        const double at = CpuMs();
        finder.Step();
        const double took = CpuMs() - at;
        cost.worstStepMs = std::max(cost.worstStepMs, took);
        total += took;
        ++frames;
    }
    cost.worstTotalMs = std::max(cost.worstTotalMs, total);
    cost.worstFrames = std::max(cost.worstFrames, frames);
    if (!finder.Solution().empty()) ++cost.solved;
    return finder.Solution();
}

// The slowest single request over a whole hint-driven solve of each puzzle, in milliseconds; with
// finder, each board first finds its solution as the game's board does.
double WorstRequestMs(const std::vector<std::vector<lumkin::SolverPoint>>& puzzles, int64_t* worstWork = nullptr,
                      FinderCost* finder = nullptr) {
    double worst = 0;
    for (const auto& points : puzzles) {
        std::vector<lumkin::Line> found;
        if (finder) found = FindSolution(points, *finder);
        const auto solve = TimedSolve(points, nullptr, 2000, found.empty() ? nullptr : &found);
        for (double ms : solve.ms) worst = std::max(worst, ms);
        if (worstWork) *worstWork = std::max(*worstWork, solve.work);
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

lumkin::SolveResult SolveUnbounded(std::span<const lumkin::SolverPoint> points, const lumkin::BoardLineMap* lines) {
    return lumkin::Solver::Solve(points, lines);
}

void BM_SolveEmpty20x20(benchmark::State& state) {
    SolveEmpty20x20<&SolveUnbounded>(state);
}
BENCHMARK(BM_SolveEmpty20x20)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_SolveEmpty20x20Literal(benchmark::State& state) {
    SolveEmpty20x20<&lumkin::Solver::_solveLiteral>(state);
}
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

// The same over every shipped puzzle; skipped when the build has no archives yet. Argument 1: with the
// solution each board finds; 0: every request searched to the end.
void BM_ShippedPuzzlesWorstRequest(benchmark::State& state) {
    FinderCost finder;
    const bool known = state.range(0) != 0;
    const auto puzzles = ShippedPuzzles();
    if (puzzles.empty()) {
        state.SkipWithError("no puzzle archives in the content folder");
        return;
    }
    double worst = 0;
    int64_t work = 0;
    for (auto _ : state) {
        worst = std::max(worst, WorstRequestMs(puzzles, &work, known ? &finder : nullptr));
    }
    state.counters["puzzles"] = static_cast<double>(puzzles.size());
    state.counters["worst_request_ms"] = worst;
    // In the units of the game's hint budget, to see how far below it the shipped puzzles stay.
    state.counters["worst_request_work"] = static_cast<double>(work);
    state.counters["hint_budget"] = static_cast<double>(lumkin::Solver::HINT_BUDGET);
    if (known) {
        state.counters["finder_boards_solved"] = finder.solved;
        state.counters["finder_worst_frame_ms"] = finder.worstStepMs;
    }
}
BENCHMARK(BM_ShippedPuzzlesWorstRequest)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

// Big boards made from a random solution, about a third of the grid's points islands. They need not
// have one solution: where the hints run dry the player lays a line of the known solution, so the solve
// goes on to the end and every kind of board on the way is timed. The fourth argument 1 finds a
// solution first, a frame's steps at a time, as the board does when it loads a puzzle, lays its lines
// where the hints run dry and hands it to the requests; 0 searches every request to the end.
void BigBoardWorstRequest(benchmark::State& state) {
    const auto width = static_cast<int32_t>(state.range(0));
    const auto height = static_cast<int32_t>(state.range(1));
    const auto boards = static_cast<int>(state.range(2));
    const bool known = state.range(3) != 0;
    double worst = 0;
    double total = 0;
    int64_t work = 0;
    int requests = 0;
    int islands = 0;
    FinderCost finder;
    for (auto _ : state) {
        for (int b = 0; b < boards; ++b) {
            std::mt19937 rng(static_cast<unsigned>(1000 * width + height + b));
            const auto puzzle = MakeRandomPuzzle(rng, width, height, width * height * 13 / 40, 0.3);
            islands = static_cast<int>(puzzle.points.size());
            std::vector<lumkin::Line> found;
            if (known) found = FindSolution(puzzle.points, finder);
            const auto* given = found.empty() ? &puzzle.solution : &found;
            const auto solve = TimedSolve(puzzle.points, given, 20000, found.empty() ? nullptr : &found);
            for (double ms : solve.ms) worst = std::max(worst, ms);
            total += solve.total;
            requests += static_cast<int>(solve.ms.size());
            work = std::max(work, solve.work);
        }
    }
    state.counters["islands"] = islands;
    state.counters["requests"] = requests;
    state.counters["mean_request_ms"] = requests ? total / requests : 0;
    state.counters["worst_request_ms"] = worst;
    state.counters["worst_request_work"] = static_cast<double>(work);
    if (known) {
        state.counters["finder_boards_solved"] = finder.solved;
        state.counters["finder_worst_frame_ms"] = finder.worstStepMs;
        state.counters["finder_worst_total_ms"] = finder.worstTotalMs;
        state.counters["finder_worst_frames"] = finder.worstFrames;
    }
}
// Puzzles in the game's format from a folder of folders of JSON files (LUMKIN_RESEARCH_DIR), such as
// an external set of benchmark instances; skipped when it is not set. Argument 1: with the solution
// the board finds, as for big boards; 0: every request searched to the end.
void BM_ResearchWorstRequest(benchmark::State& state) {
    const bool known = state.range(0) != 0;
    FinderCost finder;
    const char* dir = std::getenv("LUMKIN_RESEARCH_DIR");
    if (!dir) {
        state.SkipWithError("LUMKIN_RESEARCH_DIR is not set");
        return;
    }
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, error)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    double worst = 0;
    double total = 0;
    int requests = 0;
    int puzzles = 0;
    for (auto _ : state) {
        for (const auto& path : files) {
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            const auto puzzle = lumkin::ReadValidPuzzle(text.str(), nullptr);
            if (!puzzle) continue;
            ++puzzles;
            const auto points = lumkin::ToSolverPoints(puzzle->points);
            std::vector<lumkin::Line> found;
            if (known) found = FindSolution(points, finder);
            const auto solve = TimedSolve(points, nullptr, 5000, found.empty() ? nullptr : &found);
            for (double ms : solve.ms) worst = std::max(worst, ms);
            total += solve.total;
            requests += static_cast<int>(solve.ms.size());
        }
    }
    state.counters["puzzles"] = puzzles;
    state.counters["requests"] = requests;
    state.counters["mean_request_ms"] = requests ? total / requests : 0;
    state.counters["worst_request_ms"] = worst;
    if (known) {
        state.counters["finder_boards_solved"] = finder.solved;
        state.counters["finder_worst_frame_ms"] = finder.worstStepMs;
        state.counters["finder_worst_total_ms"] = finder.worstTotalMs;
    }
}
BENCHMARK(BM_ResearchWorstRequest)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BigBoardWorstRequest)
    ->Name("BM_BigBoardWorstRequest")
    ->Args({25, 25, 4, 1})
    ->Args({40, 60, 2, 1})
    ->Args({25, 25, 4, 0})
    ->Args({40, 60, 2, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
