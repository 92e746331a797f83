// The puzzle of the day and a share code played in the headless game: the day's solve lands in the
// progress file, adds a lumkin and counts in the streak; a code opens its puzzle, a bad one stops the
// script with the player's message; the worlds' progress is untouched by both.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "shell/DailyPuzzle.h"
#include "shell/ShareCode.h"
#include "solver/Solver.h"
#include "solver/SolverInput.h"
#include "tests/integration/HeadlessRun.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;
namespace fs = std::filesystem;

// The runner's lines that draw the puzzle's solution.
std::string solutionLines(const Puzzle& puzzle) {
    const SolveResult solved = Solver::Solve(ToSolverPoints(puzzle.points), nullptr);
    EXPECT_FALSE(solved.err);
    std::ostringstream script;
    for (const auto& l : solved.solution) {
        for (int i = 0; i < l.Count; ++i) {
            script << "line " << l.Coordinate1.X << ' ' << l.Coordinate1.Y << ' ' << l.Coordinate2.X << ' '
                   << l.Coordinate2.Y << "\n";
        }
    }
    return script.str();
}

TEST(DailyPlay, TheDaysSolveIsKeptCountedInTheStreakAndAddsALumkin) {
    if (!fs::exists(fs::path(LUMKIN_CONTENT_DIR) / "Puzzles/small-easy.zip")) GTEST_SKIP() << "no archives yet";
    TempDir work{"daily-play"};
    std::ostringstream script;
    const CalendarDate day{2027, 3, 1};
    script << "daily 2027-03-01\nframes 2\ndump\n"
           << solutionLines(MakeDailyPuzzle(day)) << "frames 2\npress \"Level Complete OK\"\nframes 2\ndump\n";
    GameRun run = RunHeadlessGame(work.path(), script.str(), "--seed 1");
    ASSERT_EQ(run.status, 0) << run.err;
    auto dumps = JsonLines(run.out);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["daily"]["date"], "2027-03-01");
    EXPECT_EQ(dumps[0]["daily"]["code"], EncodeShareCode(MakeDailyPuzzle(day)));
    EXPECT_EQ(dumps[0]["board"]["solved"], false);
    EXPECT_EQ(dumps[1]["board"]["solved"], true);
    EXPECT_EQ(dumps[1]["daily"]["solvedDays"], nlohmann::json::array({"2027-03-01"}));
    EXPECT_EQ(dumps[1]["progress"]["totalSolved"], 1);
    EXPECT_EQ(dumps[1]["progress"]["completedLevels"], nlohmann::json::object());
    EXPECT_EQ(dumps[1]["progress"]["selectedWorld"], "The Meadow");
    EXPECT_EQ(dumps[1]["progress"]["selectedPuzzle"], 0);

    // The file keeps the day; an old file's members and a newer game's come through a save untouched.
    const std::string file = ReadBytes(work.path() / "data" / "progress");
    auto json = nlohmann::json::parse(file);
    EXPECT_EQ(json["daily"]["solvedDays"], nlohmann::json::array({"2027-03-01"}));
    json["fromANewerGame"] = {{"kept", true}};
    WriteBytes(work.path() / "data" / "progress", json.dump());

    // A replay of the same day adds nothing; a code opens the day's puzzle as any other.
    const std::string code = EncodeShareCode(MakeDailyPuzzle(day));
    run = RunHeadlessGame(work.path(),
                          "daily 2027-03-01\n" + solutionLines(MakeDailyPuzzle(day)) +
                              "frames 2\npress \"Level Complete OK\"\nframes 2\ncode " + code + "\nframes 2\ndump\n",
                          "--seed 1");
    ASSERT_EQ(run.status, 0) << run.err;
    dumps = JsonLines(run.out);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["progress"]["totalSolved"], 1);
    EXPECT_EQ(dumps[0]["board"]["solved"], false);
    EXPECT_EQ(dumps[0]["daily"]["code"], code);
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(work.path() / "data" / "progress"))["fromANewerGame"]["kept"], true);
}

// The player's way in: the Daily button, the calendar screen, today's puzzle made while the frames
// go on (the worker takes real time: the script waits for the bar), then in play with the main
// menu out of the way.
TEST(DailyPlay, TheDailyScreenPlaysTodaysPuzzle) {
    if (!fs::exists(fs::path(LUMKIN_CONTENT_DIR) / "Puzzles/small-easy.zip")) GTEST_SKIP() << "no archives yet";
    TempDir work{"daily-screen"};
    const GameRun run =
        RunHeadlessGame(work.path(),
                        "wait-for \"Daily Button\"\npress \"Daily Button\"\nwait-for \"Play Today Button\"\n"
                        "press \"Play Today Button\"\ndump\nwait-for \"Close Button\" 100000\ndump\n",
                        "--seed 1");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto dumps = JsonLines(run.out);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["menu"]["menu"], "Daily");
    EXPECT_GT(dumps[0]["frame"].get<int>(), 0);
    const auto& playing = dumps[1];
    EXPECT_EQ(playing["daily"]["making"], false) << run.out;
    EXPECT_EQ(playing["board"]["solved"], false);
    EXPECT_EQ(playing["menu"]["menu"], "Main");
    EXPECT_EQ(playing["menu"]["isVisible"], false);
    const auto today = ParseDate(playing["daily"]["date"].get<std::string>());
    ASSERT_TRUE(today);
    EXPECT_EQ(playing["daily"]["code"], EncodeShareCode(MakeDailyPuzzle(*today)));
}

// Share copies today's code and says so; a game started with a code (the page's #p=CODE, --code)
// opens it, or tells the player what is wrong with it.
TEST(DailyPlay, ShareCopiesTodaysCodeAndAStartCodeOpens) {
    if (!fs::exists(fs::path(LUMKIN_CONTENT_DIR) / "Puzzles/small-easy.zip")) GTEST_SKIP() << "no archives yet";
    TempDir work{"daily-share"};
    GameRun run = RunHeadlessGame(work.path(),
                                  "wait-for \"Daily Button\"\npress \"Daily Button\"\nwait-for \"Share Button\"\n"
                                  "press \"Share Button\"\nwait-for \"Alert OK\" 100000\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    auto dumps = JsonLines(run.out);
    ASSERT_EQ(dumps.size(), 1u);
    const auto today = ParseDate(dumps[0]["daily"]["date"].get<std::string>());
    ASSERT_TRUE(today);
    const std::string code = EncodeShareCode(MakeDailyPuzzle(*today));
    EXPECT_NE(dumps[0]["dialog"]["alert"]["text"].get<std::string>().find(code), std::string::npos);
    EXPECT_EQ(dumps[0]["board"]["solved"], true) << "sharing plays nothing";

    run = RunHeadlessGame(work.path(), "frames 2\ndump\n", "--code " + code);
    dumps = JsonLines(run.out);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["daily"]["code"], code);
    run = RunHeadlessGame(work.path(), "frames 2\ndump\n", "--code " + code.substr(1));
    dumps = JsonLines(run.out);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["board"]["solved"], true);
    EXPECT_EQ(dumps[0]["dialog"]["alert"]["shown"], true);
}

TEST(DailyPlay, ABadCodeOrDateStopsTheScriptSayingWhy) {
    if (!fs::exists(fs::path(LUMKIN_CONTENT_DIR) / "Puzzles/small-easy.zip")) GTEST_SKIP() << "no archives yet";
    TempDir work{"daily-bad"};
    GameRun run = RunHeadlessGame(work.path(), "code 461GS0NT28S6VXB2SHB41\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("mistyped"), std::string::npos) << run.err;
    run = RunHeadlessGame(work.path(), "daily 2027-02-30\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("daily YYYY-MM-DD"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace lumkin
