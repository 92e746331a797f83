#include "tools/lumkin-gen/lib/Grading.h"

#include "solver/Solver.h"
#include "tools/lumkin-gen/lib/ExactSolver.h"

#include <chrono>
#include <cmath>
#include <exception>

namespace lumkin::gen {
namespace {

struct PlacedLine {
    int edge;
    BoardLine line;
};

// The board's fixed lines as the board keeps them: in the order they were first drawn, each listed
// under its From end, then its To end.
BoardLineMap boardMap(const std::vector<PlacedLine>& placed) {
    BoardLineMap map;
    for (const auto& p : placed) map.AddBoth(p.line);
    return map;
}

int findEdge(const Layout& layout, const Line& line) {
    for (size_t e = 0; e < layout.edges.size(); ++e) {
        const Point& a = layout.points[layout.edges[e].a];
        const Point& b = layout.points[layout.edges[e].b];
        const bool forward = a.x == line.Coordinate1.X && a.y == line.Coordinate1.Y && b.x == line.Coordinate2.X &&
                             b.y == line.Coordinate2.Y;
        const bool backward = b.x == line.Coordinate1.X && b.y == line.Coordinate1.Y &&
                              a.x == line.Coordinate2.X && a.y == line.Coordinate2.Y;
        if (forward || backward) return static_cast<int>(e);
    }
    return -1;
}

}  // namespace

Grade GradeWithHints(const Puzzle& puzzle) {
    Grade grade;
    const Layout layout = BuildLayout(puzzle.points);
    const auto points = ToSolverPoints(puzzle.points);
    std::vector<PlacedLine> placed;
    std::vector<int> counts(layout.edges.size(), 0);
    // Every hint sets at least one strand for good, so a solve never needs more requests than this.
    const int limit = 2 * static_cast<int>(layout.edges.size()) + 2;
    try {
        for (int request = 0; request <= limit; ++request) {
            if (IsSolution(layout, counts)) {
                grade.solved = true;
                return grade;
            }
            const BoardLineMap map = boardMap(placed);
            const auto started = std::chrono::steady_clock::now();
            const SolveResult result = Solver::Solve(points, placed.empty() ? nullptr : &map);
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
            for (const Line& line : result.hint->Lines) {
                const int edge = findEdge(layout, line);
                if (edge < 0) {
                    grade.failure = "a hint joined islands that are not neighbours";
                    return grade;
                }
                counts[static_cast<size_t>(edge)] = line.Count;
                bool found = false;
                for (auto& p : placed) {
                    if (p.edge == edge) {
                        p.line.Count = line.Count;
                        found = true;
                    }
                }
                if (!found) {
                    const BoardPosition from{static_cast<float>(line.Coordinate1.X),
                                             static_cast<float>(line.Coordinate1.Y)};
                    const BoardPosition to{static_cast<float>(line.Coordinate2.X),
                                           static_cast<float>(line.Coordinate2.Y)};
                    placed.push_back({edge, BoardLine{from, to, line.Count}});
                }
            }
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
