#pragma once
// The ten puzzles of the tutorial world, one for each step of the tutorial's script.

#include "shell/Puzzle.h"
#include "tools/lumkin-gen/lib/Grading.h"

#include <string>
#include <vector>

namespace lumkin::gen {

constexpr int TUTORIAL_PUZZLES = 10;
constexpr int TUTORIAL_WIDTH = 5;
constexpr int TUTORIAL_HEIGHT = 7;

// The puzzles in the order of the tutorial's steps, each with its score as difficulty; error is set
// when one of the made puzzles could not be found.
std::vector<Puzzle> MakeTutorialPuzzles(std::string* error);

// What tutorial puzzle number step must be to fit its step of the script (its islands, the one
// solution that the script's line hints draw, or the rule it teaches). Empty when it fits.
std::string CheckTutorialPuzzle(int step, const Puzzle& puzzle, const Grade& grade);

}  // namespace lumkin::gen
