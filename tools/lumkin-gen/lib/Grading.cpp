#include "tools/lumkin-gen/lib/Grading.h"

#include "solver/HintTrace.h"
#include "solver/Solver.h"
#include "tools/lumkin-gen/lib/ExactSolver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

namespace lumkin::gen {
namespace {

// The strands per candidate line of the board, or nothing when a board line joins islands that are
// not nearest neighbours.
bool countsOf(const Layout& layout, const std::vector<Line>& board, std::vector<int>& counts) {
    counts.assign(layout.edges.size(), 0);
    for (const Line& line : board) {
        bool found = false;
        for (size_t e = 0; e < layout.edges.size() && !found; ++e) {
            const Point& a = layout.points[layout.edges[e].a];
            const Point& b = layout.points[layout.edges[e].b];
            const Coordinate ca(a.x, a.y);
            const Coordinate cb(b.x, b.y);
            if ((line.Coordinate1 == ca && line.Coordinate2 == cb) ||
                (line.Coordinate1 == cb && line.Coordinate2 == ca)) {
                counts[e] = line.Count;
                found = true;
            }
        }
        if (!found) return false;
    }
    return true;
}

}  // namespace

Grade GradeWithHints(const Puzzle& puzzle) {
    Grade grade;
    const Layout layout = BuildLayout(puzzle.points);
    const auto points = ToSolverPoints(puzzle.points);
    // The board's fixed lines in the order they were first drawn, as the board lists them.
    std::vector<Line> board;
    std::vector<int> counts;
    // Every hint sets at least one strand for good, so a solve never needs more requests than this.
    const int limit = 2 * static_cast<int>(layout.edges.size()) + 2;
    try {
        for (int request = 0; request <= limit; ++request) {
            if (!countsOf(layout, board, counts)) {
                grade.failure = "a hint joined islands that are not neighbours";
                return grade;
            }
            if (IsSolution(layout, counts)) {
                grade.solved = true;
                return grade;
            }
            const BoardLineMap map = MakeBoardLineMap(board);
            const auto started = std::chrono::steady_clock::now();
            const SolveResult result = Solver::Solve(points, board.empty() ? nullptr : &map);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            grade.totalMs += ms;
            grade.slowestMs = std::max(grade.slowestMs, ms);
            if (result.err) {
                grade.failure = "the solver found the hinted lines contradictory";
                return grade;
            }
            if (!result.hint) {
                grade.failure = "a hint request found no hint";
                return grade;
            }
            ++grade.hints;
            // A hint that needed a scan of trials counts as one from trials even when the trials only
            // dropped candidates and a rule then set the line: the rules alone were stuck.
            if (result.hintFromTrial || result.scansBeforeHint > 0) {
                ++grade.trialHints;
            } else {
                ++grade.ruleHints;
            }
            grade.scanRounds += result.scansBeforeHint;
            HintTrace::ApplyHint(board, *result.hint);
        }
        grade.failure = "the hints did not finish";
    } catch (const std::exception& e) {
        grade.failure = std::string("the solver failed: ") + e.what();
    }
    return grade;
}

double Score(const Grade& grade, int islands) {
    const double raw = grade.ruleHints + 10.0 * grade.trialHints + 3.0 * grade.scanRounds + 0.5 * islands;
    return std::round(raw * 10.0) / 10.0;
}

const char* ScoreFormula() {
    return "rule hints + 10 x trial hints + 3 x scan rounds + 0.5 x islands";
}

}  // namespace lumkin::gen
