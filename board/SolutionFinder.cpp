#include "board/SolutionFinder.h"

#include "solver/exact/ExactBoard.h"
#include "solver/exact/ExactSolver.h"
#include "solver/exact/SolutionChecker.h"

#include <algorithm>

namespace lumkin {

struct SolutionFinder::Search {
    explicit Search(const std::vector<Point>& points) : board(exact::ExactBoard::Build(points)), solver(board) {}

    exact::ExactBoard board;
    exact::ExactSolver solver;  // holds a reference to board: declared after it
};

SolutionFinder::SolutionFinder() = default;
SolutionFinder::~SolutionFinder() = default;

void SolutionFinder::Start(const std::vector<Point>& points) {
    Clear();
    _points = points;
    _search = std::make_unique<Search>(_points);
}

void SolutionFinder::Clear() {
    _search.reset();
    _points.clear();
    _solution.clear();
    _spent = 0;
}

void SolutionFinder::Step(uint64_t nodes) {
    if (!_search) return;
    const uint64_t now = std::min(nodes, NODE_BUDGET - _spent);
    const bool ended = _search->solver.Step(now);
    _spent += now;
    if (ended || _search->solver.FirstSolution() || _spent >= NODE_BUDGET) take();
}

void SolutionFinder::take() {
    if (const std::vector<int>* counts = _search->solver.FirstSolution()) {
        const std::vector<exact::ExactLine> lines = _search->board.LinesOf(*counts);
        // Checked once from the islands' coordinates: a wrong solution here would let a hint through
        // on a board that has an error.
        if (exact::CheckSolution(_points, lines).empty()) {
            for (const exact::ExactLine& l : lines) {
                _solution.emplace_back(Coordinate(l.x1, l.y1), Coordinate(l.x2, l.y2), l.count);
            }
        }
    }
    _search.reset();
}

}  // namespace lumkin
