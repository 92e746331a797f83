#include "solver/FastSearch.h"

#include "solver/SolverError.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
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

std::string where(Coordinate c) { return "(" + std::to_string(c.X) + "," + std::to_string(c.Y) + ")"; }

class Engine {
public:
    Engine(std::span<const SolverPoint> points, const BoardLineMap* lines) { build(points, lines); }

    SolveResult run() {
        SolveResult result;
        std::fill(_dirty.begin(), _dirty.end(), uint8_t{1});
        int scans = 0;
        for (;;) {
            bool solved = false;
            bool wasChanged = false;
            const bool hadHint = result.hint.has_value();
            const bool err = trivialSolve(_realList, &result.hint, solved, wasChanged);
            if (!hadHint && result.hint) {
                result.scansBeforeHint = scans;
            }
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
            if (!wasChanged) {
                break;
            }
        }
        for (int32_t key : _keyOrder) {
            for (int32_t k : _realList[static_cast<std::size_t>(key)]) {
                const auto& l = _lines[static_cast<std::size_t>(k)];
                if (l.alive && l.a == key && l.count > 0) {
                    result.solution.emplace_back(_at[static_cast<std::size_t>(l.a)], _at[static_cast<std::size_t>(l.b)],
                                                 l.count);
                }
            }
        }
        return result;
    }

private:
    struct FlatLine {
        int32_t a = 0;  // island of Coordinate1
        int32_t b = 0;  // island of Coordinate2
        int32_t count = 0;
        bool alive = true;
        bool vertical = false;
        int32_t crossBegin = 0;  // range in _crossers
        int32_t crossEnd = 0;
    };
    struct Undo {
        int32_t line;
        int32_t count;
        bool alive;
    };

    std::size_t idx(int32_t i) const { return static_cast<std::size_t>(i); }
    int32_t other(const FlatLine& l, int32_t c) const { return l.a == c ? l.b : l.a; }

    void build(std::span<const SolverPoint> points, const BoardLineMap* boardLines) {
        const auto count = static_cast<int32_t>(points.size());
        _n.resize(idx(count));
        _at.reserve(idx(count));
        std::unordered_map<Coordinate, int32_t> index;
        index.reserve(idx(count) * 2);
        for (int32_t i = 0; i < count; ++i) {
            const auto& p = points[idx(i)];
            const Coordinate c(p.x, p.y);
            if (!index.emplace(c, i).second) {
                throw SolverError("two entries for " + where(c));
            }
            _at.push_back(c);
            _n[idx(i)] = p.n;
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

        if (boardLines) {
            for (const auto& column : boardLines->Columns) {
                for (const auto& row : column.Rows) {
                    for (const auto& board : row.Lines) {
                        const Coordinate from(GridNumber(board.From.X), GridNumber(board.From.Y));
                        const Coordinate to(GridNumber(board.To.X), GridNumber(board.To.Y));
                        auto it = index.find(from);
                        if (it == index.end() || !_hasEntry[idx(it->second)]) {
                            throw SolverError("no entry for " + where(from));
                        }
                        for (int32_t k : _realList[idx(it->second)]) {
                            auto& l = _lines[idx(k)];
                            const Coordinate c1 = _at[idx(l.a)], c2 = _at[idx(l.b)];
                            if ((c1 == from && c2 == to) || (c1 == to && c2 == from)) {
                                l.count = board.Count;
                            }
                        }
                    }
                }
            }
        }
        _sum.assign(idx(count), 0);
        for (const auto& l : _lines) {
            _sum[idx(l.a)] += l.count;
            _sum[idx(l.b)] += l.count;
        }
        _dirty.assign(idx(count), 1);
        _parent.resize(idx(count));
        _complete.resize(idx(count));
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

    // An island's rules read its own lines and its neighbours' sums; a change to a line therefore
    // concerns both ends and every island next to either end.
    void markAround(const FlatLine& l) {
        for (int32_t e : {l.a, l.b}) {
            _dirty[idx(e)] = 1;
            for (int32_t k : _realList[idx(e)]) {
                _dirty[idx(other(_lines[idx(k)], e))] = 1;
            }
        }
    }

    void setCount(int32_t k, int32_t count) {
        auto& l = _lines[idx(k)];
        if (_logging) _undo.push_back({k, l.count, l.alive});
        if (l.alive) {
            _sum[idx(l.a)] += count - l.count;
            _sum[idx(l.b)] += count - l.count;
        }
        l.count = count;
        markAround(l);
    }

    void removeLine(int32_t k) {
        auto& l = _lines[idx(k)];
        if (!l.alive) return;
        if (_logging) _undo.push_back({k, l.count, l.alive});
        l.alive = false;
        _sum[idx(l.a)] -= l.count;
        _sum[idx(l.b)] -= l.count;
        markAround(l);
    }

    bool setLineCount(int32_t k, int32_t count) {
        const auto& l = _lines[idx(k)];
        if (l.count == count) return false;
        if (l.count == 0) {
            for (int32_t j = l.crossBegin; j < l.crossEnd; ++j) {
                removeLine(_crossers[idx(j)]);
            }
        }
        setCount(k, count);
        return true;
    }

    void beginTrial() {
        _savedDirty = _dirty;
        _logging = true;
        _undo.clear();
    }

    void endTrial() {
        for (auto it = _undo.rbegin(); it != _undo.rend(); ++it) {
            auto& l = _lines[idx(it->line)];
            if (l.alive) {
                _sum[idx(l.a)] -= l.count;
                _sum[idx(l.b)] -= l.count;
            }
            l.count = it->count;
            l.alive = it->alive;
            if (l.alive) {
                _sum[idx(l.a)] += l.count;
                _sum[idx(l.b)] += l.count;
            }
        }
        _undo.clear();
        _logging = false;
        _dirty.swap(_savedDirty);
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

    Visit visit(int32_t c, const LineList4& list, std::optional<Hint>* hint) {
        if (!_hasEntry[idx(c)]) {
            throw SolverError("no entry for " + where(_at[idx(c)]));
        }
        const int32_t n = _n[idx(c)];
        const int32_t sum = _sum[idx(c)];
        int32_t open = 0;
        int32_t extra = 0;
        for (int32_t k : list) {
            const auto& l = _lines[idx(k)];
            if (!l.alive) continue;
            const int32_t o = other(l, c);
            const int32_t capacity = std::min(_n[idx(o)] - _sum[idx(o)], 2 - l.count);
            if (capacity >= 1) {
                ++open;
                extra += capacity;
            }
        }
        if (sum == n) return Visit::Unchanged;
        const int32_t missing = n - sum;
        auto breaks = [&](HintReason reason) {
            _broke = {reason, c, sum, open, extra, 0};
            return Visit::Contradiction;
        };
        if (extra < missing) return breaks(HintReason::TrialIsland);
        _modified.clear();
        HintReason rule = HintReason::NoRoom;
        if (extra == missing) {
            for (int32_t k : list) {
                const auto& l = _lines[idx(k)];
                if (!l.alive) continue;
                const int32_t o = other(l, c);
                const int32_t count = std::min({_n[idx(o)] + l.count - _sum[idx(o)], 2, l.count + extra});
                if (setLineCount(k, count)) _modified.push_back(k);
            }
        } else if (open == 1) {
            rule = HintReason::OneOpen;
            for (int32_t k : list) {
                const auto& l = _lines[idx(k)];
                if (!l.alive) continue;
                const int32_t o = other(l, c);
                if (l.count == 2 || _sum[idx(o)] == _n[idx(o)]) continue;
                const int32_t count = missing + l.count;
                if (count >= 3) return breaks(HintReason::TrialThree);
                if (missing < 1) continue;
                if (setLineCount(k, count)) _modified.push_back(k);
            }
        } else if (extra == missing + 1) {
            rule = HintReason::OneSpare;
            for (int32_t k : list) {
                const auto& l = _lines[idx(k)];
                if (!l.alive) continue;
                const int32_t o = other(l, c);
                if (l.count != 0 || _n[idx(o)] - _sum[idx(o)] < 2) continue;
                if (setLineCount(k, 1)) _modified.push_back(k);
            }
        } else {
            return Visit::Unchanged;
        }
        if (_modified.empty()) return Visit::Unchanged;
        if (hint && !*hint) {
            Hint made;
            made.X = static_cast<float>(_at[idx(c)].X);
            made.Y = static_cast<float>(_at[idx(c)].Y);
            for (int32_t k : _modified) {
                const auto& l = _lines[idx(k)];
                made.Lines.emplace_back(_at[idx(l.a)], _at[idx(l.b)], l.count);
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
    // err. hint is null for trials.
    bool trivialSolve(const std::vector<LineList4>& lists, std::optional<Hint>* hint, bool& solved,
                      bool& wasChanged) {
        solved = false;
        wasChanged = false;
        const auto count = static_cast<int32_t>(_n.size());
        for (;;) {
            bool changed = false;
            for (int32_t c = 0; c < count; ++c) {
                if (!_dirty[idx(c)]) continue;
                _dirty[idx(c)] = 0;
                const Visit v = visit(c, lists[idx(c)], hint);
                if (v == Visit::Contradiction) return true;
                if (v == Visit::Changed) changed = true;
            }
            wasChanged = wasChanged || changed;
            if (!changed) break;
        }
        bool err = false;
        checkStatus(err, solved);
        return err;
    }

    int32_t root(int32_t i) {
        while (_parent[idx(i)] != i) {
            _parent[idx(i)] = _parent[idx(_parent[idx(i)])];
            i = _parent[idx(i)];
        }
        return i;
    }

    // Groups joined by lines with strands: a complete group makes the board solved when it is the only
    // group, and contradictory otherwise.
    void checkStatus(bool& err, bool& solved) {
        const auto count = static_cast<int32_t>(_n.size());
        if (count == 0) return;
        for (int32_t i = 0; i < count; ++i) {
            _parent[idx(i)] = i;
            _complete[idx(i)] = 1;
        }
        for (const auto& l : _lines) {
            if (!l.alive || l.count == 0) continue;
            const int32_t ra = root(l.a), rb = root(l.b);
            if (ra != rb) _parent[idx(ra)] = rb;
        }
        int32_t groups = 0;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t r = root(i);
            if (r == i) ++groups;
            if (_sum[idx(i)] != _n[idx(i)]) _complete[idx(r)] = 0;
        }
        // The first complete group in the point order, as a walk from the first island would meet it.
        int32_t first = -1;
        for (int32_t i = 0; i < count && first == -1; ++i) {
            if (_complete[idx(root(i))]) first = i;
        }
        if (first != -1) {
            if (groups == 1) {
                solved = true;
            } else {
                err = true;
                const int32_t r = root(first);
                int32_t size = 0;
                for (int32_t i = 0; i < count; ++i) size += root(i) == r ? 1 : 0;
                _broke = {HintReason::TrialClosed, first, _n[idx(first)], 0, 0, size};
            }
        }
    }

    // One scan of trials over the model; returns whether it removed or forced a candidate.
    bool scan(SolveResult& result, int scans) {
        bool changed = false;
        const auto count = static_cast<int32_t>(_n.size());
        for (int32_t c = 0; c < count; ++c) {
            if (_n[idx(c)] - _sum[idx(c)] < 1) continue;
            LineList4 snapshot;
            for (int32_t k : _realList[idx(c)]) {
                if (_lines[idx(k)].alive) snapshot.push(k);
            }
            for (int32_t i = snapshot.size; i-- > 0;) {
                const int32_t k = snapshot.ids[idx(i)];
                const auto& l = _lines[idx(k)];
                if (l.a != c || l.count != 0 || _n[idx(l.b)] - _sum[idx(l.b)] < 1) continue;
                bool solved = false;
                bool scratch = false;

                beginTrial();
                setLineCount(k, 1);
                bool err = trivialSolve(_trialList, nullptr, solved, scratch);
                endTrial();
                if (err) {
                    removeLine(k);
                    changed = true;
                    continue;
                }

                beginTrial();
                removeLine(k);
                err = trivialSolve(_trialList, nullptr, solved, scratch);
                const Broke broke = _broke;
                endTrial();
                if (err) {
                    setCount(k, 1);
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
                    }
                }
            }
        }
        return changed;
    }

    std::vector<Coordinate> _at;
    std::vector<int32_t> _n;
    std::vector<int32_t> _sum;
    std::vector<FlatLine> _lines;
    std::vector<int32_t> _crossers;
    std::vector<LineList4> _realList;
    std::vector<LineList4> _trialList;
    std::vector<int32_t> _keyOrder;
    std::vector<uint8_t> _hasEntry;
    std::vector<uint8_t> _dirty;
    std::vector<uint8_t> _savedDirty;
    std::vector<Undo> _undo;
    std::vector<int32_t> _modified;
    std::vector<int32_t> _parent;
    std::vector<uint8_t> _complete;
    Broke _broke;
    bool _logging = false;
};

}  // namespace

SolveResult FastSearch::Solve(std::span<const SolverPoint> points, const BoardLineMap* lines) {
    Engine engine(points, lines);
    return engine.run();
}

}  // namespace lumkin
