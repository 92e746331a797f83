// The shipped archives are exactly what the generator makes from its seeds today: a change to the
// generator, its world settings or the hint solver's grading that would change a puzzle or its score
// shows up here until the archives are regenerated (cmake --build --preset release --target puzzles).

#include "tests/TestSupport.h"
#include "tests/content/ShippedArchives.h"
#include "tools/lumkin-gen/lib/Generation.h"
#include "tools/lumkin-gen/lib/PuzzleArchive.h"
#include "tools/lumkin-gen/lib/TutorialPuzzles.h"
#include "tools/lumkin-gen/lib/Workers.h"
#include "tools/lumkin-gen/lib/Worlds.h"

#include <gtest/gtest.h>

#include <string>

namespace lumkin::gen {
namespace {

class RegeneratedArchive : public ::testing::TestWithParam<ArchivePlan> {};

TEST_P(RegeneratedArchive, HasTheShippedBytes) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "regenerating takes minutes under the sanitizers; the other builds compare the bytes";
#endif
    const ArchivePlan& plan = GetParam();
    std::vector<Puzzle> puzzles;
    std::string error;
    if (plan.kind == Kind::Scripted) {
        puzzles = MakeTutorialPuzzles(&error);
    } else {
        const WorldOutcome outcome = GenerateWorld(plan, CoreCount(), nullptr);
        error = outcome.error;
        puzzles = outcome.puzzles;
    }
    ASSERT_EQ(error, "");
    const lumkin::testing::TempDir dir{"regen"};
    const std::string path = (dir.path() / plan.file).string();
    ASSERT_EQ(WritePuzzleArchive(path, puzzles), "");
    const std::string made = ReadFileBytes(path, &error);
    const std::string shipped = ReadFileBytes(ShippedArchivePath(plan), &error);
    ASSERT_EQ(error, "");
    EXPECT_TRUE(made == shipped) << plan.file << " differs from what the generator makes now; regenerate it";
}

INSTANTIATE_TEST_SUITE_P(Puzzles, RegeneratedArchive, ::testing::ValuesIn(ArchiveSpecs()), ArchiveTestName);

}  // namespace
}  // namespace lumkin::gen
