/*
 * Holds the numbers of a puzzle and the lines drawn between neighbours, with fixed and tentative
 * strands, and keeps an undo and redo history. A drag, a hint, leaving try mode and fixing
 * tentative strands each run as one step: beginStep, noteBefore for a pair ahead of its change,
 * the change, then endStep, which files the differences. Strand counts live twice, in the line
 * records and in the numbers at both ends, and setStrands writes both together. Numbers and lines
 * refer to each other by index, with -1 for none, so line records are marked dead rather than
 * erased.
 */
#include "board/Board.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Assert.h"

namespace lumkin {

namespace {

// Nearest whole number, halves to the even one: nearbyint follows the default rounding mode.
float roundHalfEven(float value) {
    return std::nearbyint(value);
}
int32_t whole(float value) {
    return static_cast<int32_t>(roundHalfEven(value));
}

// The bound is on the squared distance, so points less than 0.00001 apart count as the same.
bool samePosition(float ax, float ay, float bx, float by) {
    const float dx = ax - bx, dy = ay - by;
    return dx * dx + dy * dy < 1e-10f;
}

// x decides first, so the two points are expected to share a row or a column. Equal points fall
// through to Bottom.
Direction directionOf(float fromX, float fromY, float toX, float toY) {
    if (fromX < toX) return Direction::Right;
    if (fromX > toX) return Direction::Left;
    if (fromY < toY) return Direction::Top;
    return Direction::Bottom;
}

// Holds only while the enumeration keeps opposite directions two places apart, wrapping at
// kDirectionCount.
Direction opposite(Direction d) {
    return static_cast<Direction>((Index(d) + 2) % kDirectionCount);
}

}  // namespace

// Counts both kinds of strand, so a tentative one uses up a number's room just as a fixed one
// does.
int Board::Number::Total() const {
    int total = 0;
    for (int d = 0; d < kDirectionCount; ++d) total += fixed[d] + tentative[d];
    return total;
}

// Two passes, because the neighbour search asks NumberAt: all numbers have to be in the map before
// the first search starts.
Board::Board(const Puzzle& puzzle) : _width(puzzle.width), _height(puzzle.height) {
    _numbers.reserve(puzzle.points.size());
    for (const Point& p : puzzle.points) {
        Number number;
        number.x = p.x;
        number.y = p.y;
        number.n = p.n;
        // A second number on one grid point replaces the first in the map, as the board's map does.
        _numberMap.GetOrAdd(p.x).Set(p.y, int(_numbers.size()));
        _numbers.push_back(number);
    }
    for (const Point& p : puzzle.points) {
        auto& slots = _numbers[std::size_t(NumberAt(p.x, p.y))].adjacent;
        // Each scan walks away from the number and stops at the first hit, as NumberAt gives -1
        // for an empty grid point and the loop goes on only while the slot is negative. With
        // numbers at x 0, 3 and 5 in a row, the one at 5 tries 4 and then takes 3.
        for (int32_t x = p.x - 1; x >= 0 && slots[Index(Direction::Left)] < 0; --x) {
            slots[Index(Direction::Left)] = NumberAt(x, p.y);
        }
        for (int32_t x = p.x + 1; x < _width && slots[Index(Direction::Right)] < 0; ++x) {
            slots[Index(Direction::Right)] = NumberAt(x, p.y);
        }
        for (int32_t y = p.y - 1; y >= 0 && slots[Index(Direction::Bottom)] < 0; --y) {
            slots[Index(Direction::Bottom)] = NumberAt(p.x, y);
        }
        for (int32_t y = p.y + 1; y < _height && slots[Index(Direction::Top)] < 0; ++y) {
            slots[Index(Direction::Top)] = NumberAt(p.x, y);
        }
    }
}

int Board::NumberAt(int32_t x, int32_t y) const {
    const auto* column = _numberMap.Find(x);
    if (!column) return -1;
    const int* number = column->Find(y);
    return number ? *number : -1;
}

// Tries the nearest grid point, then just one more: the neighbour on the side the position leans
// towards. The result is -1 when both are empty.
int Board::NumberNear(float x, float y) const {
    const float rx = roundHalfEven(x);
    const float ry = roundHalfEven(y);
    if (const int number = NumberAt(int32_t(rx), int32_t(ry)); number >= 0) return number;
    const float dx = x - rx;
    const float dy = y - ry;
    float nx = rx;
    float ny = ry;
    // The diagonals through the grid point split its surroundings into four sides. For (2.3, 4.1)
    // the offsets are 0.3 and 0.1: their sum is positive and dx is larger, so (3, 4) is tried. For
    // (2.1, 3.8) they are 0.1 and -0.2, which leads to (2, 3).
    if (dx + dy < 0.0f) {
        if (dx < dy) {
            nx = rx - 1.0f;
        } else {
            ny = ry - 1.0f;
        }
    } else if (dx > dy) {
        nx = rx + 1.0f;
    } else {
        ny = ry + 1.0f;
    }
    return NumberAt(int32_t(nx), int32_t(ny));
}

// Searching the list at one end is enough, because addLine files a line under both its ends. The
// ends may be given in either order, but must lie on the grid points: rounding only picks the
// list, and the comparison uses the positions as given.
int Board::LineAt(float fromX, float fromY, float toX, float toY) const {
    const auto* column = _lineMap.Find(whole(fromX));
    if (!column) return -1;
    const auto* list = column->Find(whole(fromY));
    if (!list) return -1;
    for (const int id : *list) {
        const Number& f = _numbers[std::size_t(_lines[std::size_t(id)].from)];
        const Number& t = _numbers[std::size_t(_lines[std::size_t(id)].to)];
        if ((samePosition(float(f.x), float(f.y), fromX, fromY) && samePosition(float(t.x), float(t.y), toX, toY)) ||
            (samePosition(float(f.x), float(f.y), toX, toY) && samePosition(float(t.x), float(t.y), fromX, fromY))) {
            return id;
        }
    }
    return -1;
}

// Finds a line at right angles to the given stretch that passes through its inside. Parallel lines
// are not compared, so a line does not count as crossing itself. A line is met twice, once under
// each end, which does not change the answer.
int Board::IntersectingLine(float fromX, float fromY, float toX, float toY) const {
    const float rfx = roundHalfEven(fromX), rfy = roundHalfEven(fromY);
    const float rtx = roundHalfEven(toX), rty = roundHalfEven(toY);
    const bool vertical = fromX == toX;
    for (const auto& [x, column] : _lineMap) {
        for (const auto& [y, list] : column) {
            for (const int id : list) {
                const Number& f = _numbers[std::size_t(_lines[std::size_t(id)].from)];
                const Number& t = _numbers[std::size_t(_lines[std::size_t(id)].to)];
                const float lfx = float(f.x), lfy = float(f.y), ltx = float(t.x), lty = float(t.y);
                const bool lineVertical = lfx == ltx;
                if (vertical && !lineVertical) {
                    // Strict on both axes, so touching at an end is no crossing. A stretch from
                    // (2, 0) to (2, 4) meets a line from (0, 2) to (5, 2), as 0 < 2 < 5 and 0 < 2
                    // < 4, but not one that starts at (2, 2).
                    if (std::min(lfx, ltx) < rfx && rfx < std::max(lfx, ltx) && std::min(rfy, rty) < lfy &&
                        lfy < std::max(rfy, rty)) {
                        return id;
                    }
                } else if (!vertical && lineVertical) {
                    if (std::min(lfy, lty) < rfy && rfy < std::max(lfy, lty) && std::min(rfx, rtx) < lfx &&
                        lfx < std::max(rfx, rtx)) {
                        return id;
                    }
                }
            }
        }
    }
    return -1;
}

// The id is the record's place in _lines and stays valid because records are not erased. The line
// is entered in the slot of both numbers and in both lists before setStrands fills in the counts,
// so lookups from either end find it.
int Board::addLine(int from, int to, int32_t count, int32_t tryCount) {
    const int id = int(_lines.size());
    _lines.push_back({from, to, 0, 0, true});
    Number& a = _numbers[std::size_t(from)];
    Number& b = _numbers[std::size_t(to)];
    const Direction d = directionOf(float(a.x), float(a.y), float(b.x), float(b.y));
    a.line[Index(d)] = id;
    b.line[Index(opposite(d))] = id;
    _lineMap.GetOrAdd(a.x).GetOrAdd(a.y).push_back(id);
    _lineMap.GetOrAdd(b.x).GetOrAdd(b.y).push_back(id);
    setStrands(id, count, tryCount);
    return id;
}

// Setting the strands to zero first also takes them off both numbers' totals. The record stays as
// a dead entry, and the map keeps its columns and lists even when they become empty, so a caller
// walking the map only has to allow for a shorter list.
void Board::removeLine(int id) {
    setStrands(id, 0, 0);
    LineRecord& line = _lines[std::size_t(id)];
    line.alive = false;
    for (const int end : {line.from, line.to}) {
        Number& number = _numbers[std::size_t(end)];
        for (int& slot : number.line) {
            if (slot == id) slot = -1;
        }
        if (auto* column = _lineMap.Find(number.x)) {
            if (auto* list = column->Find(number.y)) std::erase(*list, id);
        }
    }
}

// The one place that changes a line's strands, so that the record and the counters at both ends
// agree. The direction is seen from the From end, and the other end stores the same counts under
// the opposite one.
void Board::setStrands(int id, int32_t count, int32_t tryCount) {
    LineRecord& line = _lines[std::size_t(id)];
    line.count = count;
    line.tryCount = tryCount;
    Number& a = _numbers[std::size_t(line.from)];
    Number& b = _numbers[std::size_t(line.to)];
    const Direction d = directionOf(float(a.x), float(a.y), float(b.x), float(b.y));
    a.fixed[Index(d)] = count;
    a.tentative[Index(d)] = tryCount;
    b.fixed[Index(opposite(d))] = count;
    b.tentative[Index(opposite(d))] = tryCount;
}

// Brings the pair to exactly these counts, adding or removing the line as needed, and tells
// whether anything changed. fromA matters only for a new line; an existing one keeps its From end.
bool Board::setPair(int a, int b, int32_t count, int32_t tryCount, bool fromA) {
    const Number& na = _numbers[std::size_t(a)];
    const Number& nb = _numbers[std::size_t(b)];
    const int id = na.line[Index(directionOf(float(na.x), float(na.y), float(nb.x), float(nb.y)))];
    if (id < 0) {
        if (count + tryCount == 0) return false;
        if (fromA) {
            addLine(a, b, count, tryCount);
        } else {
            addLine(b, a, count, tryCount);
        }
        return true;
    }
    const LineRecord& line = _lines[std::size_t(id)];
    if (line.count == count && line.tryCount == tryCount) return false;
    if (count + tryCount == 0) {
        removeLine(id);
    } else {
        setStrands(id, count, tryCount);
    }
    return true;
}

// Must run before the try mode or a line changes, as the mode is saved here as the state to return
// to. It also discards whatever an unfinished step had gathered.
void Board::beginStep() {
    _recording = true;
    _pending = BoardStep{};
    _pending.tryModeBefore = _tryMode;
    _pendingPairs.clear();
}

// Must be called before the pair is changed. Only the first call for a pair in a step counts, in
// either order of its ends, so the saved counts are those from the start of the step.
// _pendingPairs and _pending.lines grow together and are matched by index in endStep.
void Board::noteBefore(int a, int b) {
    if (!_recording) return;
    for (const auto& [p, q] : _pendingPairs) {
        if ((p == a && q == b) || (p == b && q == a)) return;
    }
    const Number& na = _numbers[std::size_t(a)];
    const Number& nb = _numbers[std::size_t(b)];
    const int id = na.line[Index(directionOf(float(na.x), float(na.y), float(nb.x), float(nb.y)))];
    BoardLineChange change;
    if (id >= 0) {
        // Kept with the line's own From end first.
        const LineRecord& line = _lines[std::size_t(id)];
        if (line.from != a) std::swap(a, b);
        change.countBefore = line.count;
        change.tryBefore = line.tryCount;
    }
    change.x1 = _numbers[std::size_t(a)].x;
    change.y1 = _numbers[std::size_t(a)].y;
    change.x2 = _numbers[std::size_t(b)].x;
    change.y2 = _numbers[std::size_t(b)].y;
    _pendingPairs.emplace_back(a, b);
    _pending.lines.push_back(change);
}

// Compares each noted pair with the board as it is now and keeps only those whose counts differ,
// so a strand laid and taken away within one step leaves no trace.
void Board::endStep() {
    _recording = false;
    _pending.tryModeAfter = _tryMode;
    std::vector<BoardLineChange> changed;
    for (std::size_t i = 0; i < _pendingPairs.size(); ++i) {
        const auto [a, b] = _pendingPairs[i];
        BoardLineChange change = _pending.lines[i];
        const Number& na = _numbers[std::size_t(a)];
        const Number& nb = _numbers[std::size_t(b)];
        const int id = na.line[Index(directionOf(float(na.x), float(na.y), float(nb.x), float(nb.y)))];
        if (id >= 0) {
            const LineRecord& line = _lines[std::size_t(id)];
            change.countAfter = line.count;
            change.tryAfter = line.tryCount;
            // A line that was not there before is kept with the end it is drawn from.
            if (change.countBefore + change.tryBefore == 0 && line.from != a) {
                change = {nb.x, nb.y, na.x, na.y, 0, 0, line.count, line.tryCount};
            }
        }
        if (change.countBefore != change.countAfter || change.tryBefore != change.tryAfter) changed.push_back(change);
    }
    // A step without a changed line is not filed and leaves the redo list in place, even if the
    // try mode changed.
    if (changed.empty()) return;
    _pending.lines = std::move(changed);
    _undo.push_back(std::move(_pending));
    _redo.clear();
    trimHistory();
}

// The step limit applies to each list by itself, the line limit to both together. Steps leave from
// the front: the oldest undo steps go first, and only then the redo steps furthest from the
// present, since the back of each list is the next one used.
void Board::trimHistory() {
    auto lines = [](const std::vector<BoardStep>& steps) {
        std::size_t total = 0;
        for (const auto& step : steps) total += step.lines.size();
        return total;
    };
    std::size_t total = lines(_undo) + lines(_redo);
    while (!_undo.empty() && (_undo.size() > MAX_HISTORY_STEPS || total > MAX_HISTORY_LINES)) {
        total -= _undo.front().lines.size();
        _undo.erase(_undo.begin());
    }
    while (!_redo.empty() && (_redo.size() > MAX_HISTORY_STEPS || total > MAX_HISTORY_LINES)) {
        total -= _redo.front().lines.size();
        _redo.erase(_redo.begin());
    }
}

// One drag between neighbours moves the line on by a state. Outside try mode it goes from none to
// one strand, to two, and back to none, or from one straight to none when either number is full.
// In try mode only tentative strands are added or taken away. The ends must be neighbouring
// numbers unless the drag crosses a line.
Board::Placement Board::Place(float fromX, float fromY, float toX, float toY) {
    Placement result;
    // Tested before the assertion, so a crossing drag is reported with the line it hit and changes
    // neither board nor history.
    if (const int crossed = IntersectingLine(fromX, fromY, toX, toY); crossed >= 0) {
        result.outcome = Placement::Outcome::Crossed;
        result.crossedLine = crossed;
        return result;
    }
    fromX = roundHalfEven(fromX);
    fromY = roundHalfEven(fromY);
    toX = roundHalfEven(toX);
    toY = roundHalfEven(toY);
    const Direction d = directionOf(fromX, fromY, toX, toY);
    const int ia = NumberAt(whole(fromX), whole(fromY));
    const int ib = NumberAt(whole(toX), whole(toY));
    LUMKIN_ASSERT(ia >= 0 && ib >= 0 && _numbers[std::size_t(ia)].adjacent[Index(d)] == ib,
                  "a line joins two neighbouring numbers");
    const Number& a = _numbers[std::size_t(ia)];
    const Number& b = _numbers[std::size_t(ib)];
    const int k = a.Strands(d);
    const bool room = a.Total() < a.n && b.Total() < b.n;
    // A full number refuses a new line, but a drag over an existing one goes on, since it may take
    // strands away.
    if (k == 0 && !room) return result;

    result.outcome = Placement::Outcome::Placed;
    beginStep();
    noteBefore(ia, ib);
    if (k == 0) {
        addLine(ia, ib, _tryMode ? 0 : 1, _tryMode ? 1 : 0);
        result.sound = LineSound::On;
    } else {
        const int id = LineAt(fromX, fromY, toX, toY);
        LUMKIN_ASSERT(id >= 0, "every strand counter has its line record");
        const LineRecord& line = _lines[std::size_t(id)];
        if (k == 1 && room) {
            setStrands(id, line.count + (_tryMode ? 0 : 1), line.tryCount + (_tryMode ? 1 : 0));
            result.sound = LineSound::On;
        } else if (!_tryMode || line.tryCount == k) {
            // Outside try mode the whole line goes. In try mode it goes only when all its strands
            // are tentative.
            removeLine(id);
            result.sound = LineSound::Off;
        } else if (line.count == 1 && line.tryCount == 1) {
            // One strand of each kind: the tentative one is taken back and the fixed one stays. A
            // line in try mode with fixed strands only and no way to grow matches no branch; the
            // outcome is still Placed, but endStep then files nothing.
            setStrands(id, 1, 0);
            result.sound = LineSound::Off;
        }
    }
    endStep();
    return result;
}

// Checks a hint against the board as it stands, without changing it. LayKept and applyStep make
// the same neighbour test.
bool Board::HintLineFits(const Line& l) const {
    const int ia = NumberAt(l.Coordinate1.X, l.Coordinate1.Y);
    const int ib = NumberAt(l.Coordinate2.X, l.Coordinate2.Y);
    if (ia < 0 || ib < 0 || l.Count < 1 || l.Count > 2) return false;
    const float fx = float(l.Coordinate1.X), fy = float(l.Coordinate1.Y);
    const float tx = float(l.Coordinate2.X), ty = float(l.Coordinate2.Y);
    const Number& a = _numbers[std::size_t(ia)];
    const Number& b = _numbers[std::size_t(ib)];
    if (a.adjacent[Index(directionOf(fx, fy, tx, ty))] != ib) return false;
    const int id = LineAt(fx, fy, tx, ty);
    // A line already on the board passed this test when it was laid, so only a new one is tested.
    if (id < 0 && IntersectingLine(fx, fy, tx, ty) >= 0) return false;
    const int fixedNow = id >= 0 ? _lines[std::size_t(id)].count : 0;
    const int tentative = id >= 0 ? _lines[std::size_t(id)].tryCount : 0;
    if (l.Count + tentative > 2) return false;
    // The hint replaces the fixed strands, so the present ones are taken off first. A number of 3
    // with total 3, one of them fixed on this line, accepts a count of 1 (3 - 1 + 1 = 3) but not 2
    // (3 - 1 + 2 = 4).
    return a.Total() - fixedNow + l.Count <= a.n && b.Total() - fixedNow + l.Count <= b.n;
}

// The whole hint is one undo step. Each line is checked against the board its predecessors left,
// and one that does not fit is skipped without stopping the rest. The result counts the lines that
// fitted, including those already on the board with the same count.
int Board::ApplyHint(std::span<const Line> lines) {
    int applied = 0;
    beginStep();
    for (const Line& l : lines) {
        if (!HintLineFits(l)) continue;
        const int ia = NumberAt(l.Coordinate1.X, l.Coordinate1.Y);
        const int ib = NumberAt(l.Coordinate2.X, l.Coordinate2.Y);
        noteBefore(ia, ib);
        const Number& a = _numbers[std::size_t(ia)];
        const int id = a.line[Index(directionOf(float(l.Coordinate1.X), float(l.Coordinate1.Y), float(l.Coordinate2.X),
                                                float(l.Coordinate2.Y)))];
        // A hint sets the fixed strands outright and leaves the tentative ones.
        setPair(ia, ib, l.Count, id >= 0 ? _lines[std::size_t(id)].tryCount : 0);
        ++applied;
    }
    endStep();
    return applied;
}

// Entering only sets the flag and files no step. Leaving drops the tentative strands as one step,
// with beginStep called while the flag still has its old value so that undo can restore it.
void Board::SetTryMode(bool tryMode) {
    if (tryMode) {
        _tryMode = true;
        return;
    }
    beginStep();
    _tryMode = false;
    for (auto& [x, column] : _lineMap) {
        for (auto& [y, list] : column) {
            // Backwards, so that a line can leave the list being walked.
            for (std::size_t i = list.size(); i-- > 0;) {
                if (i >= list.size()) continue;
                const int id = list[i];
                const LineRecord line = _lines[std::size_t(id)];
                if (line.tryCount == 0) continue;
                noteBefore(line.from, line.to);
                if (line.count > 0) {
                    setStrands(id, line.count, 0);
                } else {
                    removeLine(id);
                }
            }
        }
    }
    endStep();
}

// Turns tentative strands into fixed ones and leaves try mode. Totals stay the same and no line
// disappears, so the lists can be walked directly.
void Board::FixTry() {
    beginStep();
    for (auto& [x, column] : _lineMap) {
        for (auto& [y, list] : column) {
            for (const int id : list) {
                const LineRecord line = _lines[std::size_t(id)];
                // A line is met again under its other end; by then its tentative count is zero, so
                // it is not noted or changed twice.
                if (line.tryCount == 0) continue;
                noteBefore(line.from, line.to);
                // One fixed and one tentative strand become two fixed ones.
                setStrands(id, line.count + line.tryCount, 0);
            }
        }
    }
    _tryMode = false;
    endStep();
}

// Clears lines and history but leaves the try mode as it is. The dead records stay in _lines, so
// new lines get higher ids.
void Board::Restart() {
    for (LineRecord& line : _lines) line.alive = false;
    for (Number& number : _numbers) {
        number.fixed.fill(0);
        number.tentative.fill(0);
        number.line.fill(-1);
    }
    _lineMap = LineIdMap{};
    _undo.clear();
    _redo.clear();
}

// Rebuilds a stored board by repeating the drags through Place, fixed strands first and tentative
// ones after try mode is on. It expects a board without lines and outside try mode. On false, the
// lines laid so far and the mode remain, so the caller has to deal with a partly filled board.
bool Board::LayKept(std::span<const KeptLine> lines, bool tryMode) {
    // Tests the ends beforehand, because Place asserts that they are neighbours.
    auto drag = [this](const KeptLine& l) {
        const int a = NumberAt(l.x1, l.y1);
        const int b = NumberAt(l.x2, l.y2);
        if (a < 0 || b < 0 || a == b) return false;
        const Direction d = directionOf(float(l.x1), float(l.y1), float(l.x2), float(l.y2));
        if (_numbers[std::size_t(a)].adjacent[Index(d)] != b) return false;
        return Place(float(l.x1), float(l.y1), float(l.x2), float(l.y2)).outcome == Placement::Outcome::Placed;
    };
    auto laid = [&] {
        for (const KeptLine& l : lines) {
            if (l.count < 0 || l.count > 2 || l.tryCount < 0 || l.tryCount > 2 || l.count + l.tryCount < 1)
                return false;
            if (l.tryCount > 0 && !tryMode) return false;
            for (int i = 0; i < l.count; ++i) {
                if (!drag(l)) return false;
            }
        }
        if (tryMode) SetTryMode(true);
        for (const KeptLine& l : lines) {
            for (int i = 0; i < l.tryCount; ++i) {
                if (!drag(l)) return false;
            }
        }
        // A successful drag can also remove strands, so the result is compared with the request. A
        // pair listed twice with one strand each gives one live line for two entries and is
        // refused here.
        std::size_t alive = 0;
        for (const LineRecord& record : _lines) alive += record.alive ? 1 : 0;
        if (alive != lines.size()) return false;
        for (const KeptLine& l : lines) {
            const int id = LineAt(float(l.x1), float(l.y1), float(l.x2), float(l.y2));
            if (id < 0) return false;
            const LineRecord& record = _lines[std::size_t(id)];
            const Number& from = _numbers[std::size_t(record.from)];
            if (from.x != l.x1 || from.y != l.y1 || record.count != l.count || record.tryCount != l.tryCount) {
                return false;
            }
        }
        return true;
    }();
    // The drags filed undo steps of their own, which are dropped whether or not the lines could be
    // laid.
    _undo.clear();
    _redo.clear();
    return laid;
}

// Looks for a connected group whose numbers are all satisfied. If it holds every number, the
// puzzle is solved; if it is smaller, its numbers and lines are returned, as a closed group cut
// off from the rest. Otherwise, and for a board without numbers, the result keeps its defaults.
// Tentative strands connect numbers too.
Board::Check Board::CheckSolution() const {
    Check result;
    const std::size_t count = _numbers.size();
    std::vector<char> grouped(count, 0);
    std::vector<char> seen(count, 0);
    std::vector<int> group;
    std::vector<int> groupLines;
    for (std::size_t first = 0; first < count; ++first) {
        if (grouped[first]) continue;
        // Breadth first from the first number not yet grouped, along every direction with strands.
        group.clear();
        groupLines.clear();
        group.push_back(int(first));
        seen[first] = 1;
        // The group is also the queue: numbers added at its end are visited later in this loop.
        for (std::size_t next = 0; next < group.size(); ++next) {
            const Number& c = _numbers[std::size_t(group[next])];
            for (int d = 0; d < kDirectionCount; ++d) {
                if (c.fixed[d] + c.tentative[d] == 0) continue;
                const int o = c.adjacent[d];
                if (o < 0) continue;
                if (!seen[std::size_t(o)]) {
                    seen[std::size_t(o)] = 1;
                    group.push_back(o);
                }
                const int id = c.line[d];
                // Both ends of a line are visited, so without this search it would be listed
                // twice.
                if (id >= 0 && std::find(groupLines.begin(), groupLines.end(), id) == groupLines.end()) {
                    groupLines.push_back(id);
                }
            }
        }
        bool allSatisfied = true;
        for (const int g : group) {
            grouped[std::size_t(g)] = 1;
            allSatisfied = allSatisfied && _numbers[std::size_t(g)].Satisfied();
        }
        if (!allSatisfied) continue;
        if (group.size() < count) {
            result.numbers = group;
            result.lines = groupLines;
            return result;
        }
        result.solved = true;
        return result;
    }
    return result;
}

// Enters a line under both ends, as _lineMap does, with its fixed strands only. A line of
// tentative strands alone goes in with a count of 0.
BoardLineMap Board::SolverLineMap() const {
    BoardLineMap out;
    for (const auto& [x, column] : _lineMap) {
        for (const auto& [y, list] : column) {
            for (const int id : list) {
                const LineRecord& line = _lines[std::size_t(id)];
                const Number& f = _numbers[std::size_t(line.from)];
                const Number& t = _numbers[std::size_t(line.to)];
                out.Add(x, y, BoardLine{{float(f.x), float(f.y)}, {float(t.x), float(t.y)}, line.count});
            }
        }
    }
    return out;
}

// Checks the whole step before touching the board, so false means nothing has changed. Going
// forward, the board must show the step's before counts and receives the after counts; going back,
// the reverse. Room and crossings are not checked here, which is why SetHistory asks Sound as
// well.
bool Board::applyStep(const BoardStep& step, bool forward) {
    struct Target {
        int a, b;
        int32_t count, tryCount;
    };
    std::vector<Target> targets;
    targets.reserve(step.lines.size());
    for (const BoardLineChange& c : step.lines) {
        const int a = NumberAt(c.x1, c.y1);
        const int b = NumberAt(c.x2, c.y2);
        if (a < 0 || b < 0 || a == b) return false;
        const Direction d = directionOf(float(c.x1), float(c.y1), float(c.x2), float(c.y2));
        if (_numbers[std::size_t(a)].adjacent[Index(d)] != b) return false;
        const int id = _numbers[std::size_t(a)].line[Index(d)];
        const int32_t nowCount = id >= 0 ? _lines[std::size_t(id)].count : 0;
        const int32_t nowTry = id >= 0 ? _lines[std::size_t(id)].tryCount : 0;
        if (nowCount != (forward ? c.countBefore : c.countAfter) || nowTry != (forward ? c.tryBefore : c.tryAfter)) {
            return false;
        }
        // All lines were compared with the same unchanged board, so a pair named twice would have
        // no clear result.
        for (const Target& t : targets) {
            if ((t.a == a && t.b == b) || (t.a == b && t.b == a)) return false;
        }
        targets.push_back({a, b, forward ? c.countAfter : c.countBefore, forward ? c.tryAfter : c.tryBefore});
    }
    for (const Target& t : targets) setPair(t.a, t.b, t.count, t.tryCount);
    _tryMode = forward ? step.tryModeAfter : step.tryModeBefore;
    return true;
}

// The step moves to the redo list only after it has been applied. If it does not fit the board,
// the older steps cannot be relied on either, so both lists are emptied.
bool Board::Undo() {
    if (_undo.empty()) return false;
    if (!applyStep(_undo.back(), false)) {
        _undo.clear();
        _redo.clear();
        return false;
    }
    _redo.push_back(std::move(_undo.back()));
    _undo.pop_back();
    return true;
}

bool Board::Redo() {
    if (_redo.empty()) return false;
    if (!applyStep(_redo.back(), true)) {
        _undo.clear();
        _redo.clear();
        return false;
    }
    _undo.push_back(std::move(_redo.back()));
    _redo.pop_back();
    return true;
}

// Takes over a stored history only if all of it can be walked from the present board. On false
// both lists are left empty, and the lines and try mode are untouched because the steps run on
// copies.
bool Board::SetHistory(std::vector<BoardStep> undo, std::vector<BoardStep> redo) {
    _undo.clear();
    _redo.clear();
    // Walk both ways on copies: every step must fit the board it meets and leave a sound one.
    Board back = *this;
    // From the back, the order in which Undo would take the steps. The redo list is walked the
    // same way.
    for (std::size_t i = undo.size(); i-- > 0;) {
        if (undo[i].lines.empty() || !back.applyStep(undo[i], false) || !back.Sound()) return false;
    }
    Board ahead = *this;
    for (std::size_t i = redo.size(); i-- > 0;) {
        if (redo[i].lines.empty() || !ahead.applyStep(redo[i], true) || !ahead.Sound()) return false;
    }
    _undo = std::move(undo);
    _redo = std::move(redo);
    trimHistory();
    return true;
}

// Checks that the two stores of strand counts agree and that the lines keep the rules: no number
// over its value, one or two strands a line, tentative ones only in try mode, neighbours only and
// no crossings.
bool Board::Sound() const {
    for (std::size_t i = 0; i < _numbers.size(); ++i) {
        const Number& number = _numbers[i];
        if (number.Total() > number.n) return false;
        for (int d = 0; d < kDirectionCount; ++d) {
            const int id = number.line[d];
            const int32_t count = id >= 0 ? _lines[std::size_t(id)].count : 0;
            const int32_t tryCount = id >= 0 ? _lines[std::size_t(id)].tryCount : 0;
            if (number.fixed[d] != count || number.tentative[d] != tryCount) return false;
        }
    }
    for (std::size_t id = 0; id < _lines.size(); ++id) {
        const LineRecord& line = _lines[id];
        // Dead records may hold counts from before a Restart, so they are passed over.
        if (!line.alive) continue;
        if (line.count < 0 || line.tryCount < 0 || line.count + line.tryCount < 1 || line.count + line.tryCount > 2) {
            return false;
        }
        if (line.tryCount > 0 && !_tryMode) return false;
        const Number& f = _numbers[std::size_t(line.from)];
        const Number& t = _numbers[std::size_t(line.to)];
        const Direction d = directionOf(float(f.x), float(f.y), float(t.x), float(t.y));
        if (f.adjacent[Index(d)] != line.to || f.line[Index(d)] != int(id)) return false;
        if (IntersectingLine(float(f.x), float(f.y), float(t.x), float(t.y)) >= 0) return false;
    }
    return true;
}

// Writes the two mode flags and then eight numbers a line, parted by single spaces. One fixed
// strand laid from (0, 0) to (3, 0) outside try mode gives "0 0 0 0 3 0 0 0 1 0".
std::string Board::EncodeStep(const BoardStep& step) {
    std::string out = std::to_string(int(step.tryModeBefore)) + ' ' + std::to_string(int(step.tryModeAfter));
    for (const BoardLineChange& c : step.lines) {
        for (const int32_t v : {c.x1, c.y1, c.x2, c.y2, c.countBefore, c.tryBefore, c.countAfter, c.tryAfter}) {
            out += ' ';
            out += std::to_string(v);
        }
    }
    return out;
}

// Reads what EncodeStep writes, allowing extra spaces. Whether the ends are numbers on this board
// is left to applyStep. step may be partly filled when a strand count is refused, so it is to be
// used only on true.
bool Board::DecodeStep(std::string_view text, BoardStep& step) {
    std::vector<int32_t> values;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    while (p < end) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        int32_t v = 0;
        const auto [next, ec] = std::from_chars(p, end, v);
        // Refuses text that is no number, a value too large for 32 bits, and a number with
        // something other than a space behind it, such as "12a".
        if (ec != std::errc() || (next < end && *next != ' ')) return false;
        values.push_back(v);
        p = next;
    }
    // Two flags and at least one line of eight: 10, 18 or 26 values pass, 2 or 12 do not.
    if (values.size() < 10 || (values.size() - 2) % 8 != 0) return false;
    if ((values[0] != 0 && values[0] != 1) || (values[1] != 0 && values[1] != 1)) return false;
    step = BoardStep{};
    step.tryModeBefore = values[0] == 1;
    step.tryModeAfter = values[1] == 1;
    for (std::size_t i = 2; i < values.size(); i += 8) {
        const BoardLineChange c{values[i],     values[i + 1], values[i + 2], values[i + 3],
                                values[i + 4], values[i + 5], values[i + 6], values[i + 7]};
        for (const int32_t strands : {c.countBefore, c.tryBefore, c.countAfter, c.tryAfter}) {
            if (strands < 0 || strands > 2) return false;
        }
        step.lines.push_back(c);
    }
    return true;
}

}  // namespace lumkin
