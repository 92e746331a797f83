/*
 * Applies three counting rules to every island until a whole pass sets nothing, then checks how
 * the islands hang together. For each island TrivialSolve compares what it lacks with what its
 * neighbours can still take, and the counts it sets feed the islands visited after it. A
 * contradiction found by counting ends the run at once; otherwise _checkStatus decides between
 * solved, closed off and undecided. The rules share the list _modifiedLines, so each clears it
 * before use.
 */
#include "solver/TrivialSolver.h"

#include "solver/Util.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

namespace lumkin {

Coordinate TrivialSolver::getSinglePointFromPointMap(const PointMap& pointMap) {
    if (pointMap.Empty()) {
        throw SolverError("No points in pointmap");
    }
    return pointMap.KeyAt(0);
}

// hint is filled only when it comes in empty, so a caller can switch hint making off by passing a
// filled one. After a contradiction found by counting, wasChanged covers the finished passes only,
// and the counts set so far stay in lineMap.
void TrivialSolver::TrivialSolve(const PointMap& pointMap, LineMap& lineMap, bool& err, bool& solved, bool& wasChanged,
                                 std::optional<Hint>& hint, Hint* broke) {
    err = false;
    solved = false;
    wasChanged = false;
    for (;;) {
        bool changed = false;
        for (std::size_t k = 0; k < pointMap.Size(); ++k) {
            const Coordinate c = pointMap.KeyAt(k);
            const int32_t n = pointMap.ValueAt(k);
            LineList& lines = lineMap.At(c);
            int32_t sum = 0;
            int32_t open = 0;
            int32_t extra = 0;
            for (const auto& l : lines) {
                sum += l->Count;
                const Coordinate o = Util::GetOtherCoordinate(*l, c);
                // A line can take what its far end still lacks, but no more than two strands in
                // all. A far end with number 3 and 2 strands gives min(1, 2) = 1 for an empty
                // line.
                const int32_t capacity = std::min(pointMap.At(o) - Util::SumOf(lineMap, o), 2 - l->Count);
                if (capacity >= 1) {
                    ++open;
                    extra += capacity;
                }
            }
            if (sum == n) {
                continue;
            }
            const int32_t missing = n - sum;
            auto breaks = [&](HintReason reason) {
                err = true;
                if (broke) {
                    broke->Reason = reason;
                    broke->Island = c;
                    broke->Number = n;
                    broke->Strands = sum;
                    broke->Open = open;
                    broke->Spare = extra;
                }
            };
            // Lacking 3 strands with room for 2 is a contradiction, since further strands only use
            // up room.
            if (extra < missing) {
                breaks(HintReason::TrialIsland);
                return;
            }
            auto set = [&](const std::shared_ptr<Line>& l, int32_t count) {
                if (Util::SetLineCount(*l, count, lineMap)) {
                    _modifiedLines.push_back(l);
                    changed = true;
                }
            };
            bool applied = true;
            HintReason rule = HintReason::NoRoom;
            if (extra == missing) {
                _modifiedLines.clear();
                for (const auto& l : lines) {
                    const Coordinate o = Util::GetOtherCoordinate(*l, c);
                    // The first term is the most the far end allows on this line: number 3 with 2
                    // strands, one of them on this line, gives 3 + 1 - 2 = 2.
                    const int32_t count =
                        std::min({pointMap.At(o) + l->Count - Util::SumOf(lineMap, o), 2, l->Count + extra});
                    set(l, count);
                }
            } else if (open == 1) {
                rule = HintReason::OneOpen;
                _modifiedLines.clear();
                for (const auto& l : lines) {
                    const Coordinate o = Util::GetOtherCoordinate(*l, c);
                    if (l->Count == 2 || Util::SumOf(lineMap, o) == pointMap.At(o)) {
                        continue;
                    }
                    const int32_t count = missing + l->Count;
                    if (count >= 3) {
                        breaks(HintReason::TrialThree);
                        return;
                    }
                    // An island over its number has missing below 0, and adding that to the count
                    // would take strands away.
                    if (missing < 1) {
                        continue;
                    }
                    set(l, count);
                }
            } else if (extra == missing + 1) {
                rule = HintReason::OneSpare;
                _modifiedLines.clear();
                // Take an island that lacks 3 with two empty lines that can hold 2 each: leaving
                // one empty would leave room for only 2, so each gets one. A line that can take
                // just one strand may stay empty and is skipped.
                for (const auto& l : lines) {
                    const Coordinate o = Util::GetOtherCoordinate(*l, c);
                    if (l->Count != 0 || pointMap.At(o) - Util::SumOf(lineMap, o) < 2) {
                        continue;
                    }
                    set(l, 1);
                }
            } else {
                applied = false;
            }
            // Only the first rule that sets a line makes the hint; sum, open and extra were
            // counted before it did so.
            if (applied && !_modifiedLines.empty() && !hint) {
                Hint made;
                made.X = static_cast<float>(c.X);
                made.Y = static_cast<float>(c.Y);
                for (const auto& l : _modifiedLines) {
                    made.Lines.push_back(Line(*l));
                }
                made.Reason = rule;
                made.Island = c;
                made.Number = n;
                made.Strands = sum;
                made.Open = open;
                made.Spare = extra;
                hint = std::move(made);
            }
        }
        // A change may allow a deduction at an island visited earlier, so another full pass
        // follows.
        wasChanged = wasChanged || changed;
        if (!changed) {
            break;
        }
    }
    _checkStatus(pointMap, lineMap, err, solved, broke);
}

void TrivialSolver::_checkStatus(const PointMap& pointMap, const LineMap& lineMap, bool& err, bool& solved,
                                 Hint* broke) {
    // The scratch copy of the point map loses keys as the walk goes; its first key is always the
    // earliest inserted key still there.
    std::vector<bool> removed(pointMap.Size(), false);
    std::size_t remaining = pointMap.Size();
    std::size_t first = 0;
    auto removeKey = [&](Coordinate c) {
        const auto& keys = pointMap.Keys();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == c && !removed[i]) {
                removed[i] = true;
                --remaining;
                return;
            }
        }
    };
    int groups = 0;
    bool anyComplete = false;
    Coordinate firstComplete(-1, -1);
    int32_t firstCompleteSize = 0;
    while (remaining > 0) {
        while (removed[first]) {
            ++first;
        }
        const Coordinate s = pointMap.KeyAt(first);
        removed[first] = true;
        --remaining;
        ++groups;
        std::deque<Coordinate> queue{s};
        std::vector<Coordinate> visited;
        auto seen = [&](Coordinate o) {
            return std::find(queue.begin(), queue.end(), o) != queue.end() ||
                   std::find(visited.begin(), visited.end(), o) != visited.end();
        };
        while (!queue.empty()) {
            // cur stays in the queue until its neighbours are done, so that seen finds it and it
            // is not queued again.
            const Coordinate cur = queue.front();
            for (const auto& l : lineMap.At(cur)) {
                if (l->Count == 0) {
                    continue;
                }
                const Coordinate o = Util::GetOtherCoordinate(*l, cur);
                if (!seen(o)) {
                    removeKey(o);
                    queue.push_back(o);
                }
            }
            queue.pop_front();
            visited.push_back(cur);
        }
        bool complete = true;
        for (const auto& p : visited) {
            if (Util::SumOf(lineMap, p) != pointMap.At(p)) {
                complete = false;
                break;
            }
        }
        if (complete && !anyComplete) {
            firstComplete = s;
            firstCompleteSize = static_cast<int32_t>(visited.size());
        }
        anyComplete = anyComplete || complete;
    }
    // A finished group can take no more strands. If it is the only group, the board is solved. If
    // two islands of number 1 are joined while a third stands apart, the pair is closed off and
    // Group is 2. With no finished group, neither flag is set.
    if (anyComplete) {
        if (groups == 1) {
            solved = true;
        } else {
            err = true;
            if (broke) {
                broke->Reason = HintReason::TrialClosed;
                broke->Island = firstComplete;
                broke->Number = pointMap.At(firstComplete);
                broke->Strands = broke->Number;
                broke->Open = 0;
                broke->Spare = 0;
                broke->Group = firstCompleteSize;
            }
        }
    }
}

}  // namespace lumkin
