#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "shell/PuzzleArchive.h"
#include "shell/PuzzleCollectionController.h"
#include "tests/integration/HeadlessRun.h"
#include "tests/integration/ShippedSolution.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;
namespace fs = std::filesystem;

struct PlayCase {
    std::string world;
    int puzzle;
    int width, height;
    bool reversed;  // every strand dragged from its other end, so both ends are tried as starts
};

// A shipped puzzle played only through drags on the screen: lumkin-solve gives the solution, every
// strand of it becomes a "drag" of real pointer events through touch input, and the game must end
// the puzzle and send its lumkins away.
class DragPlay : public ::testing::TestWithParam<PlayCase> {};

TEST_P(DragPlay, ShippedPuzzleIsSolvedByDragsAlone) {
    const PlayCase c = GetParam();
    TempDir work{"drag-play"};
    const auto shipped = SolveShipped(c.world, c.puzzle, work.path());
    if (!shipped) GTEST_SKIP() << "the puzzle archives are not built yet";
    ASSERT_FALSE(HasFailure());
    const Puzzle& puzzle = shipped->puzzle;
    const auto& solution = shipped->solution;

    std::ostringstream script;
    script << "play \"" << c.world << "\" " << c.puzzle << "\nwait 4\ndump\n";
    for (const auto& l : solution) {
        for (int i = 0; i < l["count"].get<int>(); ++i) {
            if (c.reversed) {
                script << "drag " << l["x2"] << ' ' << l["y2"] << ' ' << l["x1"] << ' ' << l["y1"] << "\n";
            } else {
                script << "drag " << l["x1"] << ' ' << l["y1"] << ' ' << l["x2"] << ' ' << l["y2"] << "\n";
            }
        }
    }
    script << "frames 2\ndump\npress \"Level Complete OK\"\nframes 2\ndump\nwait 3\ndump\n";
    const GameRun run = RunHeadlessGame(work.path(), script.str(),
                                        "--seed 3 --size " + std::to_string(c.width) + "x" + std::to_string(c.height));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto dumps = JsonLines(run.out);
    ASSERT_EQ(dumps.size(), 4u);

    // Traced in: every number shows its digit, its twenty lumkins gone quiet.
    for (const auto& n : dumps[0]["board"]["numbers"]) {
        EXPECT_EQ(n["stage"], "idle");
        EXPECT_EQ(n["lumkins"], 20);
    }
    EXPECT_EQ(dumps[0]["board"]["numbers"].size(), puzzle.points.size());

    const auto& complete = dumps[1];
    EXPECT_EQ(complete["board"]["lines"].size(), solution.size());
    for (const auto& n : complete["board"]["numbers"]) {
        EXPECT_EQ(n["satisfied"], true);
        EXPECT_EQ(n["error"], false);
    }
    EXPECT_EQ(complete["dialog"]["levelComplete"]["shown"], true);

    // Confirmed: the lines are gone, the numbers fly off with their lumkins and then go too.
    const auto& leaving = dumps[2];
    EXPECT_EQ(leaving["board"]["solved"], true);
    EXPECT_TRUE(leaving["board"]["lines"].empty());
    EXPECT_EQ(leaving["board"]["numbers"].size(), puzzle.points.size());
    for (const auto& n : leaving["board"]["numbers"]) EXPECT_EQ(n["stage"], "exit");
    EXPECT_TRUE(dumps[3]["board"]["numbers"].empty());
    EXPECT_EQ(dumps[3]["progress"]["completedLevels"][c.world], nlohmann::json::array({c.puzzle}));
}

// A malformed drag stops the script before anything is played, naming the line.
TEST(DragCommand, BadArgumentsStopTheScript) {
    if (!fs::exists(fs::path(LUMKIN_CONTENT_DIR) / "Puzzles/small-easy.zip")) GTEST_SKIP() << "no archives yet";
    for (const char* line : {"drag 0 0 1", "drag 0 0 one 0", "drag 0 0 1 0 2"}) {
        TempDir work{"drag-bad"};
        const GameRun run = RunHeadlessGame(work.path(), std::string("frames 1\n") + line + "\n");
        EXPECT_EQ(run.status, 2) << line;
        EXPECT_NE(run.err.find(":2: "), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, DragPlay,
    // Every board size the worlds ship (7x10, 9x13, 11x16) on a small and a large screen.
    ::testing::Values(PlayCase{"The Moorland", 0, 540, 960, false}, PlayCase{"The Bayou", 7, 1080, 1920, true},
                      PlayCase{"Blackwater River", 3, 540, 960, true},
                      PlayCase{"Flooded Forest", 11, 1080, 1920, false}, PlayCase{"The Swamp", 2, 540, 960, false},
                      PlayCase{"Dark Forest", 5, 1080, 1920, false}, PlayCase{"Dark Forest", 9, 540, 960, true}),
    [](const ::testing::TestParamInfo<PlayCase>& p) {
        std::string name;
        for (char ch : p.param.world) {
            if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
        }
        return name + "_" + std::to_string(p.param.width) + "x" + std::to_string(p.param.height) +
               (p.param.reversed ? "_reversed" : "");
    });

}  // namespace
}  // namespace lumkin
