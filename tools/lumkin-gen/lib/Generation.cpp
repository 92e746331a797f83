/*
 * Makes a world's puzzles from a plan: candidates are generated, tested for a single solution,
 * graded, filtered and put in order of score. GenerateWorld runs EvaluateCandidate in workers and
 * gets each result back as text, so EncodeCandidate and DecodeCandidate must agree on every key
 * and type. The random seed comes from the plan's seed and the candidate's index alone, so it does
 * not depend on which worker takes the job.
 */
#include "tools/lumkin-gen/lib/Generation.h"

#include "tools/lumkin-gen/lib/ExactSolver.h"
#include "tools/lumkin-gen/lib/Random.h"
#include "tools/lumkin-gen/lib/SolutionMaker.h"
#include "tools/lumkin-gen/lib/Workers.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace lumkin::gen {

// Shifts the islands so that the smallest x and y become 0, then sets the grid to their extent.
// Islands from x = 2 to x = 6 move to 0 to 4 and the width becomes 6 - 2 + 1 = 5. A puzzle without
// islands is left as it is, because front() needs an element.
void CropToIslands(Puzzle& puzzle) {
    if (puzzle.points.empty()) return;
    int minX = puzzle.points.front().x, maxX = minX;
    int minY = puzzle.points.front().y, maxY = minY;
    for (const Point& p : puzzle.points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    for (Point& p : puzzle.points) {
        p.x -= minX;
        p.y -= minY;
    }
    puzzle.width = maxX - minX + 1;
    puzzle.height = maxY - minY + 1;
}

// Stops at the first stage that fails, and the made and unique flags tell how far it came. Grade
// and score keep their defaults unless the puzzle is unique.
Candidate EvaluateCandidate(const ArchivePlan& plan, int index) {
    Candidate candidate;
    candidate.index = index;
    Random random(Random::SeedFor(plan.seed, static_cast<uint64_t>(index)));
    auto made = MakeSolution(plan.maker, random);
    if (!made) return candidate;
    candidate.made = true;
    candidate.puzzle = made->puzzle;
    // The board is fitted and centred on its grid, so an empty edge row or column would push it aside.
    CropToIslands(candidate.puzzle);
    // The layout still has the coordinates from before the crop, which changed only the
    // candidate's copy. Moving all islands by the same amount leaves the number of solutions
    // unchanged. The default limit of 2 is enough to tell one solution from more.
    candidate.unique = CountSolutions(made->layout).solutions == 1;
    if (!candidate.unique) return candidate;
    candidate.grade = GradeWithHints(candidate.puzzle);
    candidate.score = Score(candidate.grade, static_cast<int>(candidate.puzzle.points.size()));
    candidate.puzzle.difficulty = candidate.score;
    return candidate;
}

// The puzzle goes in as a string holding its own JSON, so the decoder parses twice: the outer
// object, then that string.
std::string EncodeCandidate(const Candidate& c) {
    nlohmann::json json;
    json["index"] = c.index;
    json["made"] = c.made;
    json["unique"] = c.unique;
    json["puzzle"] = WritePuzzleJson(c.puzzle);
    json["solved"] = c.grade.solved;
    json["failure"] = c.grade.failure;
    json["hints"] = c.grade.hints;
    json["ruleHints"] = c.grade.ruleHints;
    json["trialHints"] = c.grade.trialHints;
    json["scanRounds"] = c.grade.scanRounds;
    json["slowestMs"] = c.grade.slowestMs;
    json["totalMs"] = c.grade.totalMs;
    json["score"] = c.score;
    return json.dump();
}

// Text that is not JSON, a missing key or a wrong type throws. A puzzle string that the parser
// turns down does not; the candidate then keeps its default puzzle.
Candidate DecodeCandidate(const std::string& text) {
    const auto json = nlohmann::json::parse(text);
    Candidate c;
    c.index = json.at("index").get<int>();
    c.made = json.at("made").get<bool>();
    c.unique = json.at("unique").get<bool>();
    if (auto puzzle = ParsePuzzleJson(json.at("puzzle").get<std::string>(), nullptr)) c.puzzle = *puzzle;
    c.grade.solved = json.at("solved").get<bool>();
    c.grade.failure = json.at("failure").get<std::string>();
    c.grade.hints = json.at("hints").get<int>();
    c.grade.ruleHints = json.at("ruleHints").get<int>();
    c.grade.trialHints = json.at("trialHints").get<int>();
    c.grade.scanRounds = json.at("scanRounds").get<int>();
    c.grade.slowestMs = json.at("slowestMs").get<double>();
    c.grade.totalMs = json.at("totalMs").get<double>();
    c.score = json.at("score").get<double>();
    return c;
}

// Both island limits are inclusive, and an unsolved grade is turned down whatever the kind. For
// FewTrials with maxTrialHints at 2, a puzzle with 2 trial hints fits and one with 3 does not.
bool FitsWorld(const ArchivePlan& plan, const Puzzle& puzzle, const Grade& grade) {
    const int islands = static_cast<int>(puzzle.points.size());
    if (!grade.solved || islands < plan.minIslands || islands > plan.maxIslands) return false;
    switch (plan.kind) {
        case Kind::Scripted:
            return true;
        case Kind::RulesOnly:
            return grade.trialHints == 0;
        case Kind::FewTrials:
            return grade.trialHints <= plan.maxTrialHints;
        case Kind::NeedsTrials:
            return grade.trialHints > 0;
    }
    return false;
}

// Lowest score first; the stable sort keeps candidates with equal scores in the order they came
// in.
void SortByScore(std::vector<Candidate>& candidates) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
}

WorldOutcome GenerateWorld(const ArchivePlan& plan, int workers, const std::function<void(int, int)>& progress) {
    WorldOutcome outcome;
    const auto results = RunInWorkers(
        plan.candidates, workers, [&](int index) { return EncodeCandidate(EvaluateCandidate(plan, index)); },
        [&](int done) {
            // The callback may be empty, and calling an empty std::function would throw.
            if (progress) progress(done, plan.candidates);
        });
    std::vector<Candidate> fitting;
    for (const auto& text : results) {
        Candidate c = DecodeCandidate(text);
        outcome.made += c.made ? 1 : 0;
        outcome.unique += c.unique ? 1 : 0;
        if (c.unique && FitsWorld(plan, c.puzzle, c.grade)) fitting.push_back(std::move(c));
    }
    outcome.fitting = static_cast<int>(fitting.size());
    // Sorting downwards first makes the cut below keep the highest scores. With scores 3, 9, 5, 7
    // and two puzzles wanted, Hardest keeps 9 and 7, which the last sort turns into 7, 9; any
    // other pick keeps the first two that fit, 3 and 9.
    if (plan.pick == Pick::Hardest) {
        std::stable_sort(fitting.begin(), fitting.end(),
                         [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    }
    if (static_cast<int>(fitting.size()) > plan.puzzles) fitting.resize(static_cast<size_t>(plan.puzzles));
    SortByScore(fitting);
    for (const auto& c : fitting) outcome.puzzles.push_back(c.puzzle);
    // Too few puzzles sets the error but still returns those that fit, so a caller has to look at
    // error to notice the shortfall.
    if (static_cast<int>(outcome.puzzles.size()) < plan.puzzles) {
        outcome.error = plan.file + ": only " + std::to_string(outcome.puzzles.size()) + " of " +
                        std::to_string(plan.puzzles) + " puzzles fit (" + std::to_string(plan.candidates) +
                        " candidates, " + std::to_string(outcome.unique) + " unique)";
    }
    return outcome;
}

}  // namespace lumkin::gen
