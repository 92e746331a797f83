#pragma once
// The puzzle a player makes: a grid of 5 to 25 a side where a tap places a number and raises it
// (1 to 8, then empty again), and the verdict on it as it changes, from the exact solver's check
// off the caller's frame: none, several (with one line where two solutions differ) or exactly one.
// Until the check answers the verdict is "checking", never a guess.

#include <cstdint>
#include <string>
#include <vector>

#include "shell/Puzzle.h"
#include "solver/exact/ExactCheck.h"

namespace lumkin {

enum class EditorVerdict {
    Empty,     // fewer than two numbers
    Unsound,   // a number with no other in its row or column
    Checking,  // the exact solver has not answered yet
    None,      // no solution
    Several,   // more than one; difference names a line the two found hold differently
    Unique,    // exactly one: the puzzle can be played and shared
};

const char* EditorVerdictName(EditorVerdict verdict);

class PuzzleEditor {
public:
    explicit PuzzleEditor(int32_t width = 7, int32_t height = 7,
                          exact::ExactCheck::Mode mode = exact::ExactCheck::Mode::Default);

    // Clamped to 5 to 25 a side; numbers outside the new grid go.
    void Resize(int32_t width, int32_t height);
    // The tap on a cell: empty to 1, up to 8, then empty. Outside the grid, nothing.
    void Tap(int32_t x, int32_t y);
    // The number at a cell, 0 for none.
    int32_t At(int32_t x, int32_t y) const;
    // Starts over from a puzzle (a saved one), its grid clamped as Resize does.
    void Load(const Puzzle& puzzle);
    int32_t Width() const { return _width; }
    int32_t Height() const { return _height; }

    // The verdict now (polling the check, with a slice of sliceMs where it runs in slices).
    EditorVerdict Poll(double sliceMs = 4.0);
    // For Several, after Poll.
    const exact::ExactDifference& Difference() const { return _difference; }
    // The puzzle as it stands, points in row order.
    Puzzle Current() const;

private:
    void changed();

    int32_t _width;
    int32_t _height;
    std::vector<int32_t> _cells;
    exact::ExactCheck _check;
    EditorVerdict _verdict = EditorVerdict::Empty;
    uint64_t _checkNumber = 0;
    exact::ExactDifference _difference;
};

}  // namespace lumkin
