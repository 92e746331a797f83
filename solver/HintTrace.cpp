/*
 * Plays a puzzle through by feeding each hint back into the board it was asked for. Run is the
 * loop: it turns the current lines into a BoardLineMap, asks Solver::Solve, lets ApplyHint write
 * the counts and records the step. When the loop ends, IsSolved judges the final lines from the
 * points alone, without using the solver's own verdict.
 */
#include "solver/HintTrace.h"

#include "solver/Solver.h"
#include "solver/Util.h"

#include <unordered_map>

namespace lumkin {

// Matches a pair in either direction and changes the first match only, so a line keeps its place
// and its end order on the board; new lines go to the end.
void HintTrace::ApplyHint(std::vector<Line>& board, const Hint& hint) {
    for (const auto& l : hint.Lines) {
        bool found = false;
        for (auto& b : board) {
            if ((b.Coordinate1 == l.Coordinate1 && b.Coordinate2 == l.Coordinate2) ||
                (b.Coordinate1 == l.Coordinate2 && b.Coordinate2 == l.Coordinate1)) {
                b.Count = l.Count;
                found = true;
                break;
            }
        }
        if (!found) {
            board.push_back(l);
        }
    }
}

bool HintTrace::IsSolved(std::span<const SolverPoint> points, const std::vector<Line>& board) {
    if (points.empty()) {
        return false;
    }
    std::unordered_map<Coordinate, std::size_t> index;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // emplace keeps the first index of a repeated spot, so the later copy never joins a group
        // and the result is false.
        index.emplace(Coordinate(points[i].x, points[i].y), i);
    }
    std::vector<int32_t> sums(points.size(), 0);
    std::vector<std::size_t> parent(points.size());
    for (std::size_t i = 0; i < parent.size(); ++i) {
        parent[i] = i;
    }
    auto root = [&](std::size_t i) {
        while (parent[i] != i) {
            // Path halving: each step points i at its grandparent, so later lookups take fewer
            // steps.
            i = parent[i] = parent[parent[i]];
        }
        return i;
    };
    for (const auto& l : board) {
        auto a = index.find(l.Coordinate1);
        auto b = index.find(l.Coordinate2);
        if (a == index.end() || b == index.end()) {
            return false;
        }
        sums[a->second] += l.Count;
        sums[b->second] += l.Count;
        // A line without strands must not join its islands, or a board in several parts could pass
        // as one group.
        if (l.Count != 0) {
            parent[root(a->second)] = root(b->second);
        }
    }
    for (std::size_t i = 0; i < board.size(); ++i) {
        for (std::size_t j = i + 1; j < board.size(); ++j) {
            if (board[i].Count != 0 && board[j].Count != 0 && Util::Crosses(board[i], board[j])) {
                return false;
            }
        }
    }
    const std::size_t group = root(0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (sums[i] != points[i].n || root(i) != group) {
            return false;
        }
    }
    return true;
}

HintTrace HintTrace::Run(std::span<const SolverPoint> points, const std::vector<Line>* startLines,
                         std::size_t maxSteps) {
    HintTrace trace;
    if (startLines) {
        trace.board = *startLines;
    }
    // Each hint raises or lowers at least one count; a line can take two strands and a puzzle has at
    // most two candidates per island, so a solve that makes progress ends well within this.
    const std::size_t limit = maxSteps ? maxSteps : 8 * points.size() + 16;
    for (std::size_t step = 0; step < limit; ++step) {
        const BoardLineMap lines = MakeBoardLineMap(trace.board);
        SolveResult result = Solver::Solve(points, &lines);
        if (result.err) {
            trace.err = true;
            break;
        }
        if (!result.hint) {
            break;
        }
        // Has to come before the hint is moved into its step below, which leaves result.hint
        // without its lines.
        ApplyHint(trace.board, *result.hint);
        if (result.hintFromTrial) {
            ++trace.trialHints;
        }
        if (result.scansBeforeHint > trace.maxScansBeforeHint) {
            trace.maxScansBeforeHint = result.scansBeforeHint;
        }
        trace.steps.push_back(HintStep{std::move(*result.hint), result.hintFromTrial, result.scansBeforeHint});
    }
    trace.solved = IsSolved(points, trace.board);
    return trace;
}

}  // namespace lumkin
