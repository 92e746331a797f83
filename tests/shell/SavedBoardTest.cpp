// The board in play survives quitting: kept with the progress while the player draws and at quit,
// laid again by Continue on the same puzzle, and dropped without a word when it no longer fits.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GameCommands.h"
#include "app/ScriptRunner.h"
#include "board/LineController.h"
#include "board/NumberController.h"
#include "board/PuzzleController.h"
#include "shell/ProgressController.h"
#include "tests/TestSupport.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

struct Session {
    explicit Session(const std::filesystem::path& dir) : game(ContentGameOptions(dir)), runner(game, out, err) {
        AddGameCommands(runner);
        game.Start();
        board = game.scene->FindController<PuzzleController>("Puzzle");
        progress = game.scene->FindController<ProgressController>("State");
    }
    void run(const std::string& script) { ASSERT_EQ(runner.RunText(script, "s"), 0) << err.str(); }
    // Lines as "x1,y1-x2,y2:count+try", each once.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& [x, column] : board->Lines()) {
            for (const auto& [y, list] : column) {
                for (const LineController* l : list) {
                    if (l->From != Vec2(float(x), float(y))) continue;
                    out.push_back(std::to_string(int(l->From.x)) + "," + std::to_string(int(l->From.y)) + "-" +
                                  std::to_string(int(l->To.x)) + "," + std::to_string(int(l->To.y)) + ":" +
                                  std::to_string(l->Count) + "+" + std::to_string(l->TryCount));
                }
            }
        }
        return out;
    }
    Game game;
    std::ostringstream out, err;
    ScriptRunner runner;
    PuzzleController* board;
    ProgressController* progress;
};

// Two lines of the first Bayou puzzle that stand together in every solution checked here: the numbers
// and their neighbours, read from the puzzle itself.
std::vector<std::pair<Vec2, Vec2>> twoPairs(const PuzzleController& board) {
    std::vector<std::pair<Vec2, Vec2>> pairs;
    for (const auto* n : board.Numbers()) {
        for (const auto* m : n->adjacentNumbers) {
            if (!m || m->x < n->x || m->y < n->y) continue;
            // Parallel to the first and apart from its numbers, so that the two can never cross or
            // overfill a number.
            bool crosses = false;
            for (const auto& [a, b] : pairs) {
                crosses = crosses || (a.x == b.x) != (n->x == m->x) || a == Vec2(n->x, n->y) || b == Vec2(n->x, n->y) ||
                          a == Vec2(m->x, m->y) || b == Vec2(m->x, m->y);
            }
            if (!crosses && pairs.size() < 2 && n->n >= 2 && m->n >= 2)
                pairs.emplace_back(Vec2(n->x, n->y), Vec2(m->x, m->y));
        }
    }
    return pairs;
}

TEST(SavedBoardTest, AQuitMidPuzzleContinuesWhereItLeftOff) {
    TempDir data("board");
    std::vector<std::string> before;
    {
        Session s(data.path());
        s.run("frames 70\nplay \"The Bayou\" 0\nframes 10\n");
        const auto pairs = twoPairs(*s.board);
        ASSERT_EQ(pairs.size(), 2u);
        s.board->AddLine(pairs[0].first, pairs[0].second);
        s.board->AddLine(pairs[0].first, pairs[0].second);  // a double
        s.board->SetTryMode(true);
        s.board->AddLine(pairs[1].first, pairs[1].second);  // tentative
        before = s.lines();
        ASSERT_EQ(before.size(), 2u);
        // Quit at once, before the once-a-second save: the quit keeps it.
    }
    Session s(data.path());
    ASSERT_TRUE(s.progress->Board().has_value());
    s.run("frames 70\npress \"Continue Button\"\nframes 2\n");
    EXPECT_EQ(s.lines(), before);
    EXPECT_TRUE(s.board->TryMode());
    s.run("frames 2\n");
    EXPECT_EQ(s.out.str().find("error"), std::string::npos);
    ASSERT_EQ(s.runner.RunText("dump\n", "d"), 0);
    EXPECT_NE(s.out.str().find("\"tryMode\":true"), std::string::npos) << "the bar shows try mode too";

    // Closing the puzzle forgets its board.
    s.board->DestroyPuzzle();
    EXPECT_FALSE(s.progress->Board().has_value());
}

TEST(SavedBoardTest, ABoardThatDoesNotFitIsDroppedAndTheProgressKept) {
    struct Case {
        const char* name;
        std::string board;  // the "board" member, or empty for none
        size_t lines;
    };
    // The first Bayou puzzle's islands are read at run time; these use the real first two islands of
    // row and column when they fit and deliberately wrong ones when they must not.
    const std::vector<Case> cases{
        {"an older file without a board", "", 0},
        {"another puzzle's board", R"({"world":"The Bayou","puzzle":5,"tryMode":false,"lines":[]})", 0},
        {"a line between islands that are not neighbours",
         R"({"world":"The Bayou","puzzle":0,"tryMode":false,"lines":[[0,0,6,6,1,0]]})", 0},
        {"three strands", R"({"world":"The Bayou","puzzle":0,"tryMode":false,"lines":[[@A,2,1]]})", 0},
        {"a tentative strand outside try mode",
         R"({"world":"The Bayou","puzzle":0,"tryMode":false,"lines":[[@A,0,1]]})", 0},
        {"a sound board", R"({"world":"The Bayou","puzzle":0,"tryMode":false,"lines":[[@A,1,0]]})", 1},
        {"not a board at all", R"({"world":3})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data("board-fit");
        // Learn a real pair of neighbours of the puzzle.
        std::string pair;
        {
            Session probe(data.path());
            probe.run("frames 2\nplay \"The Bayou\" 0\nframes 2\n");
            for (const auto* n : probe.board->Numbers()) {
                for (const auto* m : n->adjacentNumbers) {
                    if (m && pair.empty()) {
                        pair = std::to_string(n->x) + "," + std::to_string(n->y) + "," + std::to_string(m->x) + "," +
                               std::to_string(m->y);
                    }
                }
            }
            probe.board->DestroyPuzzle();
        }
        std::string board = c.board;
        if (auto at = board.find("@A"); at != std::string::npos) board.replace(at, 2, pair);
        const std::string file = R"({"version":1,"selectedWorld":"The Bayou","selectedPuzzle":0,)"
                                 R"("completedLevels":{"The Meadow":[0,1]})" +
                                 (board.empty() ? std::string() : ",\"board\":" + board) + "}";
        WriteBytes(data.path() / "progress", file);
        Session s(data.path());
        EXPECT_TRUE(s.game.services.notices.empty()) << "no message";
        EXPECT_EQ(s.progress->GetSolvedCount("The Meadow"), 2) << "the progress is kept";
        s.run("frames 70\npress \"Continue Button\"\nframes 2\n");
        EXPECT_EQ(s.lines().size(), c.lines);
    }
}

// The last line the runner's dump printed.
nlohmann::json lastDump(Session& s) {
    const std::string out = s.out.str();
    const auto end = out.find_last_not_of('\n');
    const auto start = out.rfind('\n', end);
    return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1, end + 1 - (start + 1)));
}

std::string dragOf(const std::pair<Vec2, Vec2>& pair) {
    return "drag " + std::to_string(int(pair.first.x)) + " " + std::to_string(int(pair.first.y)) + " " +
           std::to_string(int(pair.second.x)) + " " + std::to_string(int(pair.second.y)) + "\n";
}

// Four drags, three undone and one redone by key and button, kept across a quit, undone again after
// Continue; the bar's buttons grey at the ends of the history.
TEST(SavedBoardTest, TheHistoryIsKeptAcrossQuitAndContinue) {
    TempDir data("history");
    std::vector<std::pair<Vec2, Vec2>> pairs;
    std::vector<std::string> afterOne, afterTwo;
    auto history = [](const nlohmann::json& dump) {
        return std::pair{dump["board"]["history"]["undo"].get<int>(), dump["board"]["history"]["redo"].get<int>()};
    };
    auto usable = [](const nlohmann::json& dump, const char* name) {
        const auto& list = dump["puzzleMenu"]["interactable"];
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    {
        Session s(data.path());
        s.run("frames 70\nplay \"The Bayou\" 0\nframes 10\ndump\n");
        EXPECT_FALSE(usable(lastDump(s), "Undo Button"));
        EXPECT_FALSE(usable(lastDump(s), "Redo Button"));
        pairs = twoPairs(*s.board);
        ASSERT_EQ(pairs.size(), 2u);
        s.run(dragOf(pairs[0]) + "frames 2\n");
        afterOne = s.lines();
        s.run(dragOf(pairs[0]) + "frames 2\n");
        afterTwo = s.lines();
        s.run(dragOf(pairs[1]) + dragOf(pairs[1]) + "frames 2\ndump\n");
        EXPECT_EQ(history(lastDump(s)), std::pair(4, 0));
        EXPECT_TRUE(usable(lastDump(s), "Undo Button"));
        EXPECT_FALSE(usable(lastDump(s), "Redo Button"));
        s.run("key undo\nframes 1\npress \"Undo Button\"\nframes 1\nkey undo\nframes 1\ndump\n");
        EXPECT_EQ(history(lastDump(s)), std::pair(1, 3));
        EXPECT_EQ(s.lines(), afterOne);
        EXPECT_TRUE(usable(lastDump(s), "Redo Button"));
        s.run("key redo\nframes 1\ndump\n");
        EXPECT_EQ(history(lastDump(s)), std::pair(2, 2));
        EXPECT_EQ(s.lines(), afterTwo);
    }
    Session s(data.path());
    s.run("frames 70\npress \"Continue Button\"\nframes 2\ndump\n");
    EXPECT_EQ(s.lines(), afterTwo);
    EXPECT_EQ(history(lastDump(s)), std::pair(2, 2));
    s.run("press \"Undo Button\"\nframes 1\ndump\n");
    EXPECT_EQ(s.lines(), afterOne);
    EXPECT_EQ(history(lastDump(s)), std::pair(1, 3));
    s.run("key undo\nframes 1\ndump\n");
    EXPECT_TRUE(s.lines().empty());
    EXPECT_EQ(history(lastDump(s)), std::pair(0, 4));
    EXPECT_FALSE(usable(lastDump(s), "Undo Button"));
    // A restart, after its question, starts an empty history.
    s.run("press \"Restart Button\"\nframes 2\npress \"Confirmation Yes\"\nframes 2\ndump\n");
    EXPECT_EQ(history(lastDump(s)), std::pair(0, 0));
}

TEST(SavedBoardTest, UndoWhileTheHintFliesDropsTheHint) {
    TempDir data("hint-undo");
    Session s(data.path());
    s.run("frames 70\nplay \"The Bayou\" 0\nframes 200\n");
    const auto pairs = twoPairs(*s.board);
    ASSERT_EQ(pairs.size(), 2u);
    s.run(dragOf(pairs[0]) + "frames 2\npress \"Hint Button\"\nframes 2\n");
    ASSERT_TRUE(s.board->ShowingHint());
    s.run("key undo\nframes 1\n");
    EXPECT_TRUE(s.lines().empty());
    s.run("wait 6\n");
    EXPECT_FALSE(s.board->ShowingHint()) << "the creature has gone";
    EXPECT_TRUE(s.lines().empty()) << "without setting its lines";
    EXPECT_EQ(s.board->UndoCount(), 0u);
    EXPECT_EQ(s.board->RedoCount(), 1u);
}

TEST(SavedBoardTest, NothingIsUndoneUnderTheLevelCompleteDialog) {
    TempDir data("complete-undo");
    Session s(data.path());
    // The first lesson is one line; it opens the level-complete dialog.
    s.run("frames 70\nplay \"The Meadow\" 0\nframes 10\n");
    ASSERT_EQ(s.board->Numbers().size(), 2u);
    const auto* a = s.board->Numbers()[0];
    const auto* b = s.board->Numbers()[1];
    s.board->AddLine({float(a->x), float(a->y)}, {float(b->x), float(b->y)});
    s.run("frames 2\n");
    ASSERT_TRUE(s.board->Completed());
    const auto solved = s.lines();
    ASSERT_EQ(solved.size(), 1u);
    s.run("key undo\nframes 1\n");
    EXPECT_FALSE(s.board->Undo());
    EXPECT_EQ(s.lines(), solved);
    EXPECT_EQ(s.board->UndoCount(), 1u);
}

}  // namespace
}  // namespace lumkin
