#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cctype>
#include <cstdlib>
#include <map>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

#include "board/KeyboardController.h"
#include "shell/PuzzleArchive.h"
#include "shell/PuzzleCollectionController.h"
#include "tests/integration/HeadlessRun.h"
#include "tests/integration/ShippedSolution.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;
namespace fs = std::filesystem;
using P = KeyboardController::Point;

struct KeyCase {
    std::string world;
    int puzzle;
};

constexpr std::pair<Direction, const char*> kArrows[] = {
    {Direction::Top, "up"}, {Direction::Right, "right"}, {Direction::Bottom, "down"}, {Direction::Left, "left"}};

// The arrow keys that take the cursor from one number to another, the fewest there are.
std::vector<std::string> route(const std::vector<P>& points, P from, P to) {
    auto key = [](P p) { return std::pair{p.x, p.y}; };
    std::map<std::pair<int, int>, std::pair<P, const char*>> came;
    std::queue<P> open;
    open.push(from);
    came[key(from)] = {from, nullptr};
    while (!open.empty() && !came.count(key(to))) {
        const P at = open.front();
        open.pop();
        for (const auto& [d, name] : kArrows) {
            const auto next = KeyboardController::NextNumber(points, at, d);
            if (!next || came.count(key(*next))) continue;
            came[key(*next)] = {at, name};
            open.push(*next);
        }
    }
    std::vector<std::string> keys;
    if (!came.count(key(to))) return keys;
    for (P p = to; !(p == from); p = came[key(p)].first) keys.insert(keys.begin(), came[key(p)].second);
    return keys;
}

const char* arrowTowards(P from, P to) {
    if (to.x > from.x) return "right";
    if (to.x < from.x) return "left";
    return to.y > from.y ? "up" : "down";
}

// A shipped puzzle of each board size played with the keys alone: lumkin-solve gives the solution, the
// cursor walks to each strand's end and Shift with an arrow lays it. The game must end the puzzle, and
// Enter confirms the level-complete dialog.
class KeyboardPlay : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyboardPlay, ShippedPuzzleIsSolvedByKeysAlone) {
    const KeyCase c = GetParam();
    TempDir work{"key-play"};
    const auto shipped = SolveShipped(c.world, c.puzzle, work.path());
    if (!shipped) GTEST_SKIP() << "the puzzle archives are not built yet";
    ASSERT_FALSE(HasFailure());
    const Puzzle& puzzle = shipped->puzzle;
    const auto& solution = shipped->solution;

    std::vector<P> points;
    for (const auto& p : puzzle.points) points.push_back({p.x, p.y});
    P cursor = *KeyboardController::FirstNumber(points);
    std::ostringstream script;
    // The first key shows the cursor; the dump sees where.
    script << "play \"" << c.world << "\" " << c.puzzle << "\nwait 4\nkey down\nframes 1\ndump\n";
    size_t strands = 0;
    for (const auto& l : solution) {
        const P from{l["x1"].get<int>(), l["y1"].get<int>()};
        const P to{l["x2"].get<int>(), l["y2"].get<int>()};
        const auto keys = route(points, cursor, from);
        ASSERT_TRUE(cursor == from || !keys.empty()) << "no way to " << from.x << "," << from.y;
        for (const auto& k : keys) script << "key " << k << "\nframes 1\n";
        cursor = from;
        for (int i = 0; i < l["count"].get<int>(); ++i) {
            // Every other strand through Space and an arrow, the rest with Shift.
            if (++strands % 2 == 0) {
                script << "key space\nframes 1\nkey " << arrowTowards(from, to) << "\nframes 1\n";
            } else {
                script << "key shift+" << arrowTowards(from, to) << "\nframes 1\n";
            }
        }
    }
    // The level-complete dialog takes the ring: Enter confirms it.
    script << "frames 2\ndump\nwait 1\nkey enter\nwait 3\ndump\n";
    const GameRun run = RunHeadlessGame(work.path(), script.str(), "--seed 3 --size 540x960");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto dumps = JsonLines(run.out);
    ASSERT_EQ(dumps.size(), 3u);
    const P first = *KeyboardController::FirstNumber(points);
    EXPECT_EQ(dumps[0]["board"]["cursor"], nlohmann::json::array({first.x, first.y}));
    EXPECT_TRUE(dumps[0]["board"]["lines"].empty());

    const auto& complete = dumps[1];
    EXPECT_EQ(complete["board"]["lines"].size(), solution.size());
    for (const auto& n : complete["board"]["numbers"]) EXPECT_EQ(n["satisfied"], true);
    EXPECT_EQ(complete["dialog"]["levelComplete"]["shown"], true);
    // The cursor goes with the finished puzzle.
    EXPECT_TRUE(complete["board"]["cursor"].is_null());
    EXPECT_EQ(dumps[2]["board"]["solved"], true);
    EXPECT_EQ(dumps[2]["progress"]["completedLevels"][c.world], nlohmann::json::array({c.puzzle}));
}

INSTANTIATE_TEST_SUITE_P(Shipped, KeyboardPlay,
                         // Every board size the worlds ship: 7x10, 9x13, 11x16.
                         ::testing::Values(KeyCase{"The Moorland", 1}, KeyCase{"Blackwater River", 4},
                                           KeyCase{"Dark Forest", 6}),
                         [](const ::testing::TestParamInfo<KeyCase>& p) {
                             std::string name;
                             for (char ch : p.param.world) {
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             }
                             return name + "_" + std::to_string(p.param.puzzle);
                         });

// The bar's keys press the bar's buttons: T into try mode and out, R asks before it restarts, U takes
// the last strand back, Escape closes the puzzle.
TEST(KeyboardBar, LettersPressTheBarsButtons) {
    if (!fs::exists(fs::path(LUMKIN_CONTENT_DIR) / "Puzzles/small-easy.zip")) GTEST_SKIP() << "no archives yet";
    TempDir work{"key-bar"};
    const GameRun run = RunHeadlessGame(work.path(),
                                        "play \"The Moorland\" 1\nwait 4\n"
                                        "key t\nframes 2\ndump\nkey t\nframes 2\n"
                                        "key down\nframes 1\nkey shift+right\nframes 1\nkey shift+down\nframes 1\n"
                                        "key u\nframes 2\ndump\n"
                                        "key r\nframes 30\ndump\n",
                                        "--seed 3 --size 540x960");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto dumps = JsonLines(run.out);
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["board"]["tryMode"], true);
    EXPECT_EQ(dumps[1]["board"]["tryMode"], false);
    EXPECT_EQ(dumps[1]["board"]["history"]["redo"], 1);
    EXPECT_EQ(dumps[2]["dialog"]["confirmation"]["shown"], true);
}

TEST(KeyCommand, UnknownKeyStopsTheScript) {
    if (!fs::exists(fs::path(LUMKIN_CONTENT_DIR) / "Puzzles/small-easy.zip")) GTEST_SKIP() << "no archives yet";
    for (const char* line : {"key", "key f", "key shift+h", "key left right"}) {
        TempDir work{"key-bad"};
        const GameRun run = RunHeadlessGame(work.path(), std::string("frames 1\n") + line + "\n");
        EXPECT_EQ(run.status, 2) << line;
        EXPECT_NE(run.err.find("usage: key "), std::string::npos) << line;
    }
}

// The runner's pinch zooms the big board around a point, the dump shows it, and the next puzzle
// starts at the fit again.
TEST(PinchCommand, ZoomsTheBoardAndTheNextPuzzleStartsAtTheFit) {
    if (!fs::exists(fs::path(LUMKIN_CONTENT_DIR) / "Puzzles/small-easy.zip")) GTEST_SKIP() << "no archives yet";
    TempDir work{"pinch"};
    const GameRun run = RunHeadlessGame(work.path(),
                                        "play \"Dark Forest\" 6\nwait 4\ndump\npinch 270 480 1.3\nframes 1\ndump\n"
                                        "key back\nwait-for \"Confirmation Yes\"\npress \"Confirmation Yes\"\n"
                                        "wait 2\nplay \"Dark Forest\" 7\nwait 4\ndump\n",
                                        "--seed 3 --size 540x960");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto dumps = JsonLines(run.out);
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["board"]["zoom"], 1.0);
    EXPECT_NEAR(dumps[1]["board"]["zoom"].get<double>(), 1.3, 0.01);
    EXPECT_TRUE(dumps[1]["board"]["lines"].empty());
    EXPECT_EQ(dumps[2]["board"]["zoom"], 1.0);
    for (const char* line : {"pinch 1 2", "pinch 1 2 0", "pinch 1 2 11", "pinch a 2 1"}) {
        TempDir bad{"pinch-bad"};
        const GameRun stopped = RunHeadlessGame(bad.path(), std::string("frames 1\n") + line + "\n");
        EXPECT_EQ(stopped.status, 2) << line;
        EXPECT_NE(stopped.err.find("usage: pinch"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace lumkin
