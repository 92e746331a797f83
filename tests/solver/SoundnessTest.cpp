// On puzzles with a known unique solution, no hint may contradict that solution, and a board made only
// of solution lines must never be called contradictory.

#include "solver/HintTrace.h"
#include "solver/Solver.h"
#include "solver/testing/RandomPuzzle.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>

namespace lumkin {
namespace {

using test::CountSolutions;
using test::MakeRandomPuzzle;
using test::RandomPuzzle;

using Pair = std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>>;

// The smaller end goes first, so a line has one key whichever way it was built: (2,0)-(0,0) and
// (0,0)-(2,0) both give ((0,0),(2,0)).
Pair key(const Line& l) {
    auto p = std::make_pair(std::make_pair(l.Coordinate1.X, l.Coordinate1.Y),
                            std::make_pair(l.Coordinate2.X, l.Coordinate2.Y));
    if (p.second < p.first) std::swap(p.first, p.second);
    return p;
}

std::vector<RandomPuzzle> UniquePuzzles(int wanted) {
    std::vector<RandomPuzzle> puzzles;
    std::mt19937 rng(2024);
    // The cap on attempts keeps the loop finite, so fewer puzzles than wanted may come back: for
    // 60 wanted it stops after 2400 attempts.
    for (int attempt = 0; attempt < wanted * 40 && static_cast<int>(puzzles.size()) < wanted; ++attempt) {
        const int side = std::uniform_int_distribution<int>(4, 8)(rng);
        auto puzzle = MakeRandomPuzzle(rng, side, side, std::uniform_int_distribution<int>(5, 12)(rng), 0.4);
        // The size test comes first, so solutions are not counted for puzzles of fewer than four
        // islands.
        if (puzzle.points.size() >= 4 && CountSolutions(puzzle.points) == 1) {
            puzzles.push_back(std::move(puzzle));
        }
    }
    return puzzles;
}

// A hint line joins two islands the solution joins, with no more strands than the solution has.
void ExpectHintFits(const Hint& hint, const std::map<Pair, int32_t>& solution, const std::string& what) {
    for (const auto& l : hint.Lines) {
        auto it = solution.find(key(l));
        // A hint can list a line with no strands; it claims no join, so the solution need not
        // contain it.
        if (l.Count > 0) {
            ASSERT_NE(it, solution.end()) << what << ": hint joins islands the solution does not";
            // A hint's count is the line's total, including strands already on the board, so it
            // compares directly with the solution's count.
            EXPECT_LE(l.Count, it->second) << what;
        }
        EXPECT_GE(l.Count, 0) << what;
    }
}

TEST(SoundnessTest, HintsNeverContradictTheUniqueSolution) {
    const auto puzzles = UniquePuzzles(60);
    // Without this lower bound the loop could pass by having too few puzzles to check.
    ASSERT_GE(puzzles.size(), 40u);
    int solvedToTheEnd = 0;
    for (std::size_t p = 0; p < puzzles.size(); ++p) {
        const auto& puzzle = puzzles[p];
        std::map<Pair, int32_t> solution;
        for (const auto& l : puzzle.solution) solution[key(l)] = l.Count;
        const std::string what = "puzzle " + std::to_string(p);

        const auto trace = HintTrace::Run(puzzle.points);
        EXPECT_FALSE(trace.err) << what;
        for (const auto& step : trace.steps) {
            ExpectHintFits(step.hint, solution, what);
        }
        solvedToTheEnd += trace.solved ? 1 : 0;
        if (trace.solved) {
            std::map<Pair, int32_t> found;
            for (const auto& l : trace.board) {
                // Lines with no strands are left out, as they would make the maps differ without
                // any difference in what is joined.
                if (l.Count > 0) found[key(l)] = l.Count;
            }
            EXPECT_EQ(found, solution) << what;
        }
    }
    // The search is meant to finish small puzzles with a unique solution.
    EXPECT_GT(solvedToTheEnd, static_cast<int>(puzzles.size()) / 2);
}

TEST(SoundnessTest, SolutionLinesAloneAreNeverAContradiction) {
    const auto puzzles = UniquePuzzles(40);
    std::mt19937 rng(99);
    for (std::size_t p = 0; p < puzzles.size(); ++p) {
        const auto& puzzle = puzzles[p];
        std::map<Pair, int32_t> solution;
        for (const auto& l : puzzle.solution) solution[key(l)] = l.Count;
        for (int round = 0; round < 6; ++round) {
            // Some of the solution's lines, at their count or (as a board can be mid-way) fewer strands.
            std::vector<Line> board;
            for (const auto& l : puzzle.solution) {
                // Rounds 0 to 4 keep each line with an even chance, while round 5 keeps them all.
                // Even rounds use full counts and odd ones draw from 1 up to the full count, so
                // round 5 is the complete set of lines with some possibly short of strands.
                if (round == 5 || std::uniform_int_distribution<int>(0, 1)(rng) == 0) {
                    const int32_t count =
                        round % 2 == 0 ? l.Count : std::uniform_int_distribution<int>(1, l.Count)(rng);
                    board.emplace_back(l.Coordinate1, l.Coordinate2, count);
                }
            }
            const auto lines = MakeBoardLineMap(board);
            const auto result = Solver::Solve(puzzle.points, &lines);
            const std::string what = "puzzle " + std::to_string(p) + " round " + std::to_string(round);
            EXPECT_FALSE(result.err) << what;
            // Having no hint is accepted, since an even round may happen to pick the whole
            // solution and leave nothing to deduce.
            if (result.hint) {
                ExpectHintFits(*result.hint, solution, what);
            }
        }
    }
}

}  // namespace
}  // namespace lumkin
