#pragma once

#include "solver/CoordinateMap.h"
#include "solver/Hint.h"
#include "solver/SolverInput.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lumkin {

struct SolveResult {
    // The board's fixed lines cannot all belong to a solution; the board then ignores any hint.
    bool err = false;
    // The first deduction that sets a line; empty when nothing could be deduced.
    std::optional<Hint> hint;
    // The lines with strands of the final model, each once with Coordinate1 first. The full solution
    // only when the search ended with the board solved.
    std::vector<Line> solution;
    // The hint came from a trial (a line whose absence is impossible) rather than from a rule.
    bool hintFromTrial = false;
    // How many scans of trials had started when the hint was found (0: the rules alone found it).
    int scansBeforeHint = 0;
    // The search ran out of its budget and stopped: no err, no hint, no solution, as if nothing could
    // be deduced.
    bool gaveUp = false;
    // The steps the search took, in the units of Solve's budget (0 for the literal search).
    int64_t work = 0;
    // The search stopped at its hint, the board fitting a known solution: solution holds only what it had
    // decided by then.
    bool stoppedAtHint = false;
};

// The hint search: the rules to a fixpoint, alternating with one scan that tries each undecided
// candidate with and without a strand on a copy of the model, until nothing changes.
class Solver {
public:
    // lines absent is the empty board. Deterministic. Throws SolverError when the request cannot be
    // modelled: two points on one spot, a board line from a spot that is no island, or an island that has
    // no neighbour at all. Keeps the last puzzle's candidates, crossings and trial outcomes per thread,
    // so requests may run on several threads at once. budget bounds the work in steps (an island's
    // rules, one island of a group check, one trial); when it runs out the result has gaveUp set. 0 is
    // no bound. The same request always takes the same number of steps, whatever came before it (a
    // kept outcome counts the steps of its run), so it gives up or not whatever the machine.
    static SolveResult Solve(std::span<const SolverPoint> points, const BoardLineMap* lines, int64_t budget = 0);

    // As Solve, for a puzzle of which one solution is known (any one, when it has several). A board whose
    // lines all fit it (each with no more strands than the known solution gives its pair) cannot come to
    // a contradiction: the rules and trials only ever deduce what every solution that fits the board
    // holds. For such a board the search stops once it has its hint, so err and hint are Solve's own
    // while solution and work are only those of the search so far; stoppedAtHint tells. Any other board
    // is searched to the end as by Solve, and so is every board when knownSolution is not a solution
    // of the puzzle (checked: its lines candidates, every island at its number, none crossing, one
    // group), so that a wrong one can never hide a contradiction.
    static SolveResult Solve(std::span<const SolverPoint> points, const BoardLineMap* lines,
                             std::span<const Line> knownSolution, int64_t budget = 0);

    // The game's budget for one hint request: over 300 times what the hardest shipped puzzle needs and
    // over twice the worst request on a 40 x 60 board, so that only a board far beyond what we ship
    // gives up, after about 0.2 s on a desktop core rather than a frozen frame of seconds.
    static constexpr int64_t HINT_BUDGET = 5'000'000;

    // The search written out step for step on the maps, copying the line map for every trial. Slow but
    // plain; Solve must always agree with it. Uses the rules' shared scratch list: one at a time.
    static SolveResult _solveLiteral(std::span<const SolverPoint> points, const BoardLineMap* lines);

    // What a search did, for grading puzzles: the scans it started, how many had started when the hint
    // was set, and whether a trial set it.
    struct SearchStats {
        int scans = 0;
        int scansAtHint = 0;
        bool hintFromTrial = false;
    };

    static void _solve(const PointMap& pointMap, LineMap& lineMap, int depth, bool& err, bool& solved, bool& wasChanged,
                       std::optional<Hint>& hint, SearchStats* stats = nullptr);

    // A new map with new records, each shared by the lists of its two ends; every key of the source
    // gets a list, empty ones included.
    static LineMap _copyLineMap(const LineMap& lineMap);
};

}  // namespace lumkin
