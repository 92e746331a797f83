// Grading with hints against two independent references: the solver's own hint-driven solve, and
// the exact solver (hints are sound, so a puzzle the hints solve has exactly one solution, and the
// hints end on it).

#include "solver/HintTrace.h"
#include "tools/lumkin-gen/lib/ExactSolver.h"
#include "tools/lumkin-gen/lib/Grading.h"
#include "tools/lumkin-gen/lib/Random.h"
#include "tools/lumkin-gen/lib/SolutionMaker.h"

#include <gtest/gtest.h>

namespace lumkin::gen {
namespace {

// Each seed that yields a puzzle is graded once, and the grade is compared field by field with
// totals rebuilt from the trace; the exact count is asserted only for solved grades.
TEST(Grading, AgreesWithTheSolversHintTraceAndTheExactSolver) {
    const MakerSettings settings{
        .width = 7, .height = 10, .minIslands = 10, .maxIslands = 20, .doublePercent = 30, .extraPercent = 40};
    int solved = 0;
    int withTrials = 0;
    int stuck = 0;
    for (uint64_t seed = 0; seed < 400; ++seed) {
        // The generator is seeded from the loop index, so the seed in a failure message identifies
        // the random stream to replay.
        Random random(Random::SeedFor(13, seed));
        const auto made = MakeSolution(settings, random);
        if (!made) continue;
        const Grade grade = GradeWithHints(made->puzzle);
        const auto points = ToSolverPoints(made->puzzle.points);
        const HintTrace trace = HintTrace::Run(points);

        EXPECT_EQ(grade.solved, trace.solved) << "seed " << seed;
        EXPECT_EQ(grade.hints, static_cast<int>(trace.steps.size())) << "seed " << seed;
        int trialSteps = 0;
        int scans = 0;
        for (const auto& step : trace.steps) {
            // The condition covers the whole "or": a step with fromTrial false and scansBeforeHint
            // 2 still adds 1 to trialSteps, and 2 to scans.
            trialSteps += step.fromTrial || step.scansBeforeHint > 0 ? 1 : 0;
            scans += step.scansBeforeHint;
        }
        EXPECT_EQ(grade.trialHints, trialSteps) << "seed " << seed;
        EXPECT_EQ(grade.scanRounds, scans) << "seed " << seed;
        EXPECT_EQ(grade.ruleHints + grade.trialHints, grade.hints);

        const ExactResult exact = CountSolutions(made->layout);
        if (grade.solved) {
            ++solved;
            withTrials += grade.trialHints > 0 ? 1 : 0;
            // Fatal, unlike the checks around it: with several solutions, firstCounts need not be
            // the maker's, so comparing them would prove nothing.
            ASSERT_EQ(exact.solutions, 1) << "seed " << seed << ": hints solved a puzzle with several solutions";
            EXPECT_EQ(exact.firstCounts, made->counts) << "seed " << seed;
        } else {
            ++stuck;
            EXPECT_FALSE(grade.failure.empty());
        }
    }
    // These floors stop the loop from passing on skipped seeds alone: at least 51 solved and 51
    // stuck means 102 of the 400 must yield a puzzle.
    EXPECT_GT(solved, 50);
    EXPECT_GT(withTrials, 20);
    EXPECT_GT(stuck, 50);
}

TEST(Grading, ScoreWeighsTrialsAboveRulesAndNeedsNoTiming) {
    Grade rules;
    rules.solved = true;
    rules.hints = rules.ruleHints = 12;
    Grade trials = rules;
    // 10 + 2 keeps the total at 12 hints, so only the split and the scan rounds can raise the
    // score.
    trials.ruleHints = 10;
    trials.trialHints = 2;
    trials.scanRounds = 2;
    EXPECT_GT(Score(trials, 20), Score(rules, 20));
    EXPECT_GT(Score(rules, 30), Score(rules, 20));
    Grade slow = rules;
    // Only the times differ from rules, so equal scores show that machine speed stays out.
    slow.slowestMs = slow.totalMs = 500;
    EXPECT_EQ(Score(slow, 20), Score(rules, 20));
}

}  // namespace
}  // namespace lumkin::gen
