#include "solver/FastSearch.h"

#include "solver/SolverError.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumkin {
namespace {

// An island touches at most four candidates: its nearest neighbour in each direction.
struct LineList4 {
    std::array<int32_t, 4> ids{};
    int32_t size = 0;
    void push(int32_t id) { ids[static_cast<std::size_t>(size++)] = id; }
    const int32_t* begin() const { return ids.data(); }
    const int32_t* end() const { return ids.data() + size; }
};

std::string where(Coordinate c) {
    return "(" + std::to_string(c.X) + "," + std::to_string(c.Y) + ")";
}

// What a puzzle's points alone decide: islands, candidates in the set-up's order, each island's lists in
// the model's order and in a trial copy's order, and each candidate's crossings. A board asks many
// times while it is played, so the last one is kept (per thread) and only the lines are set anew.
struct Topology {
    struct FlatLine {
        int32_t a = 0;  // island of Coordinate1
        int32_t b = 0;  // island of Coordinate2
        bool vertical = false;
        int32_t crossBegin = 0;  // range in _crossers
        int32_t crossEnd = 0;
        // Twice the line's place in the model's list of each end.
        uint8_t shiftA = 0;
        uint8_t shiftB = 0;
    };

    explicit Topology(std::span<const SolverPoint> points) { build(points); }

    bool Same(std::span<const SolverPoint> points) const {
        return points.size() == _points.size() && std::equal(points.begin(), points.end(), _points.begin(),
                                                             [](const SolverPoint& p, const SolverPoint& q) {
                                                                 return p.x == q.x && p.y == q.y && p.n == q.n;
                                                             });
    }

    std::size_t idx(int32_t i) const { return static_cast<std::size_t>(i); }

    std::vector<SolverPoint> _points;
    std::vector<Coordinate> _at;
    std::vector<int32_t> _n;
    std::vector<FlatLine> _lines;
    std::vector<int32_t> _crossers;
    std::vector<LineList4> _realList;
    std::vector<LineList4> _trialList;
    std::vector<int32_t> _keyOrder;
    std::vector<uint8_t> _hasEntry;
    std::unordered_map<Coordinate, int32_t> _index;

    // Trial outcomes kept between scans and between requests of the board. A trial's run is fixed by
    // what it reads of the board it starts from: the islands it visits, with their lines and their
    // neighbours' sums, the ends of the lines it drops and the islands its group check walks. So an
    // outcome holds wherever each of those islands has its lines as they were, which is checked
    // island by island before it is used.
    struct Outcome {
        bool valid = false;
        bool err = false;
        bool lowered = false;
        int64_t work = 0;
        // Per island read: its index in the upper bits, what its lines held in the lowest eight.
        std::vector<uint32_t> reads;
        // A full run's starting islands besides its own line's, in index order.
        std::vector<int32_t> seeds;
    };
    // Boards with fewer islands keep no outcomes.
    static constexpr int32_t KEEP_FROM = 100;
    // A few outcomes per trial, as the scans of a request see the board at different stages and the
    // next request goes through them again; the one used last comes first.
    static constexpr std::size_t KEPT = 4;
    // Per line: with a strand and without the line, each by the shortcut and in full. Made when first
    // needed.
    std::vector<std::array<std::array<Outcome, KEPT>, 4>> _outcomes;

private:
    void build(std::span<const SolverPoint> points) {
        const auto count = static_cast<int32_t>(points.size());
        _n.resize(idx(count));
        _at.reserve(idx(count));
        _index.reserve(idx(count) * 2);
        for (int32_t i = 0; i < count; ++i) {
            const auto& p = points[idx(i)];
            const Coordinate c(p.x, p.y);
            if (!_index.emplace(c, i).second) {
                throw SolverError("two entries for " + where(c));
            }
            _at.push_back(c);
            _n[idx(i)] = p.n;
            _points.push_back(p);
        }

        // Nearest neighbour below and to the left of each point, as the set-up finds them.
        std::vector<int32_t> order(idx(count));
        std::iota(order.begin(), order.end(), 0);
        std::vector<int32_t> below(idx(count), -1);
        std::vector<int32_t> left(idx(count), -1);
        std::sort(order.begin(), order.end(), [&](int32_t p, int32_t q) {
            const Coordinate a = _at[idx(p)], b = _at[idx(q)];
            return a.X != b.X ? a.X < b.X : a.Y < b.Y;
        });
        for (std::size_t k = 1; k < order.size(); ++k) {
            if (_at[idx(order[k - 1])].X == _at[idx(order[k])].X) below[idx(order[k])] = order[k - 1];
        }
        std::sort(order.begin(), order.end(), [&](int32_t p, int32_t q) {
            const Coordinate a = _at[idx(p)], b = _at[idx(q)];
            return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
        });
        for (std::size_t k = 1; k < order.size(); ++k) {
            if (_at[idx(order[k - 1])].Y == _at[idx(order[k])].Y) left[idx(order[k])] = order[k - 1];
        }

        // Candidates in the set-up's order; each island's list in candidate order; keys in order of
        // first appearance as an end.
        _realList.assign(idx(count), {});
        std::vector<int32_t> keyIndex(idx(count), -1);
        auto addKey = [&](int32_t i) {
            if (keyIndex[idx(i)] == -1) {
                keyIndex[idx(i)] = static_cast<int32_t>(_keyOrder.size());
                _keyOrder.push_back(i);
            }
        };
        for (int32_t p = 0; p < count; ++p) {
            for (int32_t q : {left[idx(p)], below[idx(p)]}) {
                if (q == -1) continue;
                FlatLine l;
                l.a = q;
                l.b = p;
                l.vertical = q == below[idx(p)];
                const auto id = static_cast<int32_t>(_lines.size());
                _lines.push_back(l);
                addKey(q);
                _realList[idx(q)].push(id);
                addKey(p);
                _realList[idx(p)].push(id);
            }
        }
        _hasEntry.assign(idx(count), 0);
        for (int32_t key : _keyOrder) _hasEntry[idx(key)] = 1;
        for (int32_t i = 0; i < count; ++i) {
            uint8_t shift = 0;
            for (int32_t k : _realList[idx(i)]) {
                auto& l = _lines[idx(k)];
                (l.a == i ? l.shiftA : l.shiftB) = shift;
                shift = static_cast<uint8_t>(shift + 2);
            }
        }

        // A trial copy of the line map lists each island's lines in the order its copy reaches them:
        // by the key position of the line's first end, then by the line's place in that end's list.
        _trialList.assign(idx(count), {});
        for (int32_t i = 0; i < count; ++i) {
            auto before = [&](int32_t p, int32_t q) {
                const int32_t kp = keyIndex[idx(_lines[idx(p)].a)], kq = keyIndex[idx(_lines[idx(q)].a)];
                return kp != kq ? kp < kq : p < q;
            };
            // At most four entries: an insertion sort.
            LineList4 sorted;
            for (int32_t k : _realList[idx(i)]) {
                int32_t j = sorted.size;
                sorted.push(k);
                while (j > 0 && before(k, sorted.ids[idx(j - 1)])) {
                    sorted.ids[idx(j)] = sorted.ids[idx(j - 1)];
                    --j;
                }
                sorted.ids[idx(j)] = k;
            }
            _trialList[idx(i)] = sorted;
        }

        buildCrossers();
    }

    // Each line's crossing candidates. Two horizontal candidates in one row never overlap, so a grid of
    // the horizontal candidate over each cell finds a vertical line's crossings by walking its cells.
    void buildCrossers() {
        std::vector<std::vector<int32_t>> cross(_lines.size());
        if (_at.empty()) return;
        int64_t minX = _at[0].X, minY = _at[0].Y;
        int64_t maxX = minX, maxY = minY;
        for (const auto& c : _at) {
            minX = std::min<int64_t>(minX, c.X);
            maxX = std::max<int64_t>(maxX, c.X);
            minY = std::min<int64_t>(minY, c.Y);
            maxY = std::max<int64_t>(maxY, c.Y);
        }
        const int64_t w = maxX - minX + 1, h = maxY - minY + 1;
        auto crosses = [&](const FlatLine& v, const FlatLine& hz) {
            const Coordinate v1 = _at[idx(v.a)], v2 = _at[idx(v.b)];
            const Coordinate h1 = _at[idx(hz.a)], h2 = _at[idx(hz.b)];
            return h1.X < v1.X && v1.X < h2.X && v1.Y < h1.Y && h1.Y < v2.Y;
        };
        if (w * h <= (int64_t{1} << 16)) {
            std::vector<int32_t> grid(static_cast<std::size_t>(w * h), -1);
            for (std::size_t k = 0; k < _lines.size(); ++k) {
                const auto& l = _lines[k];
                if (l.vertical) continue;
                const Coordinate c1 = _at[idx(l.a)], c2 = _at[idx(l.b)];
                for (int64_t x = c1.X + 1; x < c2.X; ++x) {
                    grid[static_cast<std::size_t>((c1.Y - minY) * w + (x - minX))] = static_cast<int32_t>(k);
                }
            }
            for (std::size_t k = 0; k < _lines.size(); ++k) {
                const auto& l = _lines[k];
                if (!l.vertical) continue;
                const Coordinate c1 = _at[idx(l.a)], c2 = _at[idx(l.b)];
                for (int64_t y = c1.Y + 1; y < c2.Y; ++y) {
                    const int32_t hz = grid[static_cast<std::size_t>((y - minY) * w + (c1.X - minX))];
                    if (hz != -1 && crosses(l, _lines[idx(hz)])) {
                        cross[k].push_back(hz);
                        cross[idx(hz)].push_back(static_cast<int32_t>(k));
                    }
                }
            }
        } else {
            for (std::size_t k = 0; k < _lines.size(); ++k) {
                if (!_lines[k].vertical) continue;
                for (std::size_t j = 0; j < _lines.size(); ++j) {
                    if (_lines[j].vertical || !crosses(_lines[k], _lines[j])) continue;
                    cross[k].push_back(static_cast<int32_t>(j));
                    cross[j].push_back(static_cast<int32_t>(k));
                }
            }
        }
        for (std::size_t k = 0; k < _lines.size(); ++k) {
            _lines[k].crossBegin = static_cast<int32_t>(_crossers.size());
            _crossers.insert(_crossers.end(), cross[k].begin(), cross[k].end());
            _lines[k].crossEnd = static_cast<int32_t>(_crossers.size());
        }
    }
};

Topology& TopologyFor(std::span<const SolverPoint> points) {
    thread_local std::unique_ptr<Topology> last;
    if (!last || !last->Same(points)) {
        // Dropped first, so that points the set-up refuses leave nothing behind.
        last.reset();
        last = std::make_unique<Topology>(points);
    }
    return *last;
}

// The search gave up: its budget of work ran out.
struct OutOfBudget {};

class Engine {
public:
    Engine(Topology& topology, const BoardLineMap* lines, int64_t budget, std::span<const Line> known)
        : _t(topology), _outcomes(topology._outcomes), _at(topology._at), _n(topology._n), _budget(budget) {
        setUp(lines);
        useKnown(known);
        // No contradiction can follow from a board that fits a solution: the hint is all there is to find.
        _untilHint = _useKnown;
    }

    SolveResult run() {
        SolveResult result;
        int scans = 0;
        for (;;) {
            bool solved = false;
            bool wasChanged = false;
            const bool hadHint = result.hint.has_value();
            const bool err = trivialSolve(_t._realList, &result.hint, solved, wasChanged);
            if (!hadHint && result.hint) {
                result.scansBeforeHint = scans;
            }
            if (_untilHint && result.hint) break;
            if (err) {
                result.err = true;
                break;
            }
            if (solved) {
                break;
            }
            ++scans;
            if (scan(result, scans)) {
                wasChanged = true;
            }
            if (_untilHint && result.hint) break;
            if (!wasChanged) {
                break;
            }
        }
        for (int32_t key : _t._keyOrder) {
            for (int32_t k : _t._realList[idx(key)]) {
                const auto& l = _t._lines[idx(k)];
                if (_alive[idx(k)] && l.a == key && _count[idx(k)] > 0) {
                    result.solution.emplace_back(_at[idx(l.a)], _at[idx(l.b)], _count[idx(k)]);
                }
            }
        }
        result.work = _work;
        result.stoppedAtHint = _untilHint && result.hint.has_value();
        return result;
    }

private:
    using FlatLine = Topology::FlatLine;
    struct Undo {
        int32_t line;
        int32_t count;
        bool alive;
    };

    std::size_t idx(int32_t i) const { return static_cast<std::size_t>(i); }
    int32_t other(const FlatLine& l, int32_t c) const { return l.a == c ? l.b : l.a; }
    const FlatLine& line(int32_t k) const { return _t._lines[idx(k)]; }

    void setUp(const BoardLineMap* boardLines) {
        const auto count = static_cast<int32_t>(_n.size());
        _count.assign(_t._lines.size(), 0);
        _alive.assign(_t._lines.size(), 1);
        if (boardLines) {
            for (const auto& column : boardLines->Columns) {
                for (const auto& row : column.Rows) {
                    for (const auto& board : row.Lines) {
                        const Coordinate from(GridNumber(board.From.X), GridNumber(board.From.Y));
                        const Coordinate to(GridNumber(board.To.X), GridNumber(board.To.Y));
                        auto it = _t._index.find(from);
                        if (it == _t._index.end() || !_t._hasEntry[idx(it->second)]) {
                            throw SolverError("no entry for " + where(from));
                        }
                        for (int32_t k : _t._realList[idx(it->second)]) {
                            const auto& l = line(k);
                            const Coordinate c1 = _at[idx(l.a)], c2 = _at[idx(l.b)];
                            if ((c1 == from && c2 == to) || (c1 == to && c2 == from)) {
                                _count[idx(k)] = board.Count;
                            }
                        }
                    }
                }
            }
        }
        _sum.assign(idx(count), 0);
        for (std::size_t k = 0; k < _t._lines.size(); ++k) {
            _sum[idx(_t._lines[k].a)] += _count[k];
            _sum[idx(_t._lines[k].b)] += _count[k];
        }
        for (std::size_t k = 0; k < _t._lines.size(); ++k) {
            if (_count[k] < 0 || _count[k] > 2) _monotone = false;
        }
        for (int32_t i = 0; i < count; ++i) {
            if (_sum[idx(i)] > _n[idx(i)]) _monotone = false;
        }
        for (std::size_t k = 0; k < _t._lines.size(); ++k) {
            if (_count[k] > 0) noteShield(static_cast<int32_t>(k));
        }
        // Nothing is known yet: every island is to be visited and every group to be checked.
        _realDirty.assign(idx(count), 1);
        _realTouched.assign(idx(count), 1);
        _pending.resize(idx(count));
        _touched.resize(idx(count));
        for (int32_t i = 0; i < count; ++i) {
            _pending[idx(i)] = i;
            _touched[idx(i)] = i;
        }
        _seedFlag.assign(idx(count), 0);
        _pass.assign((idx(count) + 63) / 64, 0);
        _next.assign((idx(count) + 63) / 64, 0);
        _recheckFlag.assign(idx(count), 0);
        _seen.assign(idx(count), 0);
        _modelCount.assign(_t._lines.size(), 0);
        _modelAlive.assign(_t._lines.size(), 0);
        _lineEpoch.assign(_t._lines.size(), 0);
        _modelSum.assign(idx(count), 0);
        _islandEpoch.assign(idx(count), 0);
        _readStamp.assign(idx(count), 0);
        _code.assign(idx(count), 0);
        for (std::size_t k = 0; k < _t._lines.size(); ++k) recode(static_cast<int32_t>(k));
        // Island indices must fit above the eight bits of a kept read. On a small board a trial reads
        // most of it, so that each new line leaves no kept outcome to use: keeping them would cost
        // more than it saves.
        _keepable = _monotone && count >= Topology::KEEP_FROM && count < (1 << 24);
        if (_keepable && _outcomes.empty()) _outcomes.resize(_t._lines.size());
    }

    // Every deduction of the rules and the trials holds in every solution that fits the board it
    // starts from (each line at most what the solution gives it, each dropped line absent from it):
    // so from a board that fits a known solution, a trial whose change keeps to it (a strand on one of
    // its lines, or dropping one it lacks) fits it too and cannot break. Such trials are not run. The
    // solution is used only when it is one: its lines candidates, each island at its number, none of
    // them crossing, one group, and every line of the board at most what it gives.
    void useKnown(std::span<const Line> known) {
        if (known.empty()) return;
        _known.assign(_t._lines.size(), 0);
        std::vector<int32_t> sums(_n.size(), 0);
        for (const Line& kl : known) {
            const auto a = _t._index.find(kl.Coordinate1);
            const auto b = _t._index.find(kl.Coordinate2);
            if (a == _t._index.end() || b == _t._index.end() || kl.Count < 1 || kl.Count > 2) return;
            int32_t id = -1;
            for (int32_t k : _t._realList[idx(a->second)]) {
                if (other(line(k), a->second) == b->second) id = k;
            }
            if (id == -1 || _known[idx(id)] != 0) return;
            _known[idx(id)] = static_cast<int8_t>(kl.Count);
            sums[idx(a->second)] += kl.Count;
            sums[idx(b->second)] += kl.Count;
        }
        if (sums != _n) return;
        for (std::size_t k = 0; k < _t._lines.size(); ++k) {
            if (_count[k] < 0 || _count[k] > _known[k]) return;
            const auto& l = _t._lines[k];
            for (int32_t j = l.crossBegin; _known[k] > 0 && j < l.crossEnd; ++j) {
                if (_known[idx(_t._crossers[idx(j)])] > 0) return;
            }
        }
        // One group: a walk from the first island along the solution's lines reaches every island.
        std::vector<uint8_t> reached(_n.size(), 0);
        std::vector<int32_t> walk;
        if (!_n.empty()) {
            reached[0] = 1;
            walk.push_back(0);
        }
        for (std::size_t q = 0; q < walk.size(); ++q) {
            for (int32_t k : _t._realList[idx(walk[q])]) {
                const int32_t o = other(line(k), walk[q]);
                if (_known[idx(k)] > 0 && !reached[idx(o)]) {
                    reached[idx(o)] = 1;
                    walk.push_back(o);
                }
            }
        }
        if (walk.size() != _n.size()) return;
        _useKnown = true;
    }

    // A change to a line concerns the rules of both ends and of every island next to either end (an
    // island's rules read its own lines and its neighbours' sums), and the groups of both ends.
    void markAround(const FlatLine& l) {
        for (int32_t e : {l.a, l.b}) {
            touch(e);
            mark(e);
            for (int32_t k : _t._realList[idx(e)]) {
                mark(other(line(k), e));
            }
        }
    }

    // Islands whose rules are to be run again. Inside a rule run they join the pass under way when they
    // come after the island being visited and the next pass otherwise, as a walk over all islands in
    // order that skips the unchanged ones would meet them.
    // A bit already set stays set, so marking twice costs nothing; the pass under way has no bit left
    // at or before the island being visited, and the next pass none after it. A trial marks before its
    // rule run too, into the first pass. The model's own marks between rule runs (the scan's changes)
    // are kept in a list, which trials leave alone.
    void mark(int32_t i) {
        if (_inTrial || _solving) {
            setBit(i > _pos ? _pass : _next, i);
            return;
        }
        if (!_recheckFlag[idx(i)]) {
            _recheckFlag[idx(i)] = 1;
            _recheck.push_back(i);
        }
        if (_realDirty[idx(i)]) return;
        _realDirty[idx(i)] = 1;
        _pending.push_back(i);
    }

    static void setBit(std::vector<uint64_t>& bits, int32_t i) {
        bits[static_cast<std::size_t>(i >> 6)] |= uint64_t{1} << (i & 63);
    }
    static void clearBit(std::vector<uint64_t>& bits, int32_t i) {
        bits[static_cast<std::size_t>(i >> 6)] &= ~(uint64_t{1} << (i & 63));
    }
    // The first island at or after i whose bit is set, or -1.
    static int32_t nextBit(const std::vector<uint64_t>& bits, int32_t i) {
        auto w = static_cast<std::size_t>(i >> 6);
        if (w >= bits.size()) return -1;
        uint64_t word = bits[w] & (~uint64_t{0} << (i & 63));
        while (word == 0) {
            if (++w == bits.size()) return -1;
            word = bits[w];
        }
        return static_cast<int32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(word)));
    }

    // Islands whose group may have changed since the last group check found no complete group.
    // A trial lists an island once for each change at it, which the group walk skips cheaply.
    void touch(int32_t i) {
        if (!_inTrial) {
            _realGroupsStale = true;
            if (_realTouched[idx(i)]) return;
            _realTouched[idx(i)] = 1;
        }
        _touched.push_back(i);
    }

    void setCount(int32_t k, int32_t count) {
        if (_inTrial) _undo.push_back({k, _count[idx(k)], _alive[idx(k)] != 0});
        const auto& l = line(k);
        if (_alive[idx(k)]) {
            _sum[idx(l.a)] += count - _count[idx(k)];
            _sum[idx(l.b)] += count - _count[idx(k)];
        }
        _count[idx(k)] = count;
        recode(k);
        markAround(l);
    }

    void removeLine(int32_t k) {
        if (!_alive[idx(k)]) return;
        // Dropping a line with strands (a crossing line got its first) lowers sums: see _monotone.
        if (_count[idx(k)] > 0) {
            _lowered = true;
            if (!_inTrial) _monotone = false;
        }
        if (_inTrial) _undo.push_back({k, _count[idx(k)], true});
        const auto& l = line(k);
        _alive[idx(k)] = 0;
        _sum[idx(l.a)] -= _count[idx(k)];
        _sum[idx(l.b)] -= _count[idx(k)];
        recode(k);
        markAround(l);
    }

    bool setLineCount(int32_t k, int32_t count) {
        if (_count[idx(k)] == count) return false;
        if (_count[idx(k)] == 0) {
            const auto& l = line(k);
            for (int32_t j = l.crossBegin; j < l.crossEnd; ++j) {
                if (_recording) {
                    const auto& x = line(_t._crossers[idx(j)]);
                    read(x.a);
                    read(x.b);
                }
                removeLine(_t._crossers[idx(j)]);
            }
        }
        setCount(k, count);
        return true;
    }

    // What island i's lines hold: two bits a line, 0 for a dropped line and 1 more than its count
    // otherwise. Exact while counts stay 0 to 2, which holds while no island is over its number.
    uint32_t linesAt(int32_t i) const { return _code[idx(i)]; }

    // Line k changed: its two bits at each end.
    void recode(int32_t k) {
        const auto& l = line(k);
        const auto bits = static_cast<uint32_t>(_alive[idx(k)] ? (1 + _count[idx(k)]) & 3 : 0);
        auto& a = _code[idx(l.a)];
        a = static_cast<uint8_t>((a & ~(3u << l.shiftA)) | bits << l.shiftA);
        auto& b = _code[idx(l.b)];
        b = static_cast<uint8_t>((b & ~(3u << l.shiftB)) | bits << l.shiftB);
    }

    void read(int32_t i) {
        if (_readStamp[idx(i)] == _readEpoch) return;
        _readStamp[idx(i)] = _readEpoch;
        _reads.push_back(i);
    }

    // Outcomes are kept and used only while the board trials start from is sane (no island over its
    // number ever, so every count is 0 to 2) and the model has no finished group, which would make
    // the group check read what the trial did not reach.
    bool keepable() const { return _keepable && !_realComplete; }

    // What island i's lines hold on the model, under the base when that is applied.
    uint32_t modelLinesAt(int32_t i) const {
        if (!_baseApplied || _islandEpoch[idx(i)] != _baseEpoch) return _code[idx(i)];
        uint32_t code = 0;
        uint32_t shift = 0;
        for (int32_t k : _t._realList[idx(i)]) {
            if (modelAliveRaw(k)) code |= static_cast<uint32_t>((1 + modelCountRaw(k)) & 3) << shift;
            shift += 2;
        }
        return code;
    }

    // The kept outcome, when every island it read holds what it did then (on the model, for onModel).
    const Topology::Outcome* kept(int32_t k, std::size_t kind, bool onModel = false) {
        if (!keepable()) return nullptr;
        auto& kept = _outcomes[idx(k)][kind];
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            const auto& o = *it;
            if (!o.valid || o.seeds != _seedKey) continue;
            bool same = true;
            for (uint32_t r : o.reads) {
                const auto i = static_cast<int32_t>(r >> 8);
                if ((onModel ? modelLinesAt(i) : linesAt(i)) != (r & 0xFF)) {
                    same = false;
                    break;
                }
            }
            if (same) {
                std::rotate(kept.begin(), it, it + 1);
                return &kept.front();
            }
        }
        return nullptr;
    }

    // Uses a kept outcome, charging the steps its run took so the work is what it would have been.
    void charge(const Topology::Outcome& o) {
        _work += o.work;
        if (_work > _budget && _budget > 0) throw OutOfBudget{};
    }

    void startReading() {
        _recording = true;
        ++_readEpoch;
        _reads.clear();
        _workAtStart = _work;
    }

    // Keeps the outcome of the run just undone, with what the islands it read hold before it.
    void keep(int32_t k, std::size_t kind, bool err, bool lowered) {
        _recording = false;
        // The one used longest ago makes room.
        auto& kept = _outcomes[idx(k)][kind];
        std::rotate(kept.begin(), kept.end() - 1, kept.end());
        auto& o = kept.front();
        o.valid = true;
        o.err = err;
        o.lowered = lowered;
        o.work = _work - _workAtStart;
        o.seeds = _seedKey;
        o.reads.resize(_reads.size());
        for (std::size_t j = 0; j < _reads.size(); ++j) {
            o.reads[j] = static_cast<uint32_t>(_reads[j]) << 8 | linesAt(_reads[j]);
        }
    }

    // A trial works on the model in place: its changes are logged and undone; its marks are bits that
    // its rule run uses up, and its touched islands are listed after the model's and dropped after.
    //
    // A trial starts from the islands the model has pending (changed by this scan's earlier trials).
    // Of those, an island whose rules would change nothing on the model as it is needs no visit: it
    // is marked again by any change of the trial that could make its rules fire. So only the others
    // seed a trial, and whether an island is one of them is worked out once per change of the model,
    // not once per trial.
    void beginTrial(bool seeded = true) {
        if (!_recheck.empty()) _seedsChanged = true;
        for (int32_t i : _recheck) {
            _recheckFlag[idx(i)] = 0;
            const bool seed = visit<true>(i, _t._trialList[idx(i)], nullptr) != Visit::Unchanged;
            if (seed && !_seedFlag[idx(i)]) _seeds.push_back(i);
            _seedFlag[idx(i)] = seed ? 1 : 0;
        }
        _recheck.clear();
        std::erase_if(_seeds, [&](int32_t i) { return !_seedFlag[idx(i)]; });
        // Likewise whether the model, changed by this scan, has a complete group of its own.
        if (_realGroupsStale) {
            int32_t size = 0;
            _realComplete = completeGroup(0, size) != -1;
            _realGroupsStale = false;
        }
        _inTrial = true;
        _undo.clear();
        _realTouchedEnd = _touched.size();
        _groupFrom = _realTouchedEnd;
        _pos = -1;
        if (seeded) {
            for (int32_t i : _seeds) setBit(_pass, i);
        }
    }

    void endTrial() {
        undoTo(0);
        _touched.resize(_realTouchedEnd);
        _inTrial = false;
    }

    // Undoes a trial's changes back to the first mark'th of its log.
    void undoTo(std::size_t mark) {
        for (auto it = _undo.rbegin(); it != _undo.rend() - static_cast<std::ptrdiff_t>(mark); ++it) {
            const auto& l = line(it->line);
            const auto k = idx(it->line);
            if (_alive[k]) {
                _sum[idx(l.a)] -= _count[k];
                _sum[idx(l.b)] -= _count[k];
            }
            _count[k] = it->count;
            _alive[k] = it->alive ? 1 : 0;
            if (_alive[k]) {
                _sum[idx(l.a)] += _count[k];
                _sum[idx(l.b)] += _count[k];
            }
            recode(it->line);
        }
        _undo.resize(mark);
    }

    // The shortcut for trials. The rules only ever add strands and drop lines without strands, and
    // what each of them concludes from a board it still concludes, or finds a contradiction, on any
    // board with more strands and fewer lines, as long as no island holds more strands than its
    // number: an island's spare (what its open lines can take beyond what it lacks) only shrinks as
    // strands are added around it, and a finished group stays finished. So however the rules are
    // ordered they end on the same board, or all find a contradiction. A trial on the model then ends
    // as the same trial on the model with the islands the scan left pending already run to their end
    // (the base), which is run once per change of the model instead of once per trial: a trial costs
    // the islands its own line reaches.
    //
    // Where that does not hold the trial runs in full: a board with an overfull island or a count
    // outside 0 to 2, a run that drops a line with strands, a tried line the base has decided. A
    // contradiction is taken from the shortcut only when no line with strands has a crossing line
    // left (which a full run could raise, dropping the strands and going on), and never for the hint's
    // own trial, whose reason names the island where the full run broke.

    // Runs the model's pending islands to their end and keeps the result applied, or reapplies it;
    // false when trials must run in full until the model changes.
    bool applyBase() {
        if (_baseApplied) return true;
        if (!_baseKnown) {
            _baseKnown = true;
            _baseUsable = false;
            if (!_monotone) return false;
            beginTrial();
            _lowered = false;
            bool solved = false;
            bool scratch = false;
            const bool err = trivialSolve(_t._trialList, nullptr, solved, scratch);
            if (err || solved || _lowered) {
                endTrial();
                return false;
            }
            recordBase();
            return true;
        }
        if (!_baseUsable) return false;
        beginTrial(false);
        for (const auto& r : _baseRedo) {
            const auto k = idx(r.line);
            const auto& l = line(r.line);
            _undo.push_back({r.line, _count[k], _alive[k] != 0});
            if (_alive[k]) {
                _sum[idx(l.a)] -= _count[k];
                _sum[idx(l.b)] -= _count[k];
            }
            _count[k] = r.count;
            _alive[k] = r.alive ? 1 : 0;
            if (_alive[k]) {
                _sum[idx(l.a)] += _count[k];
                _sum[idx(l.b)] += _count[k];
            }
            recode(r.line);
        }
        _touched.insert(_touched.end(), _baseTouched.begin(), _baseTouched.end());
        keepBase(false);
        return true;
    }

    // The scan changed the model at line k (dropped it, or gave it a strand) with the base taken off.
    // The model's end is the base's end with the same change, so the base moves on from there.
    void advanceBase(int32_t k, bool dropped) {
        if (!_monotone || !_baseKnown || !_baseUsable) {
            _baseKnown = false;
            return;
        }
        applyBase();
        const auto& l = line(k);
        _lowered = false;
        _pos = -1;
        _groupFrom = _touched.size();
        const std::size_t undoFrom = _undo.size();
        const std::size_t touchedFrom = _touched.size();
        // The change is in the model already, and nothing is marked for it yet. Where the base had
        // decided the line itself, it holds its own count, which already says the same (the line
        // gone, or with strands) or contradicts the change.
        bool broken = false;
        if (_lineEpoch[idx(k)] == _baseEpoch) {
            broken = dropped ? _alive[idx(k)] != 0 : (!_alive[idx(k)] || _count[idx(k)] == 0);
        } else {
            broken = !dropped && (_sum[idx(l.a)] > _n[idx(l.a)] || _sum[idx(l.b)] > _n[idx(l.b)]);
            if (!broken) markAround(l);
        }
        bool solved = false;
        bool scratch = false;
        if (!broken) broken = trivialSolve(_t._trialList, nullptr, solved, scratch) || solved || _lowered;
        if (broken) {
            endTrial();
            _baseApplied = false;
            _baseKnown = false;
            return;
        }
        extendBase(k, dropped, undoFrom, touchedFrom);
    }

    // The base moved on from the model changed at line k by the run whose changes are logged from
    // undoFrom on: what it keeps grows by that run, and its view of the model takes in the change.
    void extendBase(int32_t k, bool dropped, std::size_t undoFrom, std::size_t touchedFrom) {
        // Dropped, the line had no strands; given one, its ends hold one more.
        if (dropped) {
            if (_lineEpoch[idx(k)] == _baseEpoch) _modelAlive[idx(k)] = 0;
        } else {
            if (_lineEpoch[idx(k)] == _baseEpoch) _modelCount[idx(k)] = 1;
            const auto& l = line(k);
            for (int32_t e : {l.a, l.b}) {
                if (_islandEpoch[idx(e)] == _baseEpoch) ++_modelSum[idx(e)];
            }
        }
        for (std::size_t j = undoFrom; j < _undo.size(); ++j) {
            const auto& u = _undo[j];
            _baseRedo.push_back({u.line, _count[idx(u.line)], _alive[idx(u.line)] != 0});
        }
        _baseTouched.insert(_baseTouched.end(), _touched.begin() + static_cast<std::ptrdiff_t>(touchedFrom),
                            _touched.end());
        _baseUsable = true;
        _groupFrom = _touched.size();
        _baseApplied = true;
        noteModel(undoFrom);
    }

    // Keeps what the base run has made of the model, applied.
    void recordBase() {
        _baseRedo.clear();
        for (const auto& u : _undo) {
            _baseRedo.push_back({u.line, _count[idx(u.line)], _alive[idx(u.line)] != 0});
        }
        _baseTouched.assign(_touched.begin() + static_cast<std::ptrdiff_t>(_realTouchedEnd), _touched.end());
        _baseUsable = true;
        keepBase(true);
    }

    // changed: the base is new, not the one last applied.
    void keepBase(bool changed) {
        // The base has no finished group: a trial's own changes are the only ones to check.
        _groupFrom = _touched.size();
        _baseApplied = true;
        if (!changed) return;
        ++_baseEpoch;
        noteModel(0);
    }

    // What the model itself holds where the base changed it, for the scan's own choices: the lines
    // logged from from on and their ends.
    void noteModel(std::size_t from) {
        const auto logged = std::span(_undo).subspan(from);
        for (const auto& u : logged) {
            const auto k = idx(u.line);
            if (_lineEpoch[k] == _baseEpoch) continue;
            _lineEpoch[k] = _baseEpoch;
            _modelCount[k] = u.count;
            _modelAlive[k] = u.alive ? 1 : 0;
        }
        for (const auto& u : logged) {
            const auto& l = line(u.line);
            for (int32_t e : {l.a, l.b}) {
                if (_islandEpoch[idx(e)] == _baseEpoch) continue;
                _islandEpoch[idx(e)] = _baseEpoch;
                int32_t sum = 0;
                for (int32_t j : _t._realList[idx(e)]) {
                    if (modelAliveRaw(j)) sum += modelCountRaw(j);
                }
                _modelSum[idx(e)] = sum;
            }
        }
    }

    // Line k has strands: a crossing line that a rule could still raise would drop them. A rule never
    // gives a strand to a line with a full end, and no island loses strands while nothing is dropped,
    // so such a line stays harmless.
    void noteShield(int32_t k) {
        const auto& l = line(k);
        for (int32_t j = l.crossBegin; j < l.crossEnd; ++j) {
            const int32_t x = _t._crossers[idx(j)];
            const auto& c = line(x);
            if (_alive[idx(x)] && _count[idx(x)] == 0 && _sum[idx(c.a)] < _n[idx(c.a)] &&
                _sum[idx(c.b)] < _n[idx(c.b)]) {
                _shielded = true;
            }
        }
    }

    void dropBase() {
        if (!_baseApplied) return;
        endTrial();
        _baseApplied = false;
    }

    bool modelAliveRaw(int32_t k) const {
        return _lineEpoch[idx(k)] == _baseEpoch ? _modelAlive[idx(k)] != 0 : _alive[idx(k)] != 0;
    }
    int32_t modelCountRaw(int32_t k) const {
        return _lineEpoch[idx(k)] == _baseEpoch ? _modelCount[idx(k)] : _count[idx(k)];
    }
    // The model as it is, under the base when that is applied.
    bool modelAlive(int32_t k) const { return _baseApplied ? modelAliveRaw(k) : _alive[idx(k)] != 0; }
    int32_t modelCount(int32_t k) const { return _baseApplied ? modelCountRaw(k) : _count[idx(k)]; }
    int32_t modelSum(int32_t i) const {
        return _baseApplied && _islandEpoch[idx(i)] == _baseEpoch ? _modelSum[idx(i)] : _sum[idx(i)];
    }

    // The model is about to change, or has: the base is to be worked out again.
    void forgetBase() {
        dropBase();
        _baseKnown = false;
    }

    // A trial by the shortcut: whether it finds a contradiction, or nothing when it must run in full.
    std::optional<bool> quickTrial(int32_t k, bool with, bool forHint) {
        if (!applyBase()) return std::nullopt;
        const auto& l = line(k);
        if (!_alive[idx(k)] || _count[idx(k)] != 0) {
            // The base decided the line: the trial's change is already in it, or against it.
            const bool agrees = with ? _alive[idx(k)] != 0 : _alive[idx(k)] == 0;
            if (agrees) {
                // Lines with strands that the literal trial would drop when it lays its strand.
                for (int32_t j = l.crossBegin; with && j < l.crossEnd; ++j) {
                    if (modelAlive(_t._crossers[idx(j)]) && modelCount(_t._crossers[idx(j)]) > 0) return std::nullopt;
                }
                return false;
            }
            if (_shielded || forHint) return std::nullopt;
            return true;
        }
        if (with && (_sum[idx(l.a)] >= _n[idx(l.a)] || _sum[idx(l.b)] >= _n[idx(l.b)])) return std::nullopt;
        bool err = false;
        const std::size_t kind = with ? 1 : 0;
        _seedKey.clear();
        if (const auto* o = kept(k, kind)) {
            charge(*o);
            err = o->err;
            _lowered = o->lowered;
        } else {
            const bool keeping = keepable();
            if (keeping) startReading();
            const std::size_t undoMark = _undo.size();
            const std::size_t touchedMark = _touched.size();
            _lowered = false;
            _pos = -1;
            err = runTrial(k, with);
            undoTo(undoMark);
            _touched.resize(touchedMark);
            if (keeping) keep(k, kind, err, _lowered);
        }
        if (_lowered) return std::nullopt;
        if (!err) return false;
        if (_shielded || forHint) return std::nullopt;
        return true;
    }

    void spend() {
        if (++_work > _budget && _budget > 0) throw OutOfBudget{};
    }

    enum class Visit { Unchanged, Changed, Contradiction };

    // The last contradiction: its kind, its island and that island's figures at the time.
    struct Broke {
        HintReason reason = HintReason::None;
        int32_t island = 0;
        int32_t strands = 0;
        int32_t open = 0;
        int32_t spare = 0;
        int32_t group = 0;
    };

    // An island's rules. Dry: only tells whether they would change a line or find a contradiction,
    // changing nothing.
    template <bool Dry = false>
    Visit visit(int32_t c, const LineList4& list, std::optional<Hint>* hint) {
        spend();
        if (!_t._hasEntry[idx(c)]) {
            throw SolverError("no entry for " + where(_at[idx(c)]));
        }
        const int32_t n = _n[idx(c)];
        const int32_t sum = _sum[idx(c)];
        if (!Dry && _recording) {
            read(c);
            for (int32_t k : list) {
                if (_alive[idx(k)]) read(other(line(k), c));
            }
        }
        if (sum == n) return Visit::Unchanged;
        int32_t open = 0;
        int32_t extra = 0;
        {
            // Nothing is written in this loop: the arrays are read through local pointers.
            const int32_t* const ns = _n.data();
            const int32_t* const sums = _sum.data();
            const int32_t* const counts = _count.data();
            const uint8_t* const alive = _alive.data();
            const FlatLine* const lines = _t._lines.data();
            for (int32_t k : list) {
                if (!alive[k]) continue;
                const FlatLine& l = lines[k];
                const int32_t o = l.a == c ? l.b : l.a;
                const int32_t capacity = std::min(ns[o] - sums[o], 2 - counts[k]);
                if (capacity >= 1) {
                    ++open;
                    extra += capacity;
                }
            }
        }
        const int32_t missing = n - sum;
        auto breaks = [&](HintReason reason) {
            if (!Dry) _broke = {reason, c, sum, open, extra, 0};
            return Visit::Contradiction;
        };
        // Lines of one island end at distinct neighbours and cross nothing of the others' ends, so
        // setting one leaves the others' new counts as they were.
        auto set = [&](int32_t k, int32_t count) {
            if constexpr (Dry) {
                return _count[idx(k)] != count;
            } else {
                if (setLineCount(k, count)) _modified.push_back(k);
                return false;
            }
        };
        if (extra < missing) return breaks(HintReason::TrialIsland);
        _modified.clear();
        HintReason rule = HintReason::NoRoom;
        if (extra == missing) {
            for (int32_t k : list) {
                const auto& l = line(k);
                if (!_alive[idx(k)]) continue;
                const int32_t o = other(l, c);
                const int32_t count = std::min({_n[idx(o)] + _count[idx(k)] - _sum[idx(o)], 2, _count[idx(k)] + extra});
                if (set(k, count)) return Visit::Changed;
            }
        } else if (open == 1) {
            rule = HintReason::OneOpen;
            for (int32_t k : list) {
                const auto& l = line(k);
                if (!_alive[idx(k)]) continue;
                const int32_t o = other(l, c);
                if (_count[idx(k)] == 2 || _sum[idx(o)] == _n[idx(o)]) continue;
                const int32_t count = missing + _count[idx(k)];
                if (count >= 3) return breaks(HintReason::TrialThree);
                if (missing < 1) continue;
                if (set(k, count)) return Visit::Changed;
            }
        } else if (extra == missing + 1) {
            rule = HintReason::OneSpare;
            for (int32_t k : list) {
                const auto& l = line(k);
                if (!_alive[idx(k)]) continue;
                const int32_t o = other(l, c);
                if (_count[idx(k)] != 0 || _n[idx(o)] - _sum[idx(o)] < 2) continue;
                if (set(k, 1)) return Visit::Changed;
            }
        } else {
            return Visit::Unchanged;
        }
        if (Dry || _modified.empty()) return Visit::Unchanged;
        if (hint && !*hint) {
            Hint made;
            made.X = static_cast<float>(_at[idx(c)].X);
            made.Y = static_cast<float>(_at[idx(c)].Y);
            for (int32_t k : _modified) {
                const auto& l = line(k);
                made.Lines.emplace_back(_at[idx(l.a)], _at[idx(l.b)], _count[idx(k)]);
            }
            made.Reason = rule;
            made.Island = _at[idx(c)];
            made.Number = n;
            made.Strands = sum;
            made.Open = open;
            made.Spare = extra;
            *hint = std::move(made);
        }
        return Visit::Changed;
    }

    // The rules to a fixpoint over the lists given (the model's own order or a trial copy's); returns
    // err. hint is null for trials. Visits only the islands marked since they were last visited, in
    // the order of passes over all islands.
    bool trivialSolve(const std::vector<LineList4>& lists, std::optional<Hint>* hint, bool& solved, bool& wasChanged) {
        solved = false;
        wasChanged = false;
        // A trial's first pass holds its seeds and its own marks already. The model's own rule run
        // visits every pending island, and nothing is left to seed trials.
        if (!_inTrial) {
            for (int32_t i : _pending) {
                setBit(_pass, i);
                _realDirty[idx(i)] = 0;
            }
            _pending.clear();
            for (int32_t i : _seeds) _seedFlag[idx(i)] = 0;
            _seeds.clear();
            _seedsChanged = true;
            for (int32_t i : _recheck) _recheckFlag[idx(i)] = 0;
            _recheck.clear();
        }
        _solving = true;
        for (;;) {
            bool changed = false;
            _pos = -1;
            for (int32_t c = nextBit(_pass, 0); c != -1; c = nextBit(_pass, c + 1)) {
                clearBit(_pass, c);
                _pos = c;
                const Visit v = visit(c, lists[idx(c)], hint);
                if (v == Visit::Contradiction) {
                    // A contradiction ends a trial, or the whole search: the marks left are dropped.
                    _solving = false;
                    std::fill(_pass.begin(), _pass.end(), uint64_t{0});
                    std::fill(_next.begin(), _next.end(), uint64_t{0});
                    return true;
                }
                if (v == Visit::Changed) changed = true;
                // The hint is this run's first change; what follows cannot alter it.
                if (_untilHint && hint && *hint) {
                    _solving = false;
                    std::fill(_pass.begin(), _pass.end(), uint64_t{0});
                    std::fill(_next.begin(), _next.end(), uint64_t{0});
                    return false;
                }
            }
            wasChanged = wasChanged || changed;
            if (!changed) break;
            _pass.swap(_next);
        }
        _solving = false;
        bool err = false;
        checkStatus(err, solved);
        return err;
    }

    // Groups joined by lines with strands: a complete group makes the board solved when it is the only
    // group, and contradictory otherwise. The last check found no complete group (or there was none),
    // so a complete group now holds an island whose lines changed since: only the groups of those
    // islands are walked, and a walk stops at its first island short of its number.
    void checkStatus(bool& err, bool& solved) {
        const auto count = static_cast<int32_t>(_n.size());
        if (count == 0) return;
        // A trial's changes are the only ones since a look at the model found no complete group,
        // unless the model has one itself.
        int32_t size = 0;
        const int32_t first = completeGroup(_inTrial && !_realComplete ? _groupFrom : 0, size);
        if (first == -1) {
            if (!_inTrial) {
                for (int32_t t : _touched) _realTouched[idx(t)] = 0;
                _touched.clear();
                _realComplete = false;
                _realGroupsStale = false;
            }
            return;
        }
        if (size == count) {
            solved = true;
        } else {
            err = true;
            _broke = {HintReason::TrialClosed, first, _n[idx(first)], 0, 0, size};
        }
    }

    // Of the groups of the touched islands listed from from on, the complete one that comes first in
    // the point order: its first island (-1 for none) and its size.
    int32_t completeGroup(std::size_t from, int32_t& firstSize) {
        // Walks are numbered; an island reached by an earlier walk of this look belongs to a group
        // already judged, which is incomplete if the walk now under way reaches it.
        const uint32_t checkStart = _walkId + 1;
        int32_t first = -1;
        firstSize = 0;
        for (std::size_t i = from; i < _touched.size(); ++i) {
            const int32_t t = _touched[i];
            if (_recording) read(t);
            // Most changed islands are still short of their number: no walk for them.
            if (_sum[idx(t)] != _n[idx(t)] || _seen[idx(t)] >= checkStart) continue;
            const uint32_t walk = ++_walkId;
            _seen[idx(t)] = walk;
            _walk.clear();
            _walk.push_back(t);
            bool complete = true;
            int32_t least = t;
            for (std::size_t q = 0; q < _walk.size() && complete; ++q) {
                spend();
                const int32_t cur = _walk[q];
                if (_recording) read(cur);
                if (_sum[idx(cur)] != _n[idx(cur)]) {
                    complete = false;
                    break;
                }
                least = std::min(least, cur);
                for (int32_t k : _t._realList[idx(cur)]) {
                    if (!_alive[idx(k)] || _count[idx(k)] == 0) continue;
                    const int32_t o = other(line(k), cur);
                    if (_seen[idx(o)] == walk) continue;
                    if (_seen[idx(o)] >= checkStart) {
                        complete = false;
                        break;
                    }
                    _seen[idx(o)] = walk;
                    _walk.push_back(o);
                }
            }
            if (complete && (first == -1 || least < first)) {
                first = least;
                firstSize = static_cast<int32_t>(_walk.size());
            }
        }
        return first;
    }

    // A trial of line k, with a strand or without the line: whether it finds a contradiction. _broke
    // names the contradiction when the trial ran in full, which the hint's own trial always does.
    bool trial(int32_t k, bool with, bool forHint) {
        // A strand on a line that crosses one with strands drops that one, so the shortcut cannot be
        // taken: where the steps need not be counted as the full search counts them, it is not tried.
        if (!(_untilHint && with && dropsStrands(k))) {
            if (const auto quick = quickTrial(k, with, forHint)) return *quick;
        }
        // A full run depends on what it reads and on the islands it starts from; the hint's own needs
        // its contradiction's figures and always runs.
        const bool plain = !forHint;
        const std::size_t kind = with ? 3 : 2;
        // With the model's starting islands worked out and its groups looked at since it last
        // changed, a kept outcome is found without taking the base off; otherwise the run is made.
        if (plain && _recheck.empty() && !_realGroupsStale) {
            keySeeds();
            if (const auto* o = kept(k, kind, true)) {
                charge(*o);
                return o->err;
            }
        }
        dropBase();
        beginTrial();
        keySeeds();
        const bool keeping = plain && keepable();
        if (keeping) startReading();
        const bool err = runTrial(k, with);
        _recording = false;
        endTrial();
        if (keeping) keep(k, kind, err, false);
        return err;
    }

    // Whether a strand on line k drops a line with strands of the model.
    bool dropsStrands(int32_t k) const {
        const auto& l = line(k);
        for (int32_t j = l.crossBegin; j < l.crossEnd; ++j) {
            if (modelAlive(_t._crossers[idx(j)]) && modelCount(_t._crossers[idx(j)]) > 0) return true;
        }
        return false;
    }

    // A full run's starting islands in index order, as its kept outcomes list them; sorted again only
    // when they changed.
    void keySeeds() {
        if (_seedsChanged) {
            _sortedSeeds.assign(_seeds.begin(), _seeds.end());
            std::sort(_sortedSeeds.begin(), _sortedSeeds.end());
            _seedsChanged = false;
        }
        _seedKey.assign(_sortedSeeds.begin(), _sortedSeeds.end());
    }

    // Makes the trial's change and runs the rules on; returns err.
    bool runTrial(int32_t k, bool with) {
        if (with) {
            setLineCount(k, 1);
        } else {
            removeLine(k);
        }
        bool solved = false;
        bool scratch = false;
        return trivialSolve(_t._trialList, nullptr, solved, scratch);
    }

    // One scan of trials over the model; returns whether it removed or forced a candidate.
    bool scan(SolveResult& result, int scans) {
        bool changed = false;
        forgetBase();
        const auto count = static_cast<int32_t>(_n.size());
        for (int32_t c = 0; c < count; ++c) {
            if (_n[idx(c)] - modelSum(c) < 1) continue;
            LineList4 snapshot;
            for (int32_t k : _t._realList[idx(c)]) {
                if (modelAlive(k)) snapshot.push(k);
            }
            for (int32_t i = snapshot.size; i-- > 0;) {
                const int32_t k = snapshot.ids[idx(i)];
                const auto& l = line(k);
                if (l.a != c || modelCount(k) != 0 || _n[idx(l.b)] - modelSum(l.b) < 1) continue;
                spend();
                // With a known solution, only the trial against it can break.
                if (!(_useKnown && _known[idx(k)] > 0) && trial(k, true, false)) {
                    dropBase();
                    removeLine(k);
                    advanceBase(k, true);
                    changed = true;
                    continue;
                }
                if (_useKnown && _known[idx(k)] == 0) continue;

                if (trial(k, false, !result.hint)) {
                    const Broke broke = _broke;
                    dropBase();
                    setCount(k, 1);
                    // Its crossing lines stay, so a later run may raise one and drop these strands.
                    noteShield(k);
                    if (_sum[idx(l.a)] > _n[idx(l.a)] || _sum[idx(l.b)] > _n[idx(l.b)]) {
                        _monotone = false;
                        _keepable = false;
                    }
                    advanceBase(k, false);
                    changed = true;
                    if (!result.hint) {
                        Hint made;
                        const Coordinate c1 = _at[idx(l.a)], c2 = _at[idx(l.b)];
                        made.X = (static_cast<float>(c1.X) + static_cast<float>(c2.X)) * 0.5f;
                        made.Y = (static_cast<float>(c1.Y) + static_cast<float>(c2.Y)) * 0.5f;
                        made.Lines.emplace_back(c1, c2, 1);
                        made.Reason = broke.reason;
                        made.Island = _at[idx(broke.island)];
                        made.Tried1 = c1;
                        made.Tried2 = c2;
                        made.Number = _n[idx(broke.island)];
                        made.Strands = broke.strands;
                        made.Open = broke.open;
                        made.Spare = broke.spare;
                        made.Group = broke.group;
                        result.hint = std::move(made);
                        result.hintFromTrial = true;
                        result.scansBeforeHint = scans;
                        if (_untilHint) {
                            forgetBase();
                            return true;
                        }
                    }
                }
            }
        }
        forgetBase();
        return changed;
    }

    Topology& _t;
    std::vector<std::array<std::array<Topology::Outcome, Topology::KEPT>, 4>>& _outcomes;
    const std::vector<Coordinate>& _at;
    const std::vector<int32_t>& _n;
    std::vector<int32_t> _count;
    std::vector<uint8_t> _alive;
    std::vector<int32_t> _sum;
    // Islands to visit: marked outside a rule run, and bit sets of the pass under way and the next.
    std::vector<int32_t> _pending;
    std::vector<uint64_t> _pass;
    std::vector<uint64_t> _next;
    std::vector<uint8_t> _realDirty;
    // Pending islands whose rules would fire on the model as it is, and those to be looked at again.
    std::vector<int32_t> _seeds;
    std::vector<uint8_t> _seedFlag;
    std::vector<int32_t> _recheck;
    std::vector<uint8_t> _recheckFlag;
    // Islands whose groups are to be checked; the model's own first, then a trial's.
    std::vector<int32_t> _touched;
    std::vector<uint8_t> _realTouched;
    std::vector<uint32_t> _seen;
    std::vector<int32_t> _walk;
    std::vector<Undo> _undo;
    // The base of the trials: the changes it makes to the model, and the islands it touches.
    std::vector<Undo> _baseRedo;
    std::vector<int32_t> _baseTouched;
    bool _baseKnown = false;
    bool _baseUsable = false;
    bool _baseApplied = false;
    // The model's own counts, lines and sums where the applied base changed them: valid where the
    // epoch is the base's.
    std::vector<int32_t> _modelCount;
    std::vector<uint8_t> _modelAlive;
    std::vector<int32_t> _modelSum;
    std::vector<uint32_t> _lineEpoch;
    std::vector<uint32_t> _islandEpoch;
    uint32_t _baseEpoch = 0;
    // The trial's group check starts at this entry of _touched.
    std::size_t _groupFrom = 0;
    // Every island at most at its number, every count 0 to 2, and no line with strands dropped yet:
    // the rules' order does not change where they end (see applyBase).
    bool _monotone = true;
    // Some line with strands may still have a crossing line, which a run could raise.
    bool _shielded = false;
    // The run under way dropped a line with strands.
    bool _lowered = false;
    std::vector<int32_t> _modified;
    // The islands the run under way has read, once each, as kept outcomes list them.
    std::vector<uint32_t> _readStamp;
    std::vector<uint8_t> _code;
    std::vector<int32_t> _reads;
    std::vector<int32_t> _seedKey;
    std::vector<int32_t> _sortedSeeds;
    bool _seedsChanged = true;
    uint32_t _readEpoch = 0;
    bool _recording = false;
    int64_t _workAtStart = 0;
    // No island has been over its number: kept outcomes may be used and kept.
    bool _keepable = true;
    std::size_t _realTouchedEnd = 0;
    uint32_t _walkId = 0;
    int32_t _pos = -1;
    bool _inTrial = false;
    bool _solving = false;
    // Whether the model has a complete group, and whether that is to be looked at again.
    bool _realComplete = false;
    bool _realGroupsStale = true;
    Broke _broke;
    int64_t _budget = 0;
    // Stop once the hint is found (the caller knows no contradiction can follow).
    bool _untilHint = false;
    // The strands of each line in a known solution that the board fits, used to spare trials.
    std::vector<int8_t> _known;
    bool _useKnown = false;
    int64_t _work = 0;
};

}  // namespace

SolveResult FastSearch::Solve(std::span<const SolverPoint> points, const BoardLineMap* lines, int64_t budget,
                              std::span<const Line> known) {
    Engine engine(TopologyFor(points), lines, budget, known);
    try {
        return engine.run();
    } catch (const OutOfBudget&) {
        SolveResult result;
        result.gaveUp = true;
        result.work = budget;
        return result;
    }
}

}  // namespace lumkin
