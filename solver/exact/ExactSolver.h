#pragma once
// A complete search for the solutions of a puzzle: one, a second one, or a proof that there are no
// (more). Depth-first over the candidate lines with bounds per line, propagated on worklists (numbers,
// crossings) and by connectivity (a group that would close itself off, lines whose loss would split
// the still-possible graph). Dead ends raise the weight of the islands where they showed, the search
// branches at heavy islands first and restarts on a growing schedule, so a bad early choice does not
// sink it; the last run of each phase has room enough to finish, which keeps it complete.
// The work is done in steps of a given number of nodes, so a caller can spread it over frames.

#include "solver/exact/ExactBoard.h"

#include <cstdint>
#include <vector>

namespace lumkin::exact {

enum class Verdict {
    None,     // no solution
    Unique,   // exactly one
    Several,  // two or more; the answer holds two of them
    Unknown,  // the budget ran out first
};

const char* VerdictName(Verdict verdict);

// The rules the search enforces; switching one off shows whether a puzzle needs it.
struct ExactRules {
    bool noCrossing = true;
    bool connected = true;
};

struct ExactAnswer {
    Verdict verdict = Verdict::Unknown;
    std::vector<int> solution;  // strands per board edge, for Unique and Several
    std::vector<int> second;    // another solution, for Several
    uint64_t nodes = 0;         // search nodes visited
};

class ExactSolver {
public:
    // The board must outlive the solver.
    explicit ExactSolver(const ExactBoard& board, ExactRules rules = {});

    // Searches for up to nodes more nodes; true once the answer is known.
    bool Step(uint64_t nodes);

    // Unknown until Step has returned true.
    const ExactAnswer& Answer() const { return _answer; }
    // The first solution found, as soon as it is (before a second one is looked for): strands per
    // board edge. Null until then, and for a puzzle without one.
    const std::vector<int>* FirstSolution() const {
        return _phase == Phase::First || _answer.solution.empty() ? nullptr : &_answer.solution;
    }

    // The whole search, giving up after budgetMs of wall time (0: no limit).
    static ExactAnswer Solve(const ExactBoard& board, double budgetMs = 0, ExactRules rules = {});

    // Counts the solutions by plain enumeration, stopping at limit; first gets the first one found.
    static int Count(const ExactBoard& board, ExactRules rules, int limit, std::vector<int>* first = nullptr);

private:
    enum class Phase { First, Second, Count, Done };

    struct Change {
        int edge;
        uint8_t lo;
        uint8_t hi;
    };

    struct Frame {
        size_t trail;
        int edge;
        uint8_t values[3];
        uint8_t count;
        uint8_t next;
        int islandA;
        int islandB;
    };

    bool narrow(int e, int lo, int hi);
    void undoTo(size_t mark);
    bool propagate();
    bool drainQueues();
    bool islandRule(int island);
    int connectivityPass();
    void bump(int island);
    int chooseEdge();
    void pushFrame(int edge);
    void restart();
    void leaf();
    void exhausted();
    static uint64_t runLimit(uint64_t run);
    uint64_t random();

    const ExactBoard& _board;
    ExactRules _rules;
    ExactAnswer _answer;
    Phase _phase = Phase::First;
    int _countLimit = 0;
    int _counted = 0;

    size_t _islands = 0;
    std::vector<int> _need;
    std::vector<uint8_t> _lo;
    std::vector<uint8_t> _hi;
    std::vector<uint8_t> _saved;  // each edge's value when it was last fixed
    std::vector<int> _sumLo;
    std::vector<int> _sumHi;
    size_t _open = 0;

    std::vector<Change> _trail;
    std::vector<int> _islandQueue;
    std::vector<uint8_t> _queued;
    std::vector<int> _crossQueue;
    int _failedAt = -1;

    std::vector<Frame> _stack;
    size_t _rootTrail = 0;
    bool _rootFailed = false;
    bool _needDecision = true;
    bool _started = false;

    // Branching weights and the restart schedule.
    std::vector<double> _weight;
    std::vector<double> _tieBreak;
    double _bumpBy = 1.0;
    uint64_t _runs = 0;
    uint64_t _runNodes = 0;
    uint64_t _runLimit = 0;
    uint64_t _seed = 0x9e3779b97f4a7c15ULL;

    // Scratch of the connectivity pass.
    struct Cut {
        int edge;
        int lo;
        int hi;
    };
    std::vector<Cut> _cuts;
    std::vector<int> _parent;
    std::vector<int> _rem;
    std::vector<int> _size;
    std::vector<int> _order;
    std::vector<int> _low;
    std::vector<int> _walk;
    std::vector<int> _walkEdge;
    std::vector<size_t> _walkNext;
};

}  // namespace lumkin::exact
