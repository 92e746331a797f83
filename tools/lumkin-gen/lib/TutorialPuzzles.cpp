/*
 * Produces the tutorial's puzzles and checks that a puzzle suits its step. The first six are fixed
 * boards; the other four are searched for among seeded random candidates, with the step check as
 * the last filter before candidates are compared. Exact solution counts show whether a puzzle is
 * unique and which rules it depends on, while the hint grade supplies the difficulty and shows
 * whether the rules alone suffice. The steps are built in order, because the last one must score
 * higher than the one before it.
 */
#include "tools/lumkin-gen/lib/TutorialPuzzles.h"

#include "tools/lumkin-gen/lib/ExactSolver.h"
#include "tools/lumkin-gen/lib/Random.h"
#include "tools/lumkin-gen/lib/SolutionMaker.h"

#include <algorithm>
#include <tuple>

namespace lumkin::gen {
namespace {

// Two grid points and the number of strands between them, in either direction.
struct ScriptedLine {
    int x1, y1, x2, y2, count;
};

struct ScriptedPuzzle {
    std::vector<Point> points;
    std::vector<ScriptedLine> solution;  // the line hints of the step, which must be the whole solution
};

// Steps 0 to 5 draw exactly these lines.
const std::vector<ScriptedPuzzle>& scriptedPuzzles() {
    // Islands are x, y and number. In the fourth puzzle the corner island (3, 2) has 4 because two
    // double lines meet there. The length of this list also decides which steps
    // CheckTutorialPuzzle compares with a script.
    static const std::vector<ScriptedPuzzle> puzzles{
        {{{2, 5, 1}, {2, 1, 1}}, {{2, 5, 2, 1, 1}}},
        {{{2, 5, 2}, {2, 1, 2}}, {{2, 5, 2, 1, 2}}},
        {{{2, 5, 1}, {2, 3, 2}, {2, 1, 1}}, {{2, 5, 2, 3, 1}, {2, 3, 2, 1, 1}}},
        {{{1, 2, 2}, {3, 2, 4}, {3, 4, 2}}, {{1, 2, 3, 2, 2}, {3, 2, 3, 4, 2}}},
        {{{1, 5, 2}, {1, 3, 6}, {1, 1, 2}, {3, 3, 2}}, {{1, 5, 1, 3, 2}, {1, 3, 1, 1, 2}, {1, 3, 3, 3, 2}}},
        {{{0, 3, 1}, {2, 3, 4}, {2, 1, 1}, {4, 3, 1}, {2, 5, 1}},
         {{0, 3, 2, 3, 1}, {2, 3, 2, 1, 1}, {2, 3, 4, 3, 1}, {2, 5, 2, 3, 1}}},
    };
    return puzzles;
}

using LineKey = std::tuple<int, int, int, int, int>;

// Puts the smaller end first, by x and then y, so that direction does not matter when lines are
// compared: 2,5 to 2,1 becomes 2,1 to 2,5.
LineKey normalised(int x1, int y1, int x2, int y2, int count) {
    if (std::tie(x2, y2) < std::tie(x1, y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    return {x1, y1, x2, y2, count};
}

// Sorting both lists makes the order of the islands irrelevant, while a missing, extra or
// renumbered island still shows.
std::string samePoints(const std::vector<Point>& want, const std::vector<Point>& got) {
    auto key = [](const Point& p) { return std::tuple(p.x, p.y, p.n); };
    std::vector<std::tuple<int, int, int>> a;
    std::vector<std::tuple<int, int, int>> b;
    for (const auto& p : want) a.push_back(key(p));
    for (const auto& p : got) b.push_back(key(p));
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b ? "" : "its islands are not the scripted ones";
}

int islandsOf(const Puzzle& puzzle) {
    return static_cast<int>(puzzle.points.size());
}

// The rule switches that a step's lesson needs, checked on its exact solutions.
bool needsNoCrossing(const Layout& layout) {
    // Counts again with the crossing rule switched off. For a puzzle that is unique under all
    // rules, more than one solution now means that this rule excludes the others.
    return CountSolutions(layout, {.noCrossing = false}).solutions > 1;
}
bool needsConnected(const Layout& layout) {
    // The same test for the rule that all islands form one group.
    return CountSolutions(layout, {.connected = false}).solutions > 1;
}

// Looks through numbered candidates on the tutorial grid for one that fits the step, with the
// generator's extra wishes: a clean lesson (only the one rule it teaches is needed) and, for the
// two lessons, the easiest such puzzle of the first few thousand candidates.
bool findMadePuzzle(int step, int minIslands, int maxIslands, double aboveScore, Puzzle& out) {
    // The last three values are doublePercent, extraPercent and longPercent; 30 for the last
    // places new islands closer than the default of 50 does.
    MakerSettings settings{TUTORIAL_WIDTH, TUTORIAL_HEIGHT, minIslands, maxIslands, 35, 30, 30};
    const bool lesson = step == 6 || step == 7;
    bool found = false;
    // A lesson goes through all 20000 candidates to find the easiest. The other steps stop at
    // their first fit, so their higher limit is only reached when nothing fits.
    for (int index = 0; index < (lesson ? 20000 : 200000); ++index) {
        // Each step has its own stream, such as 206 for step 6, so changing the search for one
        // step leaves the candidates of the others alone.
        Random random(Random::SeedFor(200 + static_cast<uint64_t>(step), static_cast<uint64_t>(index)));
        auto made = MakeSolution(settings, random);
        // Uniqueness is tested first because the rule tests below only mean something for a puzzle
        // with exactly one solution.
        if (!made || CountSolutions(made->layout).solutions != 1) continue;
        if (step == 6 && (!needsNoCrossing(made->layout) || needsConnected(made->layout))) continue;
        if (step == 7 && (!needsConnected(made->layout) || needsNoCrossing(made->layout))) continue;
        const Grade grade = GradeWithHints(made->puzzle);
        made->puzzle.difficulty = Score(grade, islandsOf(made->puzzle));
        // Scores are never negative, so an aboveScore of -1 lets every candidate pass.
        if (made->puzzle.difficulty <= aboveScore) continue;
        // Adds what has not been tested yet: that the hints reach the solution and, for the last
        // two steps, that they need no trial.
        if (!CheckTutorialPuzzle(step, made->puzzle, grade).empty()) continue;
        // On equal difficulty the earlier candidate stays, which keeps the choice well defined.
        if (found && made->puzzle.difficulty >= out.difficulty) continue;
        out = made->puzzle;
        found = true;
        if (!lesson) break;
    }
    return found;
}

}  // namespace

std::vector<Puzzle> MakeTutorialPuzzles(std::string* error) {
    std::vector<Puzzle> puzzles;
    for (const auto& scripted : scriptedPuzzles()) {
        Puzzle puzzle{TUTORIAL_WIDTH, TUTORIAL_HEIGHT, scripted.points, 0.0};
        // Fixed boards are graded for their difficulty but not checked here; CheckTutorialPuzzle
        // can do that separately.
        puzzle.difficulty = Score(GradeWithHints(puzzle), islandsOf(puzzle));
        puzzles.push_back(puzzle);
    }
    struct MadeStep {
        int minIslands, maxIslands;
    };
    // Minimum and maximum islands for steps 6 to 9, hence the step - 6 below. They must stay
    // within the limits in CheckTutorialPuzzle, or the search wastes candidates that it rejects.
    const MadeStep steps[4] = {{5, 8}, {5, 8}, {7, 9}, {9, 11}};
    for (int step = 6; step < TUTORIAL_PUZZLES; ++step) {
        Puzzle puzzle;
        // Index 8 exists by then, since a failed step returns at once.
        const double above = step == 9 ? puzzles[8].difficulty : -1.0;
        if (!findMadePuzzle(step, steps[step - 6].minIslands, steps[step - 6].maxIslands, above, puzzle)) {
            if (error) *error = "no puzzle found for tutorial step " + std::to_string(step);
            return puzzles;
        }
        puzzles.push_back(puzzle);
    }
    return puzzles;
}

// The grade must come from this same puzzle: it is taken as given, while the solutions are counted
// afresh. The first failed test decides the message.
std::string CheckTutorialPuzzle(int step, const Puzzle& puzzle, const Grade& grade) {
    if (puzzle.width != TUTORIAL_WIDTH || puzzle.height != TUTORIAL_HEIGHT) return "not on the 5 x 7 grid";
    const Layout layout = BuildLayout(puzzle.points);
    const ExactResult exact = CountSolutions(layout);
    if (exact.solutions != 1) return "has " + std::to_string(exact.solutions) + " solutions, not one";
    if (!grade.solved) return "hints do not solve it: " + grade.failure;
    const int islands = islandsOf(puzzle);
    if (step < 0 || step >= TUTORIAL_PUZZLES) return "no such step";
    if (step < static_cast<int>(scriptedPuzzles().size())) {
        const auto& scripted = scriptedPuzzles()[static_cast<size_t>(step)];
        if (auto problem = samePoints(scripted.points, puzzle.points); !problem.empty()) return problem;
        std::vector<LineKey> want;
        std::vector<LineKey> got;
        for (const auto& l : scripted.solution) want.push_back(normalised(l.x1, l.y1, l.x2, l.y2, l.count));
        for (size_t e = 0; e < layout.edges.size(); ++e) {
            // An edge without strands is only a possible line, so it must not be compared with the
            // script.
            if (exact.firstCounts[e] == 0) continue;
            const Point& a = layout.points[layout.edges[e].a];
            const Point& b = layout.points[layout.edges[e].b];
            got.push_back(normalised(a.x, a.y, b.x, b.y, exact.firstCounts[e]));
        }
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        return want == got ? "" : "its solution is not the lines its step draws";
    }
    if (step == 6 || step == 7) {
        if (islands < 5 || islands > 8) return "needs 5 to 8 islands";
        if (step == 6 && !needsNoCrossing(layout)) return "can be solved without the rule that lines may not cross";
        if (step == 7 && !needsConnected(layout))
            return "can be solved without the rule that all numbers form one group";
        return "";
    }
    // Only steps 8 and 9 get this far; they practise the rules together, so neither rule is tested
    // on its own.
    if (islands < 6 || islands > 12) return "needs 6 to 12 islands";
    // A hint counts as a trial hint even when a scan merely dropped candidates, so this demands
    // that the rules never get stuck.
    if (grade.trialHints > 0) return "needs a trial, not the rules alone";
    return "";
}

}  // namespace lumkin::gen
