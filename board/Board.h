#pragma once
// The board as plain data: the puzzle's numbers and their neighbours, the lines between them with
// their fixed and tentative strands, try mode, and every rule of play. It knows no scene, bus or
// screen; it changes only through moves (a drag's placement step, a hint's lines, keeping or dropping
// the tentative strands), and every move that changes it is one step of its history, which undo and
// redo walk. PuzzleController lays its scene objects out to match it.
//
// Line records have ids that are never reused, so whoever mirrors the board can tell a line that went
// and came back (by undo) from the one it had.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "board/Direction.h"
#include "board/OrderedMap.h"
#include "shell/Puzzle.h"
#include "solver/Line.h"
#include "solver/SolverInput.h"

namespace lumkin {

// One change of a line between two steps of the history: its ends (From first) and its strands
// before and after, fixed and tentative. No strands on one side means no line record there.
struct BoardLineChange {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t countBefore = 0, tryBefore = 0, countAfter = 0, tryAfter = 0;
    bool operator==(const BoardLineChange&) const = default;
};

// One step of the history: what a move changed, try mode included.
struct BoardStep {
    bool tryModeBefore = false;
    bool tryModeAfter = false;
    std::vector<BoardLineChange> lines;
    bool operator==(const BoardStep&) const = default;
};

enum class LineSound { None, On, Off };

class Board {
public:
    // The history keeps at most this many steps, and steps with at most this many line changes in
    // all; the oldest go first. That bounds the progress file too.
    static constexpr std::size_t MAX_HISTORY_STEPS = 256;
    static constexpr std::size_t MAX_HISTORY_LINES = 2048;

    struct Number {
        int32_t x = 0, y = 0, n = 0;
        // Index of the nearest number in each direction, -1 where there is none.
        std::array<int, kDirectionCount> adjacent{-1, -1, -1, -1};
        std::array<int32_t, kDirectionCount> fixed{};
        std::array<int32_t, kDirectionCount> tentative{};
        // The line record towards each neighbour, -1 where there is none.
        std::array<int, kDirectionCount> line{-1, -1, -1, -1};

        int Total() const;
        int Strands(Direction d) const { return fixed[Index(d)] + tentative[Index(d)]; }
        bool Satisfied() const { return Total() == n; }
    };

    struct LineRecord {
        // The number where the line was first drawn from, and the other end.
        int from = -1, to = -1;
        int32_t count = 0, tryCount = 0;
        bool alive = false;
    };

    // What one drag did.
    struct Placement {
        enum class Outcome { Crossed, NoRoom, Placed } outcome = Outcome::NoRoom;
        // The line a refused drag would cross.
        int crossedLine = -1;
        LineSound sound = LineSound::None;
    };

    // What the solution check found: the numbers and lines of the first complete group that is cut
    // off from the rest, or that the board is solved.
    struct Check {
        bool solved = false;
        std::vector<int> numbers;
        std::vector<int> lines;
    };

    Board() = default;
    // The puzzle's numbers, in the order of its points, with their neighbours; no lines.
    explicit Board(const Puzzle& puzzle);

    const std::vector<Number>& Numbers() const { return _numbers; }
    const Number& NumberOf(int index) const { return _numbers[std::size_t(index)]; }
    // The number at a grid point, -1 where there is none.
    int NumberAt(int32_t x, int32_t y) const;
    // The number at a grid position, or at the neighbouring grid point the position leans towards.
    int NumberNear(float x, float y) const;

    // Every line record ever made, by id; only the alive ones are on the board.
    const std::vector<LineRecord>& LineRecords() const { return _lines; }
    const LineRecord& LineOf(int id) const { return _lines[std::size_t(id)]; }
    // The line ids by x, then y of each end, in the order they were listed; each line under both ends.
    using LineIdMap = OrderedMap<int32_t, OrderedMap<int32_t, std::vector<int>>>;
    const LineIdMap& LineMap() const { return _lineMap; }
    // The line between two grid positions, in either direction, -1 where there is none.
    int LineAt(float fromX, float fromY, float toX, float toY) const;
    // The first line (in the map's walk order) that the segment would cross. Lines that meet at a
    // number do not cross.
    int IntersectingLine(float fromX, float fromY, float toX, float toY) const;
    bool TryMode() const { return _tryMode; }

    // A drag from one number to its neighbour: refused when it crosses a line, otherwise one step of
    // the strand cycle (tentative strands in try mode). Expects two neighbouring numbers.
    Placement Place(float fromX, float fromY, float toX, float toY);
    // Whether a hint line of `count` strands can still be laid as the board is: neighbours, no
    // crossing, no pair over two strands and no number over its value.
    bool HintLineFits(const Line& line) const;
    // Sets the fixed strands of every hint line that still fits, all as one step. Returns how many
    // were set.
    int ApplyHint(std::span<const Line> lines);
    // On: new strands are tentative. Off: every tentative strand is dropped (one step when any was).
    void SetTryMode(bool tryMode);
    // Try mode off, keeping every tentative strand as a fixed one (one step when any was).
    void FixTry();
    // Every line gone and the history empty; the mode stays.
    void Restart();

    // A kept line: From end, other end, fixed and tentative strands.
    struct KeptLine {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, count = 0, tryCount = 0;
    };
    // Lays kept lines on an empty board as drags through the rules: the fixed strands first, then, in
    // try mode, the tentative ones. Anything the rules refuse, or that comes out other than kept (a
    // pair listed twice, a count out of range), refuses the whole board (false; the board is then
    // to be thrown away). The drags leave no history.
    bool LayKept(std::span<const KeptLine> lines, bool tryMode);

    Check CheckSolution() const;
    // The fixed lines as the solver reads them, in the map's walk order.
    BoardLineMap SolverLineMap() const;

    // Takes back the last step, or does the last undone one again, try mode included; false when
    // there is none.
    bool Undo();
    bool Redo();
    std::size_t UndoCount() const { return _undo.size(); }
    std::size_t RedoCount() const { return _redo.size(); }
    const std::vector<BoardStep>& UndoSteps() const { return _undo; }
    const std::vector<BoardStep>& RedoSteps() const { return _redo; }
    // Takes a kept history for this board as it stands. A history that does not walk back and forth
    // through sound boards is refused whole (false) and the history stays empty.
    bool SetHistory(std::vector<BoardStep> undo, std::vector<BoardStep> redo);

    // Whether every line and counter agrees with the rules: neighbours, one record a pair, 1 or 2
    // strands, no number over its value, no crossing, no tentative strand outside try mode.
    bool Sound() const;

    // A step as a line of whole numbers, and back; the form the progress file keeps.
    static std::string EncodeStep(const BoardStep& step);
    static bool DecodeStep(std::string_view text, BoardStep& step);

private:
    int addLine(int from, int to, int32_t count, int32_t tryCount);
    void removeLine(int id);
    void setStrands(int id, int32_t count, int32_t tryCount);
    // Sets a pair's strands outright, making or removing its record; true when anything changed.
    bool setPair(int a, int b, int32_t count, int32_t tryCount, bool fromA = true);
    // Starts a step; the change records what each pair was before the move.
    void beginStep();
    void noteBefore(int a, int b);
    // Ends the step: records the pairs' new strands, drops what did not change, and keeps the step
    // when anything did (dropping the redo steps).
    void endStep();
    void trimHistory();
    // Applies one side of a step; false (and the board unchanged) when it does not fit the board.
    bool applyStep(const BoardStep& step, bool forward);

    std::vector<Number> _numbers;
    OrderedMap<int32_t, OrderedMap<int32_t, int>> _numberMap;
    std::vector<LineRecord> _lines;
    LineIdMap _lineMap;
    int32_t _width = 0;
    int32_t _height = 0;
    bool _tryMode = false;
    std::vector<BoardStep> _undo;
    std::vector<BoardStep> _redo;
    // The step being made, with each touched pair as it was before.
    bool _recording = false;
    BoardStep _pending;
    std::vector<std::pair<int, int>> _pendingPairs;
};

}  // namespace lumkin
