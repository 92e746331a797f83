// Two copies of the game on one data folder, as a player with two windows open has them, and a window
// the player leaves.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "jar/JarController.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

struct Copy {
    explicit Copy(const std::filesystem::path& data) : game(ContentGameOptions(data)) {
        game.Start();
        progress = game.scene->FindController<ProgressController>("State");
        bus = game.scene->FindController<MediationController>("State");
    }
    void solve(const char* world, int puzzle) {
        progress->SelectPuzzle(world, puzzle);
        bus->Broadcast(MediationController::TOPIC_PUZZLE_SOLVED);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game.Step(1.0f / 60);
    }
    Game game;
    ProgressController* progress = nullptr;
    MediationController* bus = nullptr;
};

Progress storedIn(const TempDir& data, const Copy& reader) {
    std::string error;
    const auto text = ReadWholeFile(data.path() / "progress");
    auto p = text ? ProgressController::ReadProgressJson(
                        *text, *reader.game.scene->FindController<PuzzleCollectionController>("Puzzle"), &error)
                  : std::nullopt;
    EXPECT_TRUE(p) << error;
    return p ? *p : Progress{};
}

TEST(TwoCopies, EachKeepsTheOthersSolvesAndLearnsOfThemOnReturn) {
    TempDir data("two-copies");
    Copy a(data.path());
    Copy b(data.path());
    a.solve("The Moorland", 2);
    b.solve("The Bayou", 4);
    // B wrote last and kept A's solve; its own selection stays its own.
    {
        Copy third(data.path());
        EXPECT_EQ(third.progress->CurrentProgress().completedLevels,
                  (decltype(Progress::completedLevels){{"The Bayou", {4}}, {"The Moorland", {2}}}));
        EXPECT_EQ(third.progress->SelectedWorld(), "The Bayou");
        EXPECT_EQ(third.progress->SelectedPuzzle(), 5);
    }
    // A learns of B's solve when the player comes back to its window: the counts and the jar follow.
    EXPECT_EQ(a.progress->GetSolvedCount("The Bayou"), 0);
    a.game.services.app.Return();
    EXPECT_EQ(a.progress->GetSolvedCount("The Bayou"), 1);
    a.frames(6 * 60);
    EXPECT_EQ(a.game.scene->FindController<JarController>("Jar")->Resting().small, 2);
    // A's next save (another solve) keeps everything, with A's selection.
    b.solve("The Bayou", 5);
    a.solve("The Moorland", 3);
    const Progress stored = storedIn(data, a);
    EXPECT_EQ(stored.completedLevels,
              (decltype(Progress::completedLevels){{"The Bayou", {4, 5}}, {"The Moorland", {2, 3}}}));
    EXPECT_EQ(stored.selectedWorld, "The Moorland");
    EXPECT_EQ(stored.selectedPuzzle, 4);
}

TEST(TwoCopies, KeepTheDaysEachSolved) {
    TempDir data("two-copies-daily");
    Copy a(data.path());
    Copy b(data.path());
    auto solveDay = [](Copy& copy, const char* day) {
        copy.progress->PlayOutsideWorlds(day);
        copy.bus->Broadcast(MediationController::TOPIC_PUZZLE_SOLVED);
    };
    solveDay(a, "2026-12-24");
    solveDay(b, "2026-12-25");
    a.game.services.app.Return();
    EXPECT_EQ(a.progress->CurrentProgress().dailySolved, (std::vector<std::string>{"2026-12-24", "2026-12-25"}));
    // A's next save keeps B's day.
    a.solve("The Moorland", 1);
    EXPECT_EQ(storedIn(data, a).dailySolved, (std::vector<std::string>{"2026-12-24", "2026-12-25"}));
}

TEST(TwoCopies, AResetForgetsWhatIsStored) {
    TempDir data("two-copies-reset");
    Copy a(data.path());
    a.solve("The Moorland", 2);
    Copy b(data.path());
    b.progress->ResetProgress();
    EXPECT_EQ(storedIn(data, b).completedLevels.size(), 0u);
    EXPECT_EQ(b.progress->GetTotalSolvedCount(), 0);
}

TEST(LeavingTheWindow, KeepsTheLastLineAtOnce) {
    ScriptedGame g("leave-window");
    // The first line is kept at once; the second, a moment later, would wait for the next second.
    ASSERT_EQ(g.runner.RunText("play \"The Bayou\" 0\nwait 8\ndrag 1 9 5 9\nframes 2\ndrag 4 8 6 8\nframes 2\n", "s"),
              0)
        << g.err.str();
    ASSERT_EQ(g.game.scene->Dump()["board"]["lines"].size(), 2u);
    auto stored = [&g] {
        const auto text = ReadWholeFile(g.data.path() / "progress");
        return text ? nlohmann::json::parse(*text) : nlohmann::json();
    };
    ASSERT_EQ(stored()["board"]["lines"].size(), 1u);
    g.game.services.app.Leave();
    EXPECT_EQ(stored()["board"]["lines"].size(), 2u) << "the line laid just before the window lost focus";
}

}  // namespace
}  // namespace lumkin
