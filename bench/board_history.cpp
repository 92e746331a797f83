// A move, an undo and a redo on the plain board of the largest shipped puzzle, each with the solution
// check that follows it in play (the goal is under 50 us each), and the size of a progress file that
// keeps a full history of that puzzle (the goal is under 64 KB).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/BoardBench.h"
#include "board/Board.h"
#include "board/HintRequest.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleArchive.h"

namespace lumkin {
namespace {

struct Played {
    Puzzle puzzle;
    std::string source;
    std::vector<Line> solution;
};

const Played& played() {
    static const Played p = [] {
        Played out;
        out.puzzle = LargestShippedPuzzle(out.source);
        out.solution = AskSolver(ToSolverPoints(out.puzzle.points), nullptr).solution;
        return out;
    }();
    return p;
}

void drag(Board& board, const Line& l) {
    board.Place(float(l.Coordinate1.X), float(l.Coordinate1.Y), float(l.Coordinate2.X), float(l.Coordinate2.Y));
}

// The whole solution but its last line, drawn strand by strand: a full board, one line short.
Board nearlySolved(const Played& p) {
    Board board(p.puzzle);
    for (std::size_t i = 0; i + 1 < p.solution.size(); ++i) {
        for (int k = 0; k < p.solution[i].Count; ++k) drag(board, p.solution[i]);
    }
    return board;
}

void BM_BoardMove(benchmark::State& state) {
    const Played& p = played();
    Board board = nearlySolved(p);
    // The last line cycles through its strands: every drag is a step, as the player's are.
    const Line& last = p.solution.back();
    for (auto _ : state) {
        drag(board, last);
        benchmark::DoNotOptimize(board.CheckSolution());
    }
    state.counters["numbers"] = double(p.puzzle.points.size());
    state.counters["lines"] = double(p.solution.size());
    state.SetLabel(p.source);
}
BENCHMARK(BM_BoardMove)->Unit(benchmark::kMicrosecond);

// Undo and redo walk a full history back and forth; each timed call is one of them and its check.
void BM_BoardUndoAndRedo(benchmark::State& state, bool undo) {
    const Played& p = played();
    Board board = nearlySolved(p);
    for (auto _ : state) {
        if (undo ? board.UndoCount() == 0 : board.RedoCount() == 0) {
            state.PauseTiming();
            while (undo ? board.Redo() : board.Undo()) {}
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(undo ? board.Undo() : board.Redo());
        benchmark::DoNotOptimize(board.CheckSolution());
    }
    state.counters["steps"] = double(board.UndoCount() + board.RedoCount());
    state.SetLabel(p.source);
}
BENCHMARK_CAPTURE(BM_BoardUndoAndRedo, Undo, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BoardUndoAndRedo, Redo, false)->Unit(benchmark::kMicrosecond);

// The same through the board controller, as a player's drag and the undo button reach it: the rules,
// then the line objects, counters, marks and sound laid out to match. Destroyed objects go at the end
// of a frame; one runs, untimed, every few calls.
void BM_PuzzleControllerMoveUndoRedo(benchmark::State& state, int kind) {
    const Played& p = played();
    BoardBench bench;
    Scene& scene = bench.scene;
    PuzzleController* board = bench.board;
    board->LoadPuzzle(p.puzzle);
    scene.Frame(1.0f / 60.0f);
    auto dragOn = [&](const Line& l) {
        board->AddLine({float(l.Coordinate1.X), float(l.Coordinate1.Y)},
                       {float(l.Coordinate2.X), float(l.Coordinate2.Y)});
    };
    for (std::size_t i = 0; i + 1 < p.solution.size(); ++i) {
        for (int k = 0; k < p.solution[i].Count; ++k) dragOn(p.solution[i]);
    }
    scene.Frame(1.0f / 60.0f);
    int calls = 0;
    for (auto _ : state) {
        if (++calls % 32 == 0 || (kind == 1 && board->UndoCount() == 0) || (kind == 2 && board->RedoCount() == 0)) {
            state.PauseTiming();
            if (kind == 1 && board->UndoCount() == 0) {
                while (board->Redo()) {}
            }
            if (kind == 2 && board->RedoCount() == 0) {
                while (board->Undo()) {}
            }
            scene.Frame(1.0f / 60.0f);
            state.ResumeTiming();
        }
        if (kind == 0) dragOn(p.solution.back());
        if (kind == 1) board->Undo();
        if (kind == 2) board->Redo();
    }
    state.SetLabel(p.source);
}
BENCHMARK_CAPTURE(BM_PuzzleControllerMoveUndoRedo, Move, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PuzzleControllerMoveUndoRedo, Undo, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PuzzleControllerMoveUndoRedo, Redo, 2)->Unit(benchmark::kMicrosecond);

// The progress file of the largest puzzle with its history full: round after round the whole
// solution is tried and dropped, so that the big steps fill the history up to its bounds.
void BM_ProgressFileWithFullHistory(benchmark::State& state) {
    const Played& p = played();
    Board board(p.puzzle);
    for (int round = 0; round < 20; ++round) {
        board.SetTryMode(true);
        for (const Line& l : p.solution) {
            for (int k = 0; k < l.Count; ++k) drag(board, l);
        }
        board.SetTryMode(false);
    }
    for (std::size_t i = 0; i + 1 < p.solution.size(); ++i) {
        for (int k = 0; k < p.solution[i].Count; ++k) drag(board, p.solution[i]);
    }
    for (int i = 0; i < 40; ++i) board.Undo();
    Progress progress;
    SavedBoard saved;
    saved.world = "Dark Forest";
    for (const auto& record : board.LineRecords()) {
        if (!record.alive) continue;
        const auto& f = board.NumberOf(record.from);
        const auto& t = board.NumberOf(record.to);
        saved.lines.push_back({f.x, f.y, t.x, t.y, record.count, record.tryCount});
    }
    for (const auto& step : board.UndoSteps()) saved.undo.push_back(Board::EncodeStep(step));
    for (const auto& step : board.RedoSteps()) saved.redo.push_back(Board::EncodeStep(step));
    progress.board = saved;
    std::size_t bytes = 0;
    for (auto _ : state) bytes = ProgressController::WriteProgressJson(progress).size();
    std::size_t changes = 0;
    for (const auto& step : board.UndoSteps()) changes += step.lines.size();
    for (const auto& step : board.RedoSteps()) changes += step.lines.size();
    state.counters["fileKB"] = double(bytes) / 1024.0;
    state.counters["steps"] = double(saved.undo.size() + saved.redo.size());
    state.counters["lineChanges"] = double(changes);
    state.SetLabel(p.source);
}
BENCHMARK(BM_ProgressFileWithFullHistory)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumkin
