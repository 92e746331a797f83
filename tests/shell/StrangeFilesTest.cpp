// Files that are not what they seem: devices, pipes, huge and deeply nested files in the places the
// game reads, and a second copy of the game saving in the same folder.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/JsonInt.h"
#include "platform/Services.h"
#include "shell/ProgressController.h"
#include "shell/Puzzle.h"
#include "tests/TestSupport.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

namespace fs = std::filesystem;
using namespace lumkin::testing;

// Puts something strange where a file should be.
void plant(const fs::path& at, const std::string& kind) {
    fs::remove(at);
    if (kind == "zero") fs::create_symlink("/dev/zero", at);
    if (kind == "random") fs::create_symlink("/dev/urandom", at);
    if (kind == "pipe") {
        ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
    }
    if (kind == "huge") {
        std::ofstream out(at);
        out << "{\"version\":1,\"x\":\"" << std::string(size_t(5) << 20, 'x') << "\"}";
    }
    if (kind == "deep") std::ofstream(at) << std::string(200000, '[') << std::string(200000, ']');
}

TEST(StrangeFilesTest, ProgressAndSettingsThatAreNoFilesAreSetAsideAtOnce) {
    for (const char* kind : {"zero", "random", "pipe", "huge", "deep"}) {
        SCOPED_TRACE(kind);
        TempDir data("strange");
        plant(data.path() / "progress", kind);
        plant(data.path() / "preferences.json", kind);
        const auto started = std::chrono::steady_clock::now();
        {
            Game game(ContentGameOptions(data.path()));
            game.Start();
            EXPECT_FALSE(game.services.notices.empty()) << "the player is told";
            game.Step(1.0f / 60.0f);
            EXPECT_EQ(game.scene->FindController<ProgressController>("State")->GetTotalSolvedCount(), 0);
        }
        // A figure, not a limit: an endless read never gets here, and a busy machine is slow for no fault.
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        std::cout << "[ strange ] " << kind << ": the start took " << took.count() << " ms\n";
        EXPECT_TRUE(fs::exists(fs::symlink_status(data.path() / "progress.damaged"))) << "set aside";
        // The next start is a normal one.
        Game again(ContentGameOptions(data.path()));
        again.Start();
        EXPECT_TRUE(again.services.notices.empty());
    }
}

TEST(StrangeFilesTest, ReadersRefuseWhatIsNoRegularFileOfItsSize) {
    TempDir dir("strange-read");
    for (const char* kind : {"zero", "pipe"}) {
        plant(dir.path() / kind, kind);
        EXPECT_FALSE(ReadWholeFile(dir.path() / kind).has_value()) << kind;
    }
    std::ofstream(dir.path() / "small") << "0123456789";
    EXPECT_EQ(ReadWholeFile(dir.path() / "small").value_or(""), "0123456789");
    EXPECT_FALSE(ReadWholeFile(dir.path() / "small", 9).has_value());
    // Deep nesting is refused before it can be built; ordinary nesting and brackets in texts are fine.
    EXPECT_TRUE(ParseFileJson(std::string(100, '[') + std::string(100, ']')).is_discarded());
    EXPECT_EQ(ParseFileJson(R"({"a":{"b":["[[[[","}}}}"]}})")["a"]["b"][1], "}}}}");
    // A grid beyond any sane size is no puzzle.
    std::string error;
    EXPECT_FALSE(ReadValidPuzzle(
        R"({"width":2147483647,"height":2,"points":[{"x":0,"y":0,"n":1},{"x":2,"y":0,"n":1}]})", &error));
    EXPECT_NE(error.find("at most"), std::string::npos);
}

TEST(StrangeFilesTest, AScriptThatIsADeviceIsABadScript) {
    TempDir dir("strange-script");
    plant(dir.path() / "s.txt", "zero");
    const std::string command = std::string(LUMKIN_EXE) + " --headless --data-dir " + (dir.path() / "data").string() +
                                " --script " + (dir.path() / "s.txt").string() + " >/dev/null 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
}

TEST(StrangeFilesTest, AnotherCopysSaveInProgressIsLeftAlone) {
    TempDir data("strange-instance");
    // A writer that is alive (this test's parent, say) and one that is long gone.
    const fs::path alive = data.path() / ("progress.tmp-" + std::to_string(::getppid()));
    const fs::path gone = data.path() / "progress.tmp-999999999";
    std::ofstream(alive) << "half";
    std::ofstream(gone) << "half";
    Game game(ContentGameOptions(data.path()));
    game.Start();
    EXPECT_TRUE(fs::exists(alive));
    EXPECT_FALSE(fs::exists(gone));
}

}  // namespace
}  // namespace lumkin
