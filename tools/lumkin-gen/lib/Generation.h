#pragma once
// Making one world's archive: many candidates from numbered seeds, each checked for a unique
// solution and graded with hints; the ones that fit the world are picked and put in play order.

#include "tools/lumkin-gen/lib/Grading.h"
#include "tools/lumkin-gen/lib/Worlds.h"

#include <functional>
#include <string>
#include <vector>

namespace lumkin::gen {

struct Candidate {
    int index = 0;
    bool made = false;    // the maker reached the island range
    bool unique = false;  // exactly one solution
    Puzzle puzzle;
    Grade grade;
    double score = 0;
};

// Shrinks the grid to the islands' bounding box: no empty row or column is left at an edge.
void CropToIslands(Puzzle& puzzle);

// Makes, checks and (when unique) grades candidate number index of the plan's stream.
Candidate EvaluateCandidate(const ArchivePlan& plan, int index);

std::string EncodeCandidate(const Candidate& candidate);
Candidate DecodeCandidate(const std::string& text);

// Whether a graded puzzle has what the world asks for: solved by hints, the right sort of hints,
// the island range.
bool FitsWorld(const ArchivePlan& plan, const Puzzle& puzzle, const Grade& grade);

struct WorldOutcome {
    std::vector<Puzzle> puzzles;  // in play order, difficulty set to the score
    int made = 0;
    int unique = 0;
    int fitting = 0;
    std::string error;  // empty when the world got all its puzzles
};

// Runs every candidate of the plan over workers processes and picks the world's puzzles.
WorldOutcome GenerateWorld(const ArchivePlan& plan, int workers, const std::function<void(int, int)>& progress);

// Sorts by score, keeping the earlier of two equal ones first.
void SortByScore(std::vector<Candidate>& candidates);

}  // namespace lumkin::gen
