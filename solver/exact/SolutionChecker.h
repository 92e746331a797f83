#pragma once
// Checks a finished board against the rules straight from the islands' coordinates, without the
// exact solver's model, so that a fault there cannot pass its own answers.

#include "shell/Puzzle.h"
#include "solver/exact/ExactBoard.h"

#include <string>
#include <vector>

namespace lumkin::exact {

// An empty string when lines solve the puzzle of points: each joins two islands of one row or column
// with none between, with one or two strands, at most once per pair; every island has its number;
// no two lines cross; all islands form one group. Otherwise what is wrong.
std::string CheckSolution(const std::vector<Point>& points, const std::vector<ExactLine>& lines);

}  // namespace lumkin::exact
