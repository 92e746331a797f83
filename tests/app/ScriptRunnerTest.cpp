/*
 * These tests run text scripts against a headless game and check the exit status, the error text
 * and the dumps. The fixture tests build the runner directly on a game in a temporary data folder,
 * so they can read the frame count and input state between scripts. Two tests call the line
 * splitter and the number reader on their own, and the last ones start the built program through
 * the shell and see only its status, output and files. In all of them 0 means the script ran or
 * quit, and 2 means something was refused. Script errors begin with the source name, mostly
 * followed by the line number.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "app/Game.h"
#include "app/GameCommands.h"
#include "app/ScriptRunner.h"
#include "tests/TestSupport.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

// Each test gets a fresh game at frame 0. Tests that loop over a table of cases share that one
// game, so frames run by one case still count in the next.
class ScriptRunnerTest : public ::testing::Test {
protected:
    // The runner works on this game and writes to these two streams, so the game has to exist
    // first. It is not started until the runner is attached.
    void SetUp() override {
        game = std::make_unique<Game>(ContentGameOptions(dataDir));
        runner = std::make_unique<ScriptRunner>(*game, out, err);
        game->Start();
    }
    // The runner goes before the game because it was built on a reference to it.
    void TearDown() override {
        runner.reset();
        game.reset();
    }

    // Declared first, so that it goes only after the game.
    TempDir data{"runner"};
    // This is initialised from the member above it, so the two must stay in this order.
    const std::filesystem::path dataDir = data.path();
    std::unique_ptr<Game> game;
    std::ostringstream out, err;
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ScriptRunnerTest, DumpPrintsFrameAndTime) {
    ASSERT_EQ(runner->RunText("frames 3\n# a comment\n\nwait 0.5\ndump\n", "s"), 0) << err.str();
    const auto line = nlohmann::json::parse(out.str());
    // Blank lines and comments run nothing. Half a second is 30 frames of 1/60 s, so the count is
    // 3 + 30 = 33.
    EXPECT_EQ(line["frame"], 33);
    // 33 frames of 1/60 s make 0.55 s. The tolerance is there because 1/60 has no exact binary
    // form.
    EXPECT_NEAR(line["time"].get<double>(), 0.55, 1e-4);
}

TEST_F(ScriptRunnerTest, BadLinesStopBeforeAnythingRunsAndNameTheLine) {
    // Commands have to be registered before RunText, since the check of a line needs to know its
    // command.
    AddGameCommands(*runner);
    struct Case {
        const char* script;
        const char* message;
    };
    for (const auto& c :
         std::vector<Case>{{"frames 1\nfly away\n", "s:2: unknown command \"fly\""},
                           {"frames\n", "s:1: usage: frames N"},
                           {"frames -1\n", "s:1: usage: frames N"},
                           {"dump\nwait soon\n", "s:2: usage: wait S"},
                           {"pointer down 10\n", "s:1: usage: pointer"},
                           {"pointer press 1 2\n", "s:1: usage: pointer"},
                           {"touch tap 1 2\n", "s:1: usage: touch begin|move|end|cancel X Y"},
                           {"touch end 1 2 3\n", "s:1: usage: touch"},
                           {"touch begin x 2\n", "s:1: X and Y must be numbers"},
                           {"pointer down 1e30 2\n", "s:1: X and Y must be numbers from"},
                           {"key home\n", "s:1: usage: key back|undo|redo"},
                           {"press \"Open quote\n", "s:1: unclosed quote"},
                           {"frames 1\nline 0 0 1\n", "s:2: usage: line X1 Y1 X2 Y2"},
                           {"frames 1\nline 0 0 1 x\n", "s:2: X1 Y1 X2 Y2 must be numbers from -1000 to 1000"},
                           {"frames 1\nline 0 -1000.5 1 0\n", "s:2: X1 Y1 X2 Y2 must be numbers"},
                           {"frames 1\nline nan 0 1 0\n", "s:2: X1 Y1 X2 Y2 must be numbers"},
                           {"frames 1\ndrag 0 0 1 0 2\n", "s:2: usage: drag X1 Y1 X2 Y2"},
                           {"frames 1\ndrag 0 0 1 1e4\n", "s:2: grid points must be numbers; usage: drag"},
                           {"frames 1\ndrag inf 0 1 0\n", "s:2: grid points must be numbers"},
                           {"wait-for\n", "s:1: usage: wait-for NAME [FRAMES]"},
                           {"wait-for \"Continue Button\" 0\n", "s:1: usage: wait-for NAME [FRAMES]"},
                           {"wait-for \"Continue Button\" soon\n", "s:1: usage: wait-for"},
                           {"expect board.solved true\n", "s:1: usage: expect PATH"},
                           {"expect board.solved =~ true\n", "s:1: usage: expect PATH"},
                           {"expect jar.small >= many\n", "s:1: usage: expect PATH"},
                           {"expect board.solved < true\n", "s:1: usage: expect PATH"}}) {
        err.str("");
        out.str("");
        // Read again for each case, because the game is shared by the whole table.
        const auto frameBefore = game->services.time.FrameCount();
        EXPECT_EQ(runner->RunText(c.script, "s"), 2) << c.script;
        // Only a part of the message is compared, so several cases give just the start of a usage
        // text.
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_EQ(game->services.time.FrameCount(), frameBefore) << "nothing may run: " << c.script;
        // The case "dump, wait soon" is the telling one here: its first line is valid and would
        // have printed if lines ran as they were read.
        EXPECT_TRUE(out.str().empty());
    }
}

// A press that a player could not make stops the script naming the line, as an unknown name does.
// A scenario checks what it sees line by line: a kept expectation goes on, the first broken one stops
// the run with status 2, naming its line and the value the dump held, and nothing after it runs.
TEST_F(ScriptRunnerTest, ExpectationsCompareTheDumpAndTheFirstBrokenOneStopsTheRun) {
    struct Case {
        const char* script;
        int status;
        const char* message;
    };
    // Frames add up over the table. The first case runs 2 and the fourth runs 1 before it breaks,
    // so the fifth sees frame 3. Inserting a case that runs frames changes that expected text. An
    // order comparison between a boolean and a number passes the check of the script but fails
    // when it runs, and a path that the dump lacks fails even against null.
    for (const auto& c : std::vector<Case>{
             {"frames 2\nexpect frame == 2\nexpect frame != 3\nexpect frame >= 2\nexpect frame < 2.5\n", 0, ""},
             {"expect board.solved == true\nexpect dialog.open == false\nexpect board.numbers.length == 0\n", 0, ""},
             {"expect background.world == \"The Meadow\"\nexpect background.world != Moor\n", 0, ""},
             {"frames 1\nexpect board.solved == false\nframes 50\n", 2,
              "s:2: expected board.solved == false, saw true"},
             {"expect frame > 1000\n", 2, "s:1: expected frame > 1000, saw 3"},
             {"expect board.solved >= 1\n", 2, "s:1: expected board.solved >= 1, saw true"},
             {"expect background.world == Moor\n", 2, "saw \"The Meadow\""},
             {"expect board.numbers.0.n == 3\n", 2, "s:1: expected board.numbers.0.n == 3, but the dump has no"},
             {"expect nothing.here == null\n", 2, "but the dump has no nothing.here"}}) {
        err.str("");
        const auto frameBefore = game->services.time.FrameCount();
        EXPECT_EQ(runner->RunText(c.script, "s"), c.status) << c.script << err.str();
        // The cases that succeed have an empty message, which is found in any text, so for them
        // the status is what counts.
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        if (c.status != 0) {
            // The one failing case that runs frames runs a single one before its broken line. The
            // 50 frames after it would go far past this bound.
            EXPECT_LE(game->services.time.FrameCount(), frameBefore + 1) << "nothing after it runs: " << c.script;
        }
    }
}

// Unlike a malformed line, these are refused only when the command is reached, so a "wait 3" on
// the line before has already run.
TEST_F(ScriptRunnerTest, PressesAPlayerCouldNotMakeStopTheScript) {
    struct Case {
        const char* script;
        const char* message;
    };
    // The first case has to stay first: it needs the menu at frame 0, before any fade. A name that
    // does not exist uses up its 5 frames before wait-for gives up, while an object that is not a
    // button is refused with another message, which mentions no frames.
    for (const auto& c : std::vector<Case>{
             {"press \"Continue Button\"\n", "s:1: \"Continue Button\" cannot be pressed now: it is fully transparent"},
             {"wait 3\npress \"Level Complete OK\"\n",
              "s:2: \"Level Complete OK\" cannot be pressed now: it is not interactable"},
             {"wait 3\npress \"Alert OK\"\n", "s:2: \"Alert OK\" cannot be pressed now: it is not interactable"},
             {"wait 3\npress \"Confirmation Yes\"\n", "s:2: \"Confirmation Yes\" cannot be pressed now"},
             {"wait 3\npress Puzzle\n", "s:2: \"Puzzle\" cannot be pressed now: it is not a button"},
             {"wait-for \"Level Complete OK\" 30\n",
              "s:1: \"Level Complete OK\" did not become pressable in 30 frames: it is not interactable"},
             {"wait-for Nowhere 5\n", "s:1: \"Nowhere\" did not become pressable in 5 frames: there is no object"},
             {"wait-for Puzzle\n", "s:1: \"Puzzle\" cannot be pressed: it is not a button"},
         }) {
        err.str("");
        EXPECT_EQ(runner->RunText(c.script, "s"), 2) << c.script;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

TEST_F(ScriptRunnerTest, WaitForRunsFramesUntilAPlayerCouldPress) {
    ASSERT_EQ(runner->RunText("wait-for \"Continue Button\"\n", "s"), 0) << err.str();
    // The game began at frame 0, so this is the number of frames wait-for took.
    const auto ready = game->services.time.FrameCount();
    EXPECT_GT(ready, 0u) << "the main menu fades in first";
    // Already pressable: no frame more, and the press goes through.
    ASSERT_EQ(runner->RunText("wait-for \"Continue Button\"\npress \"Continue Button\"\nframes 2\ndump\n", "s"), 0)
        << err.str();
    const auto line = nlohmann::json::parse(out.str());
    // A wait-for that is already met adds no frame and neither does press, so only "frames 2"
    // counts.
    EXPECT_EQ(line["frame"], ready + 2);
    // With no puzzle in play the dump reports the board as solved, as the expectation test shows,
    // so false means the button really started one.
    EXPECT_FALSE(line["board"]["solved"].get<bool>()) << "the puzzle is in play";
}

// No fixed wait stands between play and press: wait-for runs whatever frames the hint button
// needs. The two seconds afterwards give the hint time to act before the dump.
TEST_F(ScriptRunnerTest, WaitForLetsAScriptPressAsSoonAsAPlayerCould) {
    AddGameCommands(*runner);
    ASSERT_EQ(
        runner->RunText("play \"The Bayou\" 0\nwait-for \"Hint Button\"\npress \"Hint Button\"\nwait 2\ndump\n", "s"),
        0)
        << err.str();
    EXPECT_FALSE(nlohmann::json::parse(out.str())["board"]["lines"].empty()) << "the hint laid its line";
}

TEST_F(ScriptRunnerTest, AScriptThatCannotBeReadIsAnErrorNotAnEmptyRun) {
    // The second path is a folder. On Linux a folder can be opened as a file and fails only when
    // read, so checking the opening alone would let it pass as an empty script.
    for (const auto& path : {dataDir / "missing.txt", dataDir}) {
        err.str("");
        EXPECT_EQ(runner->RunFile(path), 2) << path;
        // The message starts with the path and has no line number, since no line was reached.
        EXPECT_NE(err.str().find(path.string() + ": cannot read the script"), std::string::npos) << err.str();
    }
}

TEST_F(ScriptRunnerTest, QuittingEndsTheScriptWithSuccess) {
    // A command is a pair of callables that both return a string, where an empty one means no
    // objection. The second does the work.
    runner->AddCommand("leave", {[](const auto&) { return std::string(); },
                                 [this](const auto&) {
                                     game->services.app.Quit();
                                     return std::string();
                                 }});
    const auto frameBefore = game->services.time.FrameCount();
    EXPECT_EQ(runner->RunText("frames 1\nleave\nframes 5\ndump\n", "s"), 0) << err.str();
    // Only the frame before "leave" counts. The 5 frames and the dump after it are dropped, yet
    // the status stays 0.
    EXPECT_EQ(game->services.time.FrameCount(), frameBefore + 1);
    EXPECT_TRUE(out.str().empty());
}

TEST_F(ScriptRunnerTest, PointerAndTouchStateHoldUntilChanged) {
    auto& input = game->services.input;
    // Pointer commands change the input at once and run no frame, so the state can be read
    // straight after RunText.
    ASSERT_EQ(runner->RunText("pointer down 100 200\n", "s"), 0);
    EXPECT_TRUE(input.pointerHeld);
    EXPECT_TRUE(input.pointerPressed);
    // The frame that runs first clears the pressed flag, which lasts for one frame, while held
    // stays set until "pointer up".
    ASSERT_EQ(runner->RunText("frames 1\npointer move 110 200\n", "s"), 0);
    EXPECT_TRUE(input.pointerHeld);
    EXPECT_FALSE(input.pointerPressed);
    EXPECT_EQ(input.pointerPosition, (Vec2{110, 200}));
    ASSERT_EQ(runner->RunText("pointer up 110 200\n", "s"), 0);
    EXPECT_TRUE(input.pointerReleased);
    EXPECT_FALSE(input.pointerHeld);

    // A touch goes through its phases in step with frames: Began becomes Stationary after one
    // frame, a move makes it Moved, and an ended touch stays listed until the next frame removes
    // it.
    ASSERT_EQ(runner->RunText("frames 1\ntouch begin 5 6\n", "s"), 0);
    ASSERT_EQ(input.touches.size(), 1u);
    EXPECT_EQ(input.touches[0].phase, TouchPhase::Began);
    ASSERT_EQ(runner->RunText("frames 1\n", "s"), 0);
    EXPECT_EQ(input.touches[0].phase, TouchPhase::Stationary);
    ASSERT_EQ(runner->RunText("touch move 7 8\n", "s"), 0);
    EXPECT_EQ(input.touches[0].phase, TouchPhase::Moved);
    ASSERT_EQ(runner->RunText("frames 1\ntouch end 7 8\n", "s"), 0);
    EXPECT_EQ(input.touches[0].phase, TouchPhase::Ended);
    // This frame is the one in which the game can still see the Ended phase. The list is empty
    // only after it.
    ASSERT_EQ(runner->RunText("frames 1\n", "s"), 0);
    EXPECT_TRUE(input.touches.empty());
}

TEST(ScriptLineTest, NumbersAreReadFromTheirWordWithinTheLimit) {
    const std::vector<std::string> words{"cmd", "1.5", "-1000", "1000", "1000.01", "two", "1e400"};
    struct Case {
        size_t first, count;
        bool ok;
    };
    // Both limits are included, so -1000 and 1000 pass, while 1000.01 spoils the range that starts
    // at word 1 and takes 4. 1e400 is too large even for a double. Seven words end at index 6, so
    // asking for 2 from there runs past the end, but asking for none at index 7 is fine.
    for (const auto& c : std::vector<Case>{
             {1, 3, true}, {2, 2, true}, {1, 4, false}, {5, 1, false}, {6, 1, false}, {6, 2, false}, {7, 0, true}}) {
        // Without an output array the call only checks the words.
        EXPECT_EQ(ParseScriptNumbers(words, c.first, c.count, 1000), c.ok) << c.first << " " << c.count;
    }
    float out[3] = {};
    ASSERT_TRUE(ParseScriptNumbers(words, 1, 3, 1000, out));
    EXPECT_EQ(out[0], 1.5f);
    EXPECT_EQ(out[1], -1000.0f);
    EXPECT_EQ(out[2], 1000.0f);
}

TEST(ScriptLineTest, QuotedWordsKeepTheirSpaces) {
    std::vector<std::string> words;
    // The quotes join two words into one and are not kept, and everything from the # on is
    // dropped.
    ASSERT_TRUE(SplitScriptLine("play \"The Bayou\" 3  # third", words));
    EXPECT_EQ(words, (std::vector<std::string>{"play", "The Bayou", "3"}));
    EXPECT_FALSE(SplitScriptLine("play \"The Bayou 3", words));
}

TEST(CommandLineTest, ThreeLineScriptPrintsADumpAndBadScriptsExitWithTwo) {
    const TempDir work{"cli"};
    const auto& dir = work.path();
    const auto script = dir / "s.txt";
    // The unnamed stream closes at the end of this statement, so the script is on disk before the
    // program starts.
    std::ofstream(script) << "frames 2\nwait 0.1\ndump\n";
    const std::string base =
        std::string(LUMKIN_EXE) + " --headless --seed 1 --data-dir " + (dir / "data").string() + " --script ";
    FILE* pipe = ::popen((base + script.string()).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    // One byte is left unread and the buffer starts zeroed, so it can also be printed as a C
    // string when a check fails.
    char buffer[4096] = {};
    const size_t n = std::fread(buffer, 1, sizeof(buffer) - 1, pipe);
    // pclose, like std::system below, returns a wait status, from which WEXITSTATUS takes the exit
    // code.
    const int status = ::pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 0) << buffer;
    // With exceptions off, bad JSON gives a value that is not an object instead of throwing. The
    // whole output is parsed, so any extra text on standard output would fail here too.
    const auto line = nlohmann::json::parse(std::string(buffer, n), nullptr, false);
    ASSERT_TRUE(line.is_object()) << buffer;
    // 0.1 s is 6 frames, and 2 + 6 = 8.
    EXPECT_EQ(line["frame"], 8);

    std::ofstream(script) << "frames 1\nnonsense\n";
    EXPECT_EQ(WEXITSTATUS(std::system((base + script.string() + " 2>/dev/null").c_str())), 2);
    EXPECT_EQ(WEXITSTATUS(std::system((std::string(LUMKIN_EXE) + " --help >/dev/null").c_str())), 0);
    EXPECT_EQ(WEXITSTATUS(std::system((std::string(LUMKIN_EXE) + " --version >/dev/null").c_str())), 0);
    // Every option reads alike in the help: its name, the word for its value, what it does.
    FILE* help = ::popen((std::string(LUMKIN_EXE) + " --help").c_str(), "r");
    ASSERT_NE(help, nullptr);
    std::string text;
    // The full buffer is used here without a terminator, which works because append is given the
    // byte count.
    for (size_t got = 0; (got = std::fread(buffer, 1, sizeof(buffer), help)) > 0;) text.append(buffer, got);
    ::pclose(help);
    EXPECT_NE(text.find("  --soak N  "), std::string::npos) << text;
    EXPECT_EQ(text.find(":INT"), std::string::npos) << text;
    // One status for every kind of bad command line.
    for (const char* args :
         {" --no-such-option", " --frames many", " --size 10x10", " extra words", " --headless", " --seed"}) {
        // Each argument text begins with a space because it is joined directly to the program's
        // path.
        EXPECT_EQ(WEXITSTATUS(std::system((std::string(LUMKIN_EXE) + args + " >/dev/null 2>&1").c_str())), 2) << args;
    }
}

// A screenshot replaces only a regular file or takes a new name; a pipe or a link keeps what it is.
TEST(CommandLineTest, ShotWritesOnlyToARegularFileOrANewName) {
    const TempDir work{"shot"};
    const auto& dir = work.path();
    const auto target = dir / "target.txt";
    // Known content shows later whether a shot was written through the link.
    WriteBytes(target, "keep me");
    std::filesystem::create_symlink(target, dir / "link.png");
    // Opening a pipe for writing waits for a reader, and there is none. The program has to check
    // the kind of file before it opens it, or this test would hang.
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    // Writes a one-shot script for the name, runs the program and returns its exit code. The error
    // file is overwritten on every run, so it holds only the latest messages.
    auto shot = [&](const std::string& name) {
        std::ofstream(dir / "s.txt") << "frames 2\nshot " << (dir / name).string() << "\n";
        const std::string command = std::string(LUMKIN_EXE) + " --headless --size 54x96 --data-dir '" +
                                    (dir / "data").string() + "' --script '" + (dir / "s.txt").string() +
                                    "' >/dev/null 2>'" + (dir / "err.txt").string() + "'";
        return WEXITSTATUS(std::system(command.c_str()));
    };
    EXPECT_EQ(shot("pipe.png"), 2);
    EXPECT_NE(ReadBytes(dir / "err.txt").find("not a regular file"), std::string::npos) << ReadBytes(dir / "err.txt");
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe.png"));
    EXPECT_EQ(shot("link.png"), 2);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.png"));
    EXPECT_EQ(ReadBytes(target), "keep me");

    ASSERT_EQ(shot("new.png"), 0) << ReadBytes(dir / "err.txt");
    // A PNG file starts with one non-text byte followed by the letters PNG, so the check skips the
    // first byte.
    EXPECT_EQ(ReadBytes(dir / "new.png").substr(1, 3), "PNG");
    // The second shot finds the regular file left by the first and has to replace it.
    ASSERT_EQ(shot("new.png"), 0) << ReadBytes(dir / "err.txt");
    // symlink_status does not follow links, so this looks at the name itself and not at what it
    // might point to.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / "new.png")));
}

}  // namespace
}  // namespace lumkin

namespace lumkin {
namespace {

// Analytics reach a file only when one is named, one JSON object a line.
TEST(CommandLineTest, AnalyticsLogGetsOneJsonLineAnEventOnlyWhenAsked) {
    const TempDir work{"analytics"};
    const auto& dir = work.path();
    const auto script = dir / "s.txt";
    std::ofstream(script) << "play \"The Meadow\" 0\nframes 2\n";
    const auto log = dir / "events.jsonl";
    const std::string base = std::string(LUMKIN_EXE) + " --headless --seed 1 --script " + script.string() +
                             " --data-dir " + (dir / "data").string();
    // The same command runs twice and differs only in the log option, so the events in the second
    // run's file come from that option.
    ASSERT_EQ(WEXITSTATUS(std::system((base + " >/dev/null").c_str())), 0);
    EXPECT_FALSE(std::filesystem::exists(log));
    ASSERT_EQ(WEXITSTATUS(std::system((base + " --analytics-log " + log.string() + " >/dev/null").c_str())), 0);
    std::ifstream in(log);
    std::string text;
    int lines = 0;
    while (std::getline(in, text)) {
        // Each line is parsed alone, so an event spread over several lines would fail.
        const auto event = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(event.is_object()) << text;
        EXPECT_TRUE(event["event"].is_string()) << text;
        EXPECT_TRUE(event["parameters"].is_object()) << text;
        ++lines;
    }
    EXPECT_GE(lines, 1) << "starting a puzzle sends an event";
}

}  // namespace
}  // namespace lumkin
