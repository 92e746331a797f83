/*
 * Holds the grid of a puzzle being made and keeps a verdict on it up to date. Resize, Tap and Load
 * alter the cells and end in changed(), which settles the cheap verdicts at once or starts the
 * exact check. Poll then has to be called repeatedly to collect the answer, and the check's number
 * ties that answer to the grid it was asked about.
 */
#include "shell/PuzzleEditor.h"

#include <algorithm>

#include "shell/OwnPuzzles.h"

namespace lumkin {

namespace {
// Far more than a 25x25 board needs; a check that runs out says "checking" until the next change.
constexpr double kCheckBudgetMs = 2000;
}  // namespace

const char* EditorVerdictName(EditorVerdict verdict) {
    switch (verdict) {
        case EditorVerdict::Empty:
            return "empty";
        case EditorVerdict::Unsound:
            return "unsound";
        case EditorVerdict::Checking:
            return "checking";
        case EditorVerdict::None:
            return "none";
        case EditorVerdict::Several:
            return "several";
        case EditorVerdict::Unique:
            return "unique";
    }
    return "empty";
}

PuzzleEditor::PuzzleEditor(int32_t width, int32_t height, exact::ExactCheck::Mode mode)
    : _width(0), _height(0), _check(mode) {
    Resize(width, height);
}

void PuzzleEditor::Resize(int32_t width, int32_t height) {
    width = std::clamp(width, kOwnPuzzleMinSide, kOwnPuzzleMaxSide);
    height = std::clamp(height, kOwnPuzzleMinSide, kOwnPuzzleMaxSide);
    std::vector<int32_t> cells(size_t(width * height), 0);
    for (int32_t y = 0; y < std::min(height, _height); ++y) {
        // At still reads the old grid here, so _width, _height and _cells may be replaced only
        // after this loop. The new index uses the new width: cell (3,2) moves from 17 in a grid 7
        // wide to 23 in one 10 wide.
        for (int32_t x = 0; x < std::min(width, _width); ++x) cells[size_t(y * width + x)] = At(x, y);
    }
    _width = width;
    _height = height;
    _cells = std::move(cells);
    changed();
}

void PuzzleEditor::Tap(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    int32_t& n = _cells[size_t(y * _width + x)];
    n = n >= 8 ? 0 : n + 1;
    changed();
}

int32_t PuzzleEditor::At(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    return _cells[size_t(y * _width + x)];
}

void PuzzleEditor::Load(const Puzzle& puzzle) {
    _width = std::clamp(puzzle.width, kOwnPuzzleMinSide, kOwnPuzzleMaxSide);
    _height = std::clamp(puzzle.height, kOwnPuzzleMinSide, kOwnPuzzleMaxSide);
    _cells.assign(size_t(_width * _height), 0);
    for (const auto& p : puzzle.points) {
        // Points outside the clamped grid or with a number outside 1 to 8 are dropped without
        // notice. If two points share a cell, the later one wins.
        if (p.x >= 0 && p.y >= 0 && p.x < _width && p.y < _height && p.n >= 1 && p.n <= 8)
            _cells[size_t(p.y * _width + p.x)] = p.n;
    }
    changed();
}

Puzzle PuzzleEditor::Current() const {
    Puzzle puzzle;
    puzzle.width = _width;
    puzzle.height = _height;
    for (int32_t y = 0; y < _height; ++y) {
        for (int32_t x = 0; x < _width; ++x) {
            if (const int32_t n = At(x, y); n > 0) puzzle.points.push_back({x, y, n});
        }
    }
    return puzzle;
}

void PuzzleEditor::changed() {
    const Puzzle puzzle = Current();
    // Cleared on every change, so a line from an earlier Several never outlives the grid it
    // belonged to.
    _difference = {};
    if (puzzle.points.size() < 2) {
        // A check of the previous grid may still be running, and its answer is no longer wanted.
        _check.Cancel();
        _verdict = EditorVerdict::Empty;
        return;
    }
    if (!ValidatePuzzle(puzzle).empty()) {
        _check.Cancel();
        _verdict = EditorVerdict::Unsound;
        return;
    }
    _checkNumber = _check.Start(puzzle.points, kCheckBudgetMs);
    _verdict = EditorVerdict::Checking;
}

EditorVerdict PuzzleEditor::Poll(double sliceMs) {
    if (_verdict != EditorVerdict::Checking) return _verdict;
    const exact::ExactReport report = _check.Poll(sliceMs);
    // A report carrying another number belongs to an earlier grid and is ignored, so the verdict
    // stays at Checking.
    if (report.check != _checkNumber || report.state != exact::ExactCheckState::Answered) return _verdict;
    switch (report.verdict) {
        case exact::Verdict::None:
            _verdict = EditorVerdict::None;
            break;
        case exact::Verdict::Unique:
            _verdict = EditorVerdict::Unique;
            break;
        case exact::Verdict::Several:
            _verdict = EditorVerdict::Several;
            _difference = report.difference;
            break;
        // The solver gave up without an answer, so the verdict remains Checking.
        case exact::Verdict::Unknown:
            break;
    }
    return _verdict;
}

}  // namespace lumkin
