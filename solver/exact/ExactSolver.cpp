/*
 * Searches for strand counts that satisfy every island, and goes on until it has a second solution
 * or has ruled one out. Each edge holds a range lo..hi that narrow() shrinks and undoTo() widens
 * again from the trail; propagate() applies the island, crossing and connectivity rules until
 * nothing more follows. Step() drives a depth-first search over a stack of frames, one per decided
 * edge, and can stop and resume between nodes. Restarts throw away the stack but keep the island
 * weights and the saved values, which steer the next run.
 */
#include "solver/exact/ExactSolver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace lumkin::exact {
namespace {

// Nodes of the first run; each restart gives the next run this much more room, so the runs soon
// outgrow any tree and the search stays complete.
constexpr double RUN_UNIT = 200;
constexpr double RUN_GROWTH = 1.15;
// How much more a dead end weighs than the one before it: recent trouble counts most.
constexpr double BUMP_GROWTH = 1.05;
// Random weight added per island at each restart, so runs differ where the weights tie.
constexpr double TIE_BREAK = 0.3;

}  // namespace

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::None:
            return "none";
        case Verdict::Unique:
            return "unique";
        case Verdict::Several:
            return "several";
        case Verdict::Unknown:
            return "unknown";
    }
    return "unknown";
}

// An edge starts at 0 up to the smallest of 2 and its two islands' numbers, so an island of 1
// beside one of 3 gives 0..1. _sumLo and _sumHi hold, per island, the totals of its edges' bounds,
// and _open counts the edges whose range still has a choice; narrow() and undoTo() must keep all
// three in step.
ExactSolver::ExactSolver(const ExactBoard& board, ExactRules rules) : _board(board), _rules(rules) {
    _islands = board.points.size();
    _need.resize(_islands);
    _sumLo.assign(_islands, 0);
    _sumHi.assign(_islands, 0);
    for (size_t i = 0; i < _islands; ++i) _need[i] = board.points[i].n;
    _lo.assign(board.edges.size(), 0);
    _hi.assign(board.edges.size(), 0);
    _saved.assign(board.edges.size(), 2);
    for (size_t e = 0; e < board.edges.size(); ++e) {
        const ExactEdge& edge = board.edges[e];
        const int cap =
            std::clamp(std::min({2, _need[static_cast<size_t>(edge.a)], _need[static_cast<size_t>(edge.b)]}), 0, 2);
        _hi[e] = static_cast<uint8_t>(cap);
        _sumHi[static_cast<size_t>(edge.a)] += cap;
        _sumHi[static_cast<size_t>(edge.b)] += cap;
        if (cap > 0) ++_open;
    }
    _queued.assign(_islands, 0);
    _weight.assign(_islands, 1.0);
    _tieBreak.assign(_islands, 0.0);
    _parent.resize(_islands);
    _rem.resize(_islands);
    _size.resize(_islands);
    _order.resize(_islands);
    _low.resize(_islands);
}

uint64_t ExactSolver::random() {
    // splitmix64: a fixed seed, so every run of the same puzzle takes the same path.
    uint64_t z = (_seed += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t ExactSolver::runLimit(uint64_t run) {
    const double limit = RUN_UNIT * std::pow(RUN_GROWTH, static_cast<double>(run));
    // Run 0 gets 200 nodes and run 10 about 809. The cap comes before the cast because converting
    // a double too large for the integer type is undefined.
    return limit < 1e18 ? static_cast<uint64_t>(limit) : std::numeric_limits<uint64_t>::max();
}

// Every tightening of a range goes through here, so that the trail can undo it. The new bounds
// must lie within the old ones. An empty range returns false with nothing changed; an unchanged
// one returns true without queueing, which is what lets propagation come to rest.
bool ExactSolver::narrow(int e, int lo, int hi) {
    if (lo > hi) return false;
    const size_t edge = static_cast<size_t>(e);
    const int oldLo = _lo[edge];
    const int oldHi = _hi[edge];
    if (lo == oldLo && hi == oldHi) return true;
    _trail.push_back({e, _lo[edge], _hi[edge]});
    const size_t a = static_cast<size_t>(_board.edges[edge].a);
    const size_t b = static_cast<size_t>(_board.edges[edge].b);
    _sumLo[a] += lo - oldLo;
    _sumLo[b] += lo - oldLo;
    _sumHi[a] += hi - oldHi;
    _sumHi[b] += hi - oldHi;
    if (oldLo < oldHi && lo == hi) --_open;
    // Queued only when the lower bound leaves 0, the moment the line becomes certain; going from 1
    // to 2 rules out nothing new.
    if (oldLo == 0 && lo > 0 && _rules.noCrossing && !_board.crossings[edge].empty()) _crossQueue.push_back(e);
    _lo[edge] = static_cast<uint8_t>(lo);
    _hi[edge] = static_cast<uint8_t>(hi);
    // Not restored by undoTo(), so the value outlives backtracking and restarts for pushFrame() to
    // try first.
    if (lo == hi) _saved[edge] = static_cast<uint8_t>(lo);
    for (const size_t i : {a, b}) {
        if (!_queued[i]) {
            _queued[i] = 1;
            _islandQueue.push_back(static_cast<int>(i));
        }
    }
    return true;
}

// Goes newest first, so an edge narrowed twice passes back through both states. The queues are not
// touched: entries left by a failed propagation have to be cleared separately.
void ExactSolver::undoTo(size_t mark) {
    while (_trail.size() > mark) {
        const Change c = _trail.back();
        _trail.pop_back();
        const size_t edge = static_cast<size_t>(c.edge);
        const size_t a = static_cast<size_t>(_board.edges[edge].a);
        const size_t b = static_cast<size_t>(_board.edges[edge].b);
        const int dLo = c.lo - _lo[edge];
        const int dHi = c.hi - _hi[edge];
        _sumLo[a] += dLo;
        _sumLo[b] += dLo;
        _sumHi[a] += dHi;
        _sumHi[b] += dHi;
        if (_lo[edge] == _hi[edge] && c.lo < c.hi) ++_open;
        _lo[edge] = c.lo;
        _hi[edge] = c.hi;
    }
}

// Each edge must take what the others cannot supply and may take no more than they leave. An
// island of 5 with three edges at 0..2 has a high sum of 6, so each edge needs at least 5 - (6 -
// 2) = 1. The sums are read afresh for each edge, since narrow() changes them during the loop.
bool ExactSolver::islandRule(int island) {
    const size_t i = static_cast<size_t>(island);
    const int n = _need[i];
    if (_sumLo[i] > n || _sumHi[i] < n) return false;
    if (_sumLo[i] == _sumHi[i]) return true;
    for (const int e : _board.edgesOf[i]) {
        const size_t edge = static_cast<size_t>(e);
        if (_lo[edge] == _hi[edge]) continue;
        const int lo = std::max<int>(_lo[edge], n - (_sumHi[i] - _hi[edge]));
        const int hi = std::min<int>(_hi[edge], n - (_sumLo[i] - _lo[edge]));
        if (!narrow(e, lo, hi)) return false;
    }
    return true;
}

bool ExactSolver::drainQueues() {
    bool ok = true;
    while (ok) {
        // Crossings go before islands, so the island rule sees the edges they close. Asking for an
        // upper bound of 0 fails exactly when the crossing edge already holds a strand.
        if (!_crossQueue.empty()) {
            const size_t e = static_cast<size_t>(_crossQueue.back());
            _crossQueue.pop_back();
            for (const int f : _board.crossings[e]) {
                if (!narrow(f, _lo[static_cast<size_t>(f)], 0)) {
                    _failedAt = _board.edges[e].a;
                    ok = false;
                    break;
                }
            }
            continue;
        }
        if (_islandQueue.empty()) return true;
        const int i = _islandQueue.back();
        _islandQueue.pop_back();
        // Cleared before the rule runs, so that an edge it narrows can queue this same island
        // again.
        _queued[static_cast<size_t>(i)] = 0;
        if (!islandRule(i)) {
            _failedAt = i;
            ok = false;
        }
    }
    // After a contradiction the leftover entries belong to a state about to be undone; a mark left
    // set would keep its island from being queued again.
    for (const int i : _islandQueue) _queued[static_cast<size_t>(i)] = 0;
    _islandQueue.clear();
    _crossQueue.clear();
    return false;
}

// Returns -1 on a contradiction, 1 when it narrowed something and the queues need draining, and 0
// when nothing changed. It expects drained queues: only then is no island over its number, so that
// a group's remainder of 0 means each of its islands is complete.
int ExactSolver::connectivityPass() {
    const int n = static_cast<int>(_islands);
    // A lone island is connected already, and an empty board has no island 0 for the walk below to
    // start from.
    if (n <= 1) return 0;
    auto find = [&](int i) {
        while (_parent[static_cast<size_t>(i)] != i) {
            int& p = _parent[static_cast<size_t>(i)];
            p = _parent[static_cast<size_t>(p)];
            i = p;
        }
        return i;
    };
    for (int i = 0; i < n; ++i) {
        _parent[static_cast<size_t>(i)] = i;
        _rem[static_cast<size_t>(i)] = 0;
        _size[static_cast<size_t>(i)] = 0;
    }
    const auto& edges = _board.edges;
    for (size_t e = 0; e < edges.size(); ++e) {
        // Groups are joined only by lines that are certain; a line that is merely possible joins
        // nothing yet.
        if (_lo[e] == 0) continue;
        const int ra = find(edges[e].a);
        const int rb = find(edges[e].b);
        if (ra != rb) _parent[static_cast<size_t>(ra)] = rb;
    }
    for (int i = 0; i < n; ++i) {
        const size_t r = static_cast<size_t>(find(i));
        _rem[r] += _need[static_cast<size_t>(i)] - _sumLo[static_cast<size_t>(i)];
        ++_size[r];
    }
    for (int i = 0; i < n; ++i) {
        // A group with no strand left to give is closed: it must already be everything.
        if (_parent[static_cast<size_t>(i)] == i && _rem[static_cast<size_t>(i)] == 0 &&
            _size[static_cast<size_t>(i)] < n) {
            // The blame is handed out here, and bump() ignores -1, so Step() does not add to it
            // for this failure.
            _failedAt = -1;
            // The whole group is to blame.
            for (int j = 0; j < n; ++j) {
                if (find(j) == i) bump(j);
            }
            return -1;
        }
    }

    // Deductions are collected against this state first and applied afterwards, since applying one
    // changes the strands each group has left.
    std::vector<Cut>& cuts = _cuts;
    cuts.clear();
    for (size_t e = 0; e < edges.size(); ++e) {
        if (_lo[e] == _hi[e]) continue;
        const size_t ra = static_cast<size_t>(find(edges[e].a));
        const size_t rb = static_cast<size_t>(find(edges[e].b));
        // Between two groups each strand takes one from both remainders; inside one group it takes
        // two from the same. On a board of four islands, two lone islands of 1 joined by a 0..1
        // edge have remainders 1 and 1 with d = 1, so the edge drops to 0..0.
        const int d = _hi[e] - _lo[e];
        // Raising this line to its top would use up every strand both groups have left.
        const bool closes =
            ra != rb ? _rem[ra] == d && _rem[rb] == d && _size[ra] + _size[rb] < n : _rem[ra] == 2 * d && _size[ra] < n;
        if (closes) cuts.push_back({static_cast<int>(e), _lo[e], _hi[e] - 1});
    }

    // Bridges of the still-possible graph must carry a line, or the islands fall apart.
    std::fill(_order.begin(), _order.end(), -1);
    // A depth-first walk from island 0 with its own stack instead of recursion, so its depth does
    // not load the call stack. _order is the visit time and _low the earliest time found to be
    // reachable from an island's subtree without its entry edge.
    int timer = 0;
    _walk.clear();
    _walkEdge.clear();
    _walkNext.clear();
    _order[0] = _low[0] = timer++;
    _walk.push_back(0);
    _walkEdge.push_back(-1);
    _walkNext.push_back(0);
    while (!_walk.empty()) {
        const size_t v = static_cast<size_t>(_walk.back());
        const auto& around = _board.edgesOf[v];
        // This refers into _walkNext, so it must not be used after the push below, which may move
        // the storage.
        size_t& next = _walkNext.back();
        if (next < around.size()) {
            const int e = around[next++];
            const size_t edge = static_cast<size_t>(e);
            if (_hi[edge] == 0 || e == _walkEdge.back()) continue;
            const int w = edges[edge].a == static_cast<int>(v) ? edges[edge].b : edges[edge].a;
            const size_t wi = static_cast<size_t>(w);
            if (_order[wi] < 0) {
                _order[wi] = _low[wi] = timer++;
                _walk.push_back(w);
                _walkEdge.push_back(e);
                _walkNext.push_back(0);
            } else {
                _low[v] = std::min(_low[v], _order[wi]);
            }
            continue;
        }
        const int up = _walkEdge.back();
        _walk.pop_back();
        _walkEdge.pop_back();
        _walkNext.pop_back();
        if (_walk.empty()) break;
        const size_t parent = static_cast<size_t>(_walk.back());
        _low[parent] = std::min(_low[parent], _low[v]);
        // Nothing below v gets back to the parent or earlier except by this edge. In a chain
        // visited at times 0, 1, 2 the last island has low 2 > 1, so its edge is a bridge and
        // needs at least one strand.
        if (_low[v] > _order[parent] && _lo[static_cast<size_t>(up)] == 0) {
            cuts.push_back({up, 1, _hi[static_cast<size_t>(up)]});
        }
    }
    if (timer < n) {
        // With 10 islands and 7 reached, 14 > 10 blames the 3 left out; with 5 reached, the
        // reached ones are blamed.
        _failedAt = -1;
        // The smaller side of the split is to blame.
        const bool cutOff = 2 * timer > n;
        for (int j = 0; j < n; ++j) {
            if ((_order[static_cast<size_t>(j)] < 0) == cutOff) bump(j);
        }
        return -1;
    }

    bool changed = false;
    for (const Cut& cut : cuts) {
        const size_t e = static_cast<size_t>(cut.edge);
        // An edge may have two cuts, so each is combined with the current range. An edge at 0..2
        // that would close its groups and is also a bridge goes to 0..1 and then 1..1; one at 0..1
        // ends up empty, which is a contradiction.
        const int lo = std::max<int>(_lo[e], cut.lo);
        const int hi = std::min<int>(_hi[e], cut.hi);
        if (lo == _lo[e] && hi == _hi[e]) continue;
        if (!narrow(cut.edge, lo, hi)) {
            _failedAt = _board.edges[e].a;
            for (const int i : _islandQueue) _queued[static_cast<size_t>(i)] = 0;
            _islandQueue.clear();
            _crossQueue.clear();
            return -1;
        }
        changed = true;
    }
    return changed ? 1 : 0;
}

// The island and crossing rules settle first, then connectivity runs, and again after each change
// it makes. On success no rule has anything left to say, so once no edge is open the counts are a
// solution and leaf() needs no check of its own.
bool ExactSolver::propagate() {
    if (!drainQueues()) return false;
    if (!_rules.connected) return true;
    for (;;) {
        const int pass = connectivityPass();
        if (pass < 0) return false;
        if (pass == 0) return true;
        if (!drainQueues()) return false;
    }
}

void ExactSolver::bump(int island) {
    if (island < 0) return;
    _weight[static_cast<size_t>(island)] += _bumpBy;
    _bumpBy *= BUMP_GROWTH;
    // Weights and step shrink by the same factor, which keeps the islands' order while preventing
    // overflow.
    if (_bumpBy > 1e100) {
        for (double& w : _weight) w *= 1e-100;
        _bumpBy *= 1e-100;
    }
}

// Must be called with an open edge left, otherwise it returns -1, which pushFrame() cannot take.
// An island of weight 3 with two open edges scores 1.5 and goes before one of weight 4 with four,
// which scores 1, leaving the tie-break aside.
int ExactSolver::chooseEdge() {
    // The island whose dead ends weigh most for the few choices it has left, then its line towards
    // the neighbour that is most constrained in the same sense.
    auto score = [&](size_t i, int* firstOpen) {
        int open = 0;
        for (const int e : _board.edgesOf[i]) {
            if (_lo[static_cast<size_t>(e)] != _hi[static_cast<size_t>(e)]) {
                if (firstOpen && *firstOpen < 0) *firstOpen = e;
                ++open;
            }
        }
        return open == 0 ? -1.0 : (_weight[i] + _tieBreak[i]) / open;
    };
    size_t best = 0;
    double bestScore = -1.0;
    for (size_t i = 0; i < _islands; ++i) {
        const double s = score(i, nullptr);
        if (s > bestScore) {
            bestScore = s;
            best = i;
        }
    }
    int edge = -1;
    double edgeScore = -2.0;
    for (const int e : _board.edgesOf[best]) {
        const size_t ei = static_cast<size_t>(e);
        if (_lo[ei] == _hi[ei]) continue;
        const ExactEdge& ed = _board.edges[ei];
        const size_t other = static_cast<size_t>(ed.a == static_cast<int>(best) ? ed.b : ed.a);
        const double s = score(other, nullptr);
        if (s > edgeScore) {
            edgeScore = s;
            edge = e;
        }
    }
    return edge;
}

void ExactSolver::pushFrame(int edge) {
    const size_t e = static_cast<size_t>(edge);
    Frame f{};
    // The trail height before any value is tried; Step() returns to it before each value. With a
    // range of 0..2 and a saved value of 1, the order is 1, 2, 0.
    f.trail = _trail.size();
    f.edge = edge;
    f.islandA = _board.edges[e].a;
    f.islandB = _board.edges[e].b;
    // When looking for a second solution, the first one's value first, so that a restart searches
    // close to it, where a second one is most likely. Otherwise the value the edge had when it was
    // last fixed, so that a restart keeps what went well before it; then strong lines first.
    const bool second = _phase == Phase::Second;
    const bool inRange = second && _answer.solution[e] >= _lo[e] && _answer.solution[e] <= _hi[e];
    const int saved = _saved[e];
    const bool savedFirst = !inRange && saved >= _lo[e] && saved <= _hi[e];
    if (inRange) f.values[f.count++] = static_cast<uint8_t>(_answer.solution[e]);
    if (savedFirst) f.values[f.count++] = static_cast<uint8_t>(saved);
    for (int v = _hi[e]; v >= _lo[e]; --v) {
        if ((second && v == _answer.solution[e]) || (savedFirst && v == saved)) continue;
        f.values[f.count++] = static_cast<uint8_t>(v);
    }
    _stack.push_back(f);
}

void ExactSolver::restart() {
    // Stops at the root mark, so what the first propagation deduced holds for every run.
    undoTo(_rootTrail);
    _stack.clear();
    _needDecision = true;
    ++_runs;
    _runNodes = 0;
    // Counting must not restart: a new run would reach solutions already counted and count them
    // again.
    _runLimit = _phase == Phase::Count ? std::numeric_limits<uint64_t>::max() : runLimit(_runs);
    // The top 53 bits of the random number become a fraction from 0 up to but not including 1,
    // then scaled by TIE_BREAK.
    for (double& t : _tieBreak) t = static_cast<double>(random() >> 11) * 0x1.0p-53 * TIE_BREAK;
}

void ExactSolver::leaf() {
    // With no edge open both bounds agree, so the lower ones are the solution.
    std::vector<int> counts(_lo.begin(), _lo.end());
    switch (_phase) {
        case Phase::First:
            _answer.solution = std::move(counts);
            _phase = Phase::Second;
            // Go on from here: most second solutions differ from the first in the last few choices.
            _needDecision = false;
            return;
        case Phase::Second:
            // A restart during this phase leads to the first solution again, which must not pass
            // for a second one.
            if (counts == _answer.solution) {
                _needDecision = false;
                return;
            }
            _answer.second = std::move(counts);
            _answer.verdict = Verdict::Several;
            _phase = Phase::Done;
            return;
        case Phase::Count:
            if (_counted == 0) _answer.solution = std::move(counts);
            ++_counted;
            _needDecision = false;
            if (_counted >= _countLimit) _phase = Phase::Done;
            return;
        case Phase::Done:
            return;
    }
}

void ExactSolver::exhausted() {
    // The stack ran empty without a restart in between: this phase's whole tree is searched.
    if (_phase == Phase::First) {
        _answer.verdict = Verdict::None;
    } else if (_phase == Phase::Second) {
        // A board solved by the first propagation alone gets here too: leaf() stores the solution,
        // and the stack is empty.
        _answer.verdict = Verdict::Unique;
    }
    _phase = Phase::Done;
}

// Tries up to nodes values and returns true once the search is over; calling again resumes where
// it stopped. _needDecision tells whether the current state is consistent and wants a new frame,
// or the top frame should try its next value.
bool ExactSolver::Step(uint64_t nodes) {
    if (!_started) {
        _started = true;
        // The first propagation looks at every island, since afterwards only islands with a
        // changed edge are queued.
        for (size_t i = 0; i < _islands; ++i) {
            _queued[i] = 1;
            _islandQueue.push_back(static_cast<int>(i));
        }
        _rootFailed = !propagate();
        _rootTrail = _trail.size();
        _runLimit = _phase == Phase::Count ? std::numeric_limits<uint64_t>::max() : runLimit(0);
    }
    uint64_t done = 0;
    while (_phase != Phase::Done && done < nodes) {
        if (_rootFailed) {
            exhausted();
            break;
        }
        if (_needDecision) {
            if (_open == 0) {
                leaf();
                continue;
            }
            pushFrame(chooseEdge());
            _needDecision = false;
        }
        if (_stack.empty()) {
            exhausted();
            break;
        }
        Frame& f = _stack.back();
        // Removes all that followed from the previous value, including the deductions on other
        // edges.
        undoTo(f.trail);
        if (f.next == f.count) {
            _stack.pop_back();
            continue;
        }
        // Tested before a value is taken, so a run ends between nodes, with the trail at a clean
        // mark.
        if (_runNodes >= _runLimit) {
            restart();
            continue;
        }
        const uint8_t v = f.values[f.next++];
        const int a = f.islandA;
        const int b = f.islandB;
        ++done;
        ++_runNodes;
        ++_answer.nodes;
        _failedAt = -1;
        if (narrow(f.edge, v, v) && propagate()) {
            _needDecision = true;
        } else {
            for (const int i : _islandQueue) _queued[static_cast<size_t>(i)] = 0;
            _islandQueue.clear();
            _crossQueue.clear();
            // The island where the contradiction showed is blamed, and both ends of the decided
            // edge as well, so chooseEdge() moves towards them.
            bump(_failedAt);
            bump(a);
            bump(b);
        }
    }
    return _phase == Phase::Done;
}

// A budget of 0 or less means no limit. The clock is read after each batch of 256 nodes, so the
// search can overrun by a batch. When time runs out only the node count is passed on, and a first
// solution already found is left out.
ExactAnswer ExactSolver::Solve(const ExactBoard& board, double budgetMs, ExactRules rules) {
    ExactSolver solver(board, rules);
    const auto start = std::chrono::steady_clock::now();
    while (!solver.Step(256)) {
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        if (budgetMs > 0 && spent.count() >= budgetMs) {
            ExactAnswer unknown;
            unknown.nodes = solver._answer.nodes;
            return unknown;
        }
    }
    return solver._answer;
}

int ExactSolver::Count(const ExactBoard& board, ExactRules rules, int limit, std::vector<int>* first) {
    ExactSolver solver(board, rules);
    // Set before the first Step(), which takes its run limit from the phase. The search ends at
    // limit solutions or when the tree is exhausted, with no time budget; a limit of 0 or less
    // skips it.
    solver._phase = Phase::Count;
    solver._countLimit = limit;
    if (limit > 0) {
        while (!solver.Step(1 << 20)) {}
    }
    if (first) *first = solver._answer.solution;
    return solver._counted;
}

}  // namespace lumkin::exact
