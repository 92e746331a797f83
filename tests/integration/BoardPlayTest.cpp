#include <gtest/gtest.h>

#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "shell/PuzzleArchive.h"
#include "shell/PuzzleCollectionController.h"
#include "solver/Solver.h"
#include "solver/SolverInput.h"
#include "tests/integration/HeadlessRun.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;
namespace fs = std::filesystem;

// Every line of JSON the headless game printed, after running the script over the data folder.
std::vector<nlohmann::json> runHeadless(const fs::path& work, const std::string& script, int* status) {
    const GameRun run = RunHeadlessGame(work, script, "--seed 1");
    *status = run.status;
    const auto dumps = JsonLines(run.out);
    EXPECT_EQ(*status, 0) << run.err;
    return dumps;
}

// A shipped puzzle played to its end in the headless game: the solver's solution drawn line by line,
// the level-complete dialog confirmed, and the solve found in the progress of a later run.
TEST(BoardPlay, ShippedPuzzleIsPlayedToTheEndAndTheSolveIsRecorded) {
    const std::string world{PuzzleCollectionController::WORLD_MOORLAND};
    const fs::path archivePath =
        fs::path(LUMKIN_CONTENT_DIR) / std::string(PuzzleCollectionController::ArchiveOf(world));
    if (!fs::exists(archivePath)) GTEST_SKIP() << "the puzzle archives are not built yet";

    const auto archive = PuzzleArchive::Open(archivePath.filename().string(), ReadBytes(archivePath));
    const int puzzleNumber = 2;
    const Puzzle puzzle = archive->Read(puzzleNumber);
    const auto points = ToSolverPoints(puzzle.points);
    const SolveResult solved = Solver::Solve(points, nullptr);
    ASSERT_FALSE(solved.err);
    int strands = 0;
    for (const auto& l : solved.solution) strands += l.Count;
    const int wanted = std::accumulate(puzzle.points.begin(), puzzle.points.end(), 0,
                                       [](int sum, const Point& p) { return sum + p.n; });
    ASSERT_EQ(2 * strands, wanted) << "the solver must give the whole solution";

    std::ostringstream script;
    script << "play \"" << world << "\" " << puzzleNumber << "\nframes 3\ndump\n";
    for (const auto& l : solved.solution) {
        for (int i = 0; i < l.Count; ++i) {
            script << "line " << l.Coordinate1.X << ' ' << l.Coordinate1.Y << ' ' << l.Coordinate2.X << ' '
                   << l.Coordinate2.Y << "\n";
        }
    }
    script << "frames 2\ndump\npress \"Level Complete OK\"\nframes 2\ndump\n";

    TempDir work{"board-play"};
    int status = 0;
    const auto dumps = runHeadless(work.path(), script.str(), &status);
    ASSERT_EQ(dumps.size(), 3u);

    const auto& started = dumps[0];
    EXPECT_EQ(started["board"]["solved"], false);
    EXPECT_EQ(started["board"]["numbers"].size(), puzzle.points.size());
    EXPECT_EQ(started["progress"]["selectedWorld"], world);
    EXPECT_EQ(started["progress"]["selectedPuzzle"], puzzleNumber);

    const auto& complete = dumps[1];
    EXPECT_EQ(complete["board"]["solved"], false);
    for (const auto& n : complete["board"]["numbers"]) {
        EXPECT_EQ(n["satisfied"], true);
        EXPECT_EQ(n["error"], false);
    }
    EXPECT_EQ(complete["board"]["lines"].size(), solved.solution.size());
    EXPECT_EQ(complete["dialog"]["open"], true);
    EXPECT_EQ(complete["dialog"]["levelComplete"]["shown"], true);
    EXPECT_EQ(complete["dialog"]["volume"], true);

    const auto& closed = dumps[2];
    EXPECT_EQ(closed["board"]["solved"], true);
    EXPECT_TRUE(closed["board"]["lines"].empty());
    EXPECT_EQ(closed["dialog"]["open"], false);
    EXPECT_EQ(closed["dialog"]["levelComplete"]["shown"], false);
    EXPECT_EQ(closed["progress"]["completedLevels"][world], nlohmann::json::array({puzzleNumber}));
    EXPECT_EQ(closed["progress"]["selectedPuzzle"], puzzleNumber + 1);

    // A new run of the game finds the solve in its progress file.
    const auto later = runHeadless(work.path(), "dump\n", &status);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0]["progress"]["completedLevels"][world], nlohmann::json::array({puzzleNumber}));
    EXPECT_EQ(later[0]["progress"]["selectedWorld"], world);
}

TEST(BoardPlay, LineWithoutAPuzzleInPlayStopsTheScript) {
    const fs::path archivePath = fs::path(LUMKIN_CONTENT_DIR) / "Puzzles/small-easy.zip";
    if (!fs::exists(archivePath)) GTEST_SKIP() << "the puzzle archives are not built yet";
    TempDir work{"board-refuse"};
    EXPECT_EQ(RunHeadlessGame(work.path(), "line 0 0 1 0\n").status, 2);
}

// Arguments the command takes as int or float stop the script with a message naming the line when
// they do not fit: a puzzle number that would wrap to a negative one, a grid point beyond a float.
TEST(BoardPlay, ArgumentsOutOfRangeStopTheScriptNamingTheLine) {
    const fs::path archivePath = fs::path(LUMKIN_CONTENT_DIR) / "Puzzles/small-easy.zip";
    if (!fs::exists(archivePath)) GTEST_SKIP() << "the puzzle archives are not built yet";
    struct Case {
        const char* script;
        const char* line;
    };
    for (const auto& c : std::vector<Case>{{"play \"The Meadow\" 4294967295\n", ":1: "},
                                           {"play \"The Meadow\" 99999999999\n", ":1: "},
                                           {"play \"The Meadow\" 1000\n", ":1: "},
                                           {"play \"The Meadow\" 0\nframes 2\nline 1e300 0 1 0\n", ":3: "}}) {
        TempDir work{"board-range"};
        const GameRun run = RunHeadlessGame(work.path(), c.script);
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_NE(run.err.find(c.line), std::string::npos) << c.script << run.err;
    }
}

}  // namespace
}  // namespace lumkin
