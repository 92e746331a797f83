#pragma once
// Grades a puzzle with the game's own hint solver: from the empty board, ask for a hint, apply it
// as the board does, and repeat until the board is solved. The trace of that solve gives the
// puzzle's difficulty score.

#include "shell/Puzzle.h"

#include <string>

namespace lumkin::gen {

struct Grade {
    bool solved = false;   // the hints reached the solved board
    std::string failure;   // why not, when they did not
    int hints = 0;         // hint requests that gave a hint
    int ruleHints = 0;     // hints from the deduction rules
    int trialHints = 0;    // hints from a trial of the search
    int scanRounds = 0;    // scans of trials that the hints needed, summed over the hints
    double slowestMs = 0;  // the slowest single hint request
    double totalMs = 0;    // all hint requests together
};

// Solves the puzzle with hints from the empty board.
Grade GradeWithHints(const Puzzle& puzzle);

// The difficulty figure stored in each record and used for play order.
double Score(const Grade& grade, int islands);

// The formula of Score, for reports.
const char* ScoreFormula();

}  // namespace lumkin::gen
