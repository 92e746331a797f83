// lumkin-solve: answers as JSON, plays a solve with --steps, and refuses input it cannot read with
// exit status 2 and a message, never an answer.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// status is -1 when the command did not exit normally, a value no exit code can take. out holds
// standard output only; messages go to the file that stderrText reads.
struct ToolRun {
    int status = -1;
    std::string out;
};

class LumkinSolveToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory bears the test's name, so tests run side by side do not overwrite each
        // other's p.json or stderr. It is not emptied first: files of an earlier run stay until
        // written again.
        _dir = std::filesystem::path(LUMKIN_BINARY_DIR) / "test-lumkin-solve" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(_dir);
    }

    std::string file(const std::string& name, const std::string& text) {
        const auto path = _dir / name;
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the tool starts. A name used twice is overwritten, which lets a loop reuse
        // bad.json.
        std::ofstream(path) << text;
        return path.string();
    }

    ToolRun run(const std::string& args) {
        ToolRun result;
        // The shell splits args at spaces and empties the stderr file on each run, so stderrText
        // must be read before the next run.
        const std::string command = std::string(LUMKIN_SOLVE_EXE) + " " + args + " 2>" + (_dir / "stderr").string();
        FILE* pipe = popen(command.c_str(), "r");
        std::array<char, 4096> buffer{};
        std::size_t got = 0;
        // The pipe is read to its end before pclose; closing it early could kill a tool still
        // writing and spoil its exit status.
        while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
            result.out.append(buffer.data(), got);
        }
        const int status = pclose(pipe);
        // pclose returns a wait status, not the exit code: on Linux an exit with 2 comes back as
        // 512.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    std::string stderrText() {
        std::ifstream in(_dir / "stderr");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path _dir;
};

// Two columns of islands: 2-4-2 along the bottom, 2-2 above the right half.
const char* PUZZLE = R"({"width":5,"height":3,"points":[{"x":0,"y":0,"n":2},{"x":2,"y":0,"n":4},)"
                     R"({"x":4,"y":0,"n":2},{"x":2,"y":2,"n":2},{"x":4,"y":2,"n":2}],"difficulty":1})";

TEST_F(LumkinSolveToolTest, AnswersForTheEmptyBoard) {
    const auto result = run(file("p.json", PUZZLE));
    ASSERT_EQ(result.status, 0) << stderrText();
    const auto json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["err"], false);
    // The 2 at (0,0) has one neighbour, (2,0), so both its strands must go there.
    EXPECT_EQ(json["hint"]["x"], 0.0);
    EXPECT_EQ(json["hint"]["y"], 0.0);
    EXPECT_EQ(json["hint"]["lines"], nlohmann::json::parse(R"([{"x1":0,"y1":0,"x2":2,"y2":0,"count":2}])"));
    // After that double the 4 has two strands left. Sending both the same way would cut off a pair
    // of islands, so one goes right and one up, and singles close the square: one double and four
    // singles.
    EXPECT_EQ(json["solution"].size(), 5u);
}

TEST_F(LumkinSolveToolTest, StepsSolveFromTheEmptyBoard) {
    const auto result = run(file("p.json", PUZZLE) + " --steps");
    ASSERT_EQ(result.status, 0) << stderrText();
    std::istringstream lines(result.out);
    std::string line;
    int steps = 0;
    nlohmann::json last;
    while (std::getline(lines, line)) {
        // Output is one JSON object per line. Those with a step member must count 1, 2, 3 without
        // a gap; the last line sums up the solve, and its steps must equal the number seen.
        last = nlohmann::json::parse(line);
        if (last.contains("step")) {
            EXPECT_EQ(last["step"], ++steps);
        }
    }
    EXPECT_EQ(last["solved"], true);
    EXPECT_EQ(last["err"], false);
    EXPECT_EQ(last["steps"], steps);
    EXPECT_EQ(last["trialHints"], 2);
}

TEST_F(LumkinSolveToolTest, BoardLinesAreTakenAsFixed) {
    const auto board = file("b.json", R"({"lines":[{"x1":2,"y1":0,"x2":0,"y2":0,"count":1}]})");
    auto result = run(file("p.json", PUZZLE) + " --board " + board);
    ASSERT_EQ(result.status, 0) << stderrText();
    auto json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["err"], false);
    // A hint's count is the line's total, not the strands to add: the board has one here, and the
    // answer says 2.
    EXPECT_EQ(json["hint"]["lines"][0]["count"], 2);

    // A double line where the 2 at (4,0) can only hold its line upwards: contradiction.
    const auto wrong = file("w.json", R"({"lines":[{"x1":2,"y1":0,"x2":2,"y2":2,"count":2},)"
                                      R"({"x1":2,"y1":2,"x2":4,"y2":2,"count":2}]})");
    // Two doubles meet at (2,2), whose number is 2, so it would hold four strands. A contradictory
    // board still gets an answer, with err set and exit status 0, unlike one that cannot be read.
    result = run(file("p.json", PUZZLE) + " --board " + wrong);
    ASSERT_EQ(result.status, 0) << stderrText();
    json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["err"], true);
}

TEST_F(LumkinSolveToolTest, BadInputExitsWithTwo) {
    const auto puzzle = file("p.json", PUZZLE);
    // An empty puzzle text stands for PUZZLE, an empty board text for no --board. Against PUZZLE's
    // islands, (0,0)-(4,0) skips over (2,0), (0,2) holds no island, and the last case gives one
    // line twice, from opposite ends.
    const struct {
        const char* name;
        std::string puzzle;
        std::string board;
    } cases[] = {
        {"not json", "{", ""},
        {"no points member", R"({"width":3,"height":3})", ""},
        {"point without x", R"({"width":3,"height":3,"points":[{"y":0,"n":1},{"x":2,"y":0,"n":1}]})", ""},
        {"zero width", R"({"width":0,"height":3,"points":[]})", ""},
        {"outside the grid", R"({"width":3,"height":3,"points":[{"x":0,"y":0,"n":1},{"x":3,"y":0,"n":1}]})", ""},
        {"two on one spot", R"({"width":3,"height":3,"points":[{"x":0,"y":0,"n":1},{"x":0,"y":0,"n":1}]})", ""},
        {"island alone",
         R"({"width":3,"height":3,"points":[{"x":0,"y":0,"n":1},{"x":2,"y":0,"n":1},{"x":1,"y":2,"n":1}]})", ""},
        {"board not json", "", "nope"},
        {"board without lines", "", R"({"line":[]})"},
        {"board line not neighbours", "", R"({"lines":[{"x1":0,"y1":0,"x2":4,"y2":0,"count":1}]})"},
        {"board line to nothing", "", R"({"lines":[{"x1":0,"y1":0,"x2":0,"y2":2,"count":1}]})"},
        {"board line missing count", "", R"({"lines":[{"x1":0,"y1":0,"x2":2,"y2":0}]})"},
        {"board count three", "", R"({"lines":[{"x1":0,"y1":0,"x2":2,"y2":0,"count":3}]})"},
        {"board line twice", "",
         R"({"lines":[{"x1":0,"y1":0,"x2":2,"y2":0,"count":1},{"x1":2,"y1":0,"x2":0,"y2":0,"count":2}]})"},
    };
    for (const auto& c : cases) {
        std::string args = c.puzzle.empty() ? puzzle : file("bad.json", c.puzzle);
        if (!c.board.empty()) {
            args += " --board " + file("board.json", c.board);
        }
        // Both modes must refuse before printing anything: --steps may not show some steps and
        // then fail.
        for (const char* mode : {"", " --steps"}) {
            const auto result = run(args + mode);
            EXPECT_EQ(result.status, 2) << c.name << mode;
            EXPECT_TRUE(result.out.empty()) << c.name << mode;
            EXPECT_NE(stderrText().find("lumkin-solve:"), std::string::npos) << c.name << mode;
        }
    }
    EXPECT_EQ(run(puzzle + " --board /nonexistent/board.json").status, 2);
    EXPECT_EQ(run("/nonexistent/puzzle.json").status, 2);
    EXPECT_EQ(run("").status, 2);
}

}  // namespace

// One run takes seven puzzles and prints a line for each. An unreadable one gets an error line and
// turns the exit status to 2, but does not stop those after it.
TEST_F(LumkinSolveToolTest, ExactAnswersEveryPuzzleInOrderAndNamesTheUnreadable) {
    // These two puzzles differ only in width, and the islands fit both, so they pin the limit: 100
    // is read, 101 is refused.
    std::string big = R"({"width":100,"height":100,"points":[{"x":0,"y":0,"n":2},{"x":99,"y":0,"n":2}]})";
    std::string tooBig = R"({"width":101,"height":100,"points":[{"x":0,"y":0,"n":2},{"x":99,"y":0,"n":2}]})";
    const std::vector<std::string> paths = {
        file("unique.json", PUZZLE),
        file("several.json", R"({"width":3,"height":3,"points":[{"x":0,"y":0,"n":3},{"x":2,"y":0,"n":3},)"
                             R"({"x":0,"y":2,"n":3},{"x":2,"y":2,"n":3}]})"),
        file("none.json", R"({"width":3,"height":1,"points":[{"x":0,"y":0,"n":1},{"x":2,"y":0,"n":2}]})"),
        file("broken.json", "{\"width\":"),
        file("big.json", big),
        file("toobig.json", tooBig),
        (_dir / "missing.json").string(),
    };
    std::string args = "--exact --budget-ms 60000";
    for (const auto& p : paths) args += " " + p;
    const auto result = run(args);
    EXPECT_EQ(result.status, 2);
    std::vector<nlohmann::json> lines;
    std::istringstream out(result.out);
    for (std::string line; std::getline(out, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), paths.size()) << result.out;
    for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(lines[i]["puzzle"], paths[i]);

    EXPECT_EQ(lines[0]["verdict"], "unique");
    EXPECT_EQ(lines[0]["solution"].size(), 5u);
    EXPECT_FALSE(lines[0].contains("second"));
    EXPECT_TRUE(lines[0]["ms"].is_number());
    // Four 3s in a square: each corner needs a double and a single, so the doubles lie on either
    // the horizontal or the vertical sides, which makes two solutions of four lines.
    EXPECT_EQ(lines[1]["verdict"], "several");
    EXPECT_EQ(lines[1]["solution"].size(), 4u);
    EXPECT_EQ(lines[1]["second"].size(), 4u);
    EXPECT_NE(lines[1]["solution"], lines[1]["second"]);
    EXPECT_EQ(lines[1]["solution"][0].size(), 5u);  // x1, y1, x2, y2, count
    // The 1 and the 2 share their only line, which cannot have one strand and two at once.
    EXPECT_EQ(lines[2]["verdict"], "none");
    EXPECT_FALSE(lines[2].contains("solution"));
    EXPECT_EQ(lines[4]["verdict"], "unique");
    EXPECT_EQ(lines[4]["solution"], nlohmann::json::parse(R"([{"x1":0,"y1":0,"x2":99,"y2":0,"count":2}])"));
    const std::string errors = stderrText();
    for (const size_t bad : {3u, 5u, 6u}) {
        EXPECT_TRUE(lines[bad].contains("error")) << lines[bad];
        EXPECT_FALSE(lines[bad].contains("verdict")) << lines[bad];
        EXPECT_NE(errors.find(paths[bad]), std::string::npos) << errors;
    }
}

TEST_F(LumkinSolveToolTest, ExactTakesNoBoard) {
    const auto puzzle = file("p.json", PUZZLE);
    EXPECT_EQ(run("--exact " + puzzle + " --board " + puzzle).status, 2);
    // Without --exact a second puzzle is refused.
    EXPECT_EQ(run(puzzle + " " + puzzle).status, 2);
    EXPECT_EQ(run("--exact --budget-ms -1 " + puzzle).status, 2);
}
