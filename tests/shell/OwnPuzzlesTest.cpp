// The editor's verdicts on small boards, and the own puzzles' files: saved, listed newest first,
// deleted, and damaged or missing ones.

#include "platform/Services.h"
#include "shell/OwnPuzzles.h"
#include "shell/PuzzleEditor.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace lumkin {
namespace {

namespace fs = std::filesystem;
using lumkin::testing::TempDir;
using lumkin::testing::WriteBytes;

void place(PuzzleEditor& editor, int x, int y, int n) {
    for (int i = 0; i < n; ++i) editor.Tap(x, y);
}

// Polls in slices until the check answers (a bounded number of slices: small boards answer at once).
EditorVerdict settle(PuzzleEditor& editor) {
    EditorVerdict verdict = editor.Poll();
    for (int i = 0; i < 1000 && verdict == EditorVerdict::Checking; ++i) verdict = editor.Poll();
    return verdict;
}

TEST(PuzzleEditor, VerdictsOnSmallBoards) {
    const struct {
        const char* name;
        std::vector<Point> numbers;
        EditorVerdict verdict;
    } cases[] = {
        {"nothing yet", {}, EditorVerdict::Empty},
        {"one number", {{0, 0, 1}}, EditorVerdict::Empty},
        {"a number alone in its row and column", {{0, 0, 1}, {2, 0, 1}, {4, 4, 1}}, EditorVerdict::Unsound},
        {"a pair of ones", {{0, 0, 1}, {2, 0, 1}}, EditorVerdict::Unique},
        {"numbers that cannot add up", {{0, 0, 1}, {2, 0, 2}}, EditorVerdict::None},
        {"two groups that cannot join", {{0, 0, 1}, {2, 0, 1}, {0, 4, 1}, {2, 4, 1}}, EditorVerdict::None},
        {"a square of threes", {{0, 0, 3}, {2, 0, 3}, {0, 2, 3}, {2, 2, 3}}, EditorVerdict::Several},
    };
    for (const auto& c : cases) {
        PuzzleEditor editor(5, 5, exact::ExactCheck::Mode::Slices);
        for (const auto& p : c.numbers) place(editor, p.x, p.y, p.n);
        EXPECT_EQ(EditorVerdictName(settle(editor)), std::string(EditorVerdictName(c.verdict))) << c.name;
        if (c.verdict == EditorVerdict::Several) {
            // Every line of the square is held once in one solution and twice in the other.
            const auto& d = editor.Difference();
            EXPECT_EQ(std::abs(d.x2 - d.x1) + std::abs(d.y2 - d.y1), 2) << c.name;
            EXPECT_EQ(d.first + d.second, 3) << c.name;
        }
    }
}

TEST(PuzzleEditor, TapsCycleAndAChangeChecksAgain) {
    PuzzleEditor editor(5, 5, exact::ExactCheck::Mode::Slices);
    for (int n = 1; n <= 8; ++n) {
        editor.Tap(1, 1);
        EXPECT_EQ(editor.At(1, 1), n);
    }
    editor.Tap(1, 1);
    EXPECT_EQ(editor.At(1, 1), 0);
    editor.Tap(9, 9);  // outside: nothing
    place(editor, 0, 0, 1);
    place(editor, 2, 0, 1);
    EXPECT_EQ(settle(editor), EditorVerdict::Unique);
    editor.Tap(2, 0);  // a 2 now: no solution, and the old answer is not shown meanwhile
    EXPECT_NE(editor.Poll(0), EditorVerdict::Unique);
    EXPECT_EQ(settle(editor), EditorVerdict::None);
    editor.Resize(3, 40);  // clamped to 5 x 25; the numbers inside stay
    EXPECT_EQ(editor.Current().width, 5);
    EXPECT_EQ(editor.Current().height, 25);
    EXPECT_EQ(editor.At(2, 0), 2);
}

// A saved puzzle opens in the editor as it was saved and is checked afresh; what no editor grid holds
// (a side beyond 25, a number beyond 8, a point outside) is clamped or left out, never kept.
TEST(PuzzleEditor, LoadOpensASavedPuzzleAndChecksIt) {
    PuzzleEditor editor(5, 5, exact::ExactCheck::Mode::Slices);
    place(editor, 4, 4, 3);
    Puzzle saved;
    saved.width = 6;
    saved.height = 8;
    saved.points = {{0, 0, 2}, {0, 7, 3}, {5, 7, 1}};
    editor.Load(saved);
    EXPECT_EQ(editor.Width(), 6);
    EXPECT_EQ(editor.Height(), 8);
    EXPECT_EQ(editor.At(4, 4), 0) << "the grid before is gone";
    const Puzzle back = editor.Current();
    ASSERT_EQ(back.points.size(), 3u);
    EXPECT_EQ(back.points[1].y, 7);
    EXPECT_EQ(back.points[1].n, 3);
    EXPECT_EQ(settle(editor), EditorVerdict::Unique);

    Puzzle odd;
    odd.width = 30;
    odd.height = 3;
    odd.points = {{0, 0, 9}, {27, 2, 1}, {1, 1, 4}, {-1, 0, 2}};
    editor.Load(odd);
    EXPECT_EQ(editor.Width(), 25);
    EXPECT_EQ(editor.Height(), 5);
    ASSERT_EQ(editor.Current().points.size(), 1u);
    EXPECT_EQ(editor.At(1, 1), 4);
    EXPECT_EQ(settle(editor), EditorVerdict::Empty);
}

TEST(PuzzleEditor, TheWorkerThreadAnswersToo) {
    PuzzleEditor editor(25, 25);
    place(editor, 0, 0, 3);
    place(editor, 24, 0, 3);
    place(editor, 0, 24, 3);
    place(editor, 24, 24, 3);
    EditorVerdict verdict = editor.Poll();
    // A generous wait for an answer that must come: a loaded machine under the sanitizers is slow.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (verdict == EditorVerdict::Checking && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        verdict = editor.Poll();
    }
    EXPECT_EQ(verdict, EditorVerdict::Several);
}

Puzzle pair(int width) {
    Puzzle p;
    p.width = width;
    p.height = 5;
    p.points = {{0, 0, 1}, {2, 0, 1}};
    return p;
}

TEST(OwnPuzzles, SavedListedNewestFirstAndDeleted) {
    TempDir dir{"own-puzzles"};
    const fs::path folder = dir.path() / "puzzles";
    EXPECT_TRUE(LoadOwnPuzzles(folder).puzzles.empty()) << "a missing folder is no puzzles";
    std::string error;
    const auto first = SaveOwnPuzzle(folder, pair(5), 1000, &error);
    const auto second = SaveOwnPuzzle(folder, pair(6), 2000, &error);
    const auto third = SaveOwnPuzzle(folder, pair(7), 2000, &error);  // the same second
    ASSERT_TRUE(first && second && third) << error;
    EXPECT_NE(*second, *third);
    auto list = LoadOwnPuzzles(folder);
    ASSERT_EQ(list.puzzles.size(), 3u);
    EXPECT_EQ(list.puzzles[0].puzzle.width, 7);
    EXPECT_EQ(list.puzzles[1].puzzle.width, 6);
    EXPECT_EQ(list.puzzles[2].puzzle.width, 5);
    EXPECT_TRUE(DeleteOwnPuzzle(folder, *second));
    EXPECT_FALSE(DeleteOwnPuzzle(folder, *second));
    EXPECT_FALSE(DeleteOwnPuzzle(folder, "../progress"));
    EXPECT_EQ(LoadOwnPuzzles(folder).puzzles.size(), 2u);
    EXPECT_FALSE(SaveOwnPuzzle(folder, pair(4), 3000, &error));
    EXPECT_FALSE(SaveOwnPuzzle(folder, pair(26), 3000, &error));

    // A dozen in one second stay in the order they were made, the tenth after the ninth.
    const fs::path many = dir.path() / "many";
    for (int side = 5; side < 17; ++side) ASSERT_TRUE(SaveOwnPuzzle(many, pair(side), 4000, &error)) << error;
    list = LoadOwnPuzzles(many);
    ASSERT_EQ(list.puzzles.size(), 12u);
    for (size_t i = 0; i < list.puzzles.size(); ++i) EXPECT_EQ(list.puzzles[i].puzzle.width, 16 - int(i));
}

TEST(OwnPuzzles, DamagedFilesAreSetAsideAndTheRestLoad) {
    TempDir dir{"own-damaged"};
    const fs::path folder = dir.path() / "puzzles";
    std::string error;
    ASSERT_TRUE(SaveOwnPuzzle(folder, pair(5), 1000, &error));
    const struct {
        const char* file;
        const char* bytes;
    } damaged[] = {
        {"2000.json", "{\"version\": 1, \"created\": 2000, \"puzzle\": {\"width\": 5"},
        {"2001.json", "[]"},
        {"2002.json", "{\"version\": 2, \"created\": 2002, \"puzzle\": {}}"},
        {"2003.json",
         "{\"version\": 1, \"created\": 2003, \"puzzle\": {\"width\": 50, \"height\": 5, \"points\": []}}"},
        {"2004.json", "{\"version\": 1, \"created\": \"soon\", \"puzzle\": {}}"},
    };
    for (const auto& d : damaged) WriteBytes(folder / d.file, d.bytes);
    WriteBytes(folder / "notes.txt", "not a puzzle");  // other files are left alone
    const auto list = LoadOwnPuzzles(folder);
    ASSERT_EQ(list.puzzles.size(), 1u);
    EXPECT_EQ(list.setAside.size(), std::size(damaged));
    for (const auto& d : damaged) {
        EXPECT_FALSE(fs::exists(folder / d.file)) << d.file;
        EXPECT_TRUE(fs::exists(folder / (std::string(d.file) + ".damaged"))) << d.file;
    }
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    EXPECT_EQ(LoadOwnPuzzles(folder).setAside.size(), 0u) << "set aside once";
}

}  // namespace
}  // namespace lumkin
