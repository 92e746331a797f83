/*
 * Finds hints by deduction, either through FastSearch or through the plain search on maps written
 * out here. In the plain search, _solveLiteral builds the maps, _solve runs the rules of
 * TrivialSolver until they stall, and scan then tries undecided lines on copies made by
 * _copyLineMap. What a trial proves is written to the real model, which gives the rules more to
 * work with in the next round.
 */
#include "solver/Solver.h"

#include "solver/FastSearch.h"
#include "solver/Init.h"
#include "solver/TrivialSolver.h"
#include "solver/Util.h"

#include <algorithm>

namespace lumkin {
namespace {

// Compares by ends because a copied map holds new records, so a pointer from the real model is not
// found in it.
bool sameEnds(const Line& a, const Line& b) {
    return (a.Coordinate1 == b.Coordinate1 && a.Coordinate2 == b.Coordinate2) ||
           (a.Coordinate1 == b.Coordinate2 && a.Coordinate2 == b.Coordinate1);
}

// One pass of trials over the real model.
void scan(const PointMap& pointMap, LineMap& lineMap, bool& err, bool& solved, bool& wasChanged,
          std::optional<Hint>& hint, bool& hintFromScan) {
    for (std::size_t k = 0; k < pointMap.Size(); ++k) {
        const Coordinate c = pointMap.KeyAt(k);
        const int32_t missing = pointMap.ValueAt(k) - Util::SumOf(lineMap, c);
        if (missing < 1) {
            continue;
        }
        LineList& lines = lineMap.At(c);
        // Walks backwards because a refuted line is erased at i, which leaves the lower indexes
        // valid.
        for (std::size_t i = lines.size(); i-- > 0;) {
            // Held by value: the record has to outlive its erasure from this list, as the search
            // in the other end's list still compares with it.
            const std::shared_ptr<Line> l = lines[i];
            const Coordinate o = l->Coordinate2;
            // Each candidate is tried from its Coordinate1 end only, while it is empty and its far
            // end still lacks strands.
            if (l->Coordinate1 != c || l->Count != 0 || pointMap.At(o) - Util::SumOf(lineMap, o) < 1) {
                continue;
            }
            // Filled from the start, so the rules make no hint out of a trial's deductions.
            std::optional<Hint> dummy = Hint();
            bool scratch = false;

            LineMap with = Solver::_copyLineMap(lineMap);
            for (const auto& entry : with.At(c)) {
                if (sameEnds(*entry, *l)) {
                    Util::SetLineCount(*entry, 1, with);
                }
            }
            TrivialSolver::TrivialSolve(pointMap, with, err, solved, scratch, dummy);
            // A trial that ends solved does not mean that the real model is solved.
            solved = false;
            if (err) {
                // One strand leads to a contradiction, so the line must stay empty. It leaves the
                // lists of both ends, and later passes no longer count it as open. The trial
                // without it is then pointless and is skipped.
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
                LineList& other = lineMap.At(o);
                other.erase(std::find(other.begin(), other.end(), l));
                err = false;
                wasChanged = true;
                continue;
            }

            // For this trial the line is taken out of both lists, so the rules cannot fill it.
            LineMap without = Solver::_copyLineMap(lineMap);
            for (const Coordinate end : {c, o}) {
                LineList& list = without.At(end);
                std::erase_if(list, [&](const std::shared_ptr<Line>& entry) { return sameEnds(*entry, *l); });
            }
            Hint broke;
            TrivialSolver::TrivialSolve(pointMap, without, err, solved, scratch, dummy, &broke);
            solved = false;
            if (err) {
                // The line cannot stay empty, so it has at least one strand. A second one is left
                // to the rules, as scan skips lines that have a count. The count is set before the
                // hint below copies the line.
                l->Count = 1;
                err = false;
                wasChanged = true;
                if (!hint) {
                    Hint made;
                    made.X = (static_cast<float>(l->Coordinate1.X) + static_cast<float>(l->Coordinate2.X)) * 0.5f;
                    made.Y = (static_cast<float>(l->Coordinate1.Y) + static_cast<float>(l->Coordinate2.Y)) * 0.5f;
                    made.Lines.push_back(Line(*l));
                    made.Reason = broke.Reason;
                    made.Island = broke.Island;
                    made.Tried1 = l->Coordinate1;
                    made.Tried2 = l->Coordinate2;
                    made.Number = broke.Number;
                    made.Strands = broke.Strands;
                    made.Open = broke.Open;
                    made.Spare = broke.Spare;
                    made.Group = broke.Group;
                    hint = std::move(made);
                    hintFromScan = true;
                }
            }
        }
    }
}

}  // namespace

// Copies a record when it is met under its Coordinate1, which happens once, and hands the same new
// record to both ends.
LineMap Solver::_copyLineMap(const LineMap& lineMap) {
    LineMap copy;
    for (std::size_t k = 0; k < lineMap.Size(); ++k) {
        const Coordinate key = lineMap.KeyAt(k);
        for (const auto& l : lineMap.ValueAt(k)) {
            if (l->Coordinate1 != key) {
                continue;
            }
            if (!copy.Contains(l->Coordinate1)) {
                copy.Add(l->Coordinate1, {});
            }
            if (!copy.Contains(l->Coordinate2)) {
                copy.Add(l->Coordinate2, {});
            }
            auto r = std::make_shared<Line>(*l);
            copy.At(l->Coordinate1).push_back(r);
            copy.At(l->Coordinate2).push_back(r);
        }
    }
    // The rules look up every island's list, so an island that has lost its last candidate still
    // needs an empty one.
    for (const Coordinate key : lineMap.Keys()) {
        if (!copy.Contains(key)) {
            copy.Add(key, {});
        }
    }
    return copy;
}

void Solver::_solve(const PointMap& pointMap, LineMap& lineMap, int depth, bool& err, bool& solved, bool& wasChanged,
                    std::optional<Hint>& hint, SearchStats* stats) {
    err = false;
    solved = false;
    wasChanged = true;
    if (depth == 0) {
        const bool hadHint = hint.has_value();
        TrivialSolver::TrivialSolve(pointMap, lineMap, err, solved, wasChanged, hint);
        if (!hadHint && hint && stats) {
            stats->scansAtHint = stats->scans;
        }
        return;
    }
    for (;;) {
        _solve(pointMap, lineMap, depth - 1, err, solved, wasChanged, hint, stats);
        if (solved || err) {
            return;
        }
        if (stats) {
            ++stats->scans;
        }
        bool hintFromScan = false;
        // The rules' pass has just reset wasChanged and scan only ever raises it, so afterwards
        // the flag covers both: the loop ends when neither changed anything.
        scan(pointMap, lineMap, err, solved, wasChanged, hint, hintFromScan);
        if (hintFromScan && stats) {
            stats->scansAtHint = stats->scans;
            stats->hintFromTrial = true;
        }
        if (!wasChanged) {
            return;
        }
    }
}

SolveResult Solver::_solveLiteral(std::span<const SolverPoint> points, const BoardLineMap* lines) {
    SolveResult result;
    PointMap pointMap;
    LineMap lineMap;
    Init::Initialize(points, lines, pointMap, lineMap);
    bool solved = false;
    bool wasChanged = false;
    SearchStats stats;
    _solve(pointMap, lineMap, 1, result.err, solved, wasChanged, result.hint, &stats);
    for (std::size_t k = 0; k < lineMap.Size(); ++k) {
        for (const auto& l : lineMap.ValueAt(k)) {
            if (l->Coordinate1 == lineMap.KeyAt(k) && l->Count > 0) {
                result.solution.push_back(*l);
            }
        }
    }
    if (result.hint) {
        result.hintFromTrial = stats.hintFromTrial;
        result.scansBeforeHint = stats.scansAtHint;
    }
    return result;
}

SolveResult Solver::Solve(std::span<const SolverPoint> points, const BoardLineMap* lines, int64_t budget) {
    return FastSearch::Solve(points, lines, budget);
}

SolveResult Solver::Solve(std::span<const SolverPoint> points, const BoardLineMap* lines,
                          std::span<const Line> knownSolution, int64_t budget) {
    return FastSearch::Solve(points, lines, budget, knownSolution);
}

}  // namespace lumkin
