#include <gtest/gtest.h>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "app/Game.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"
#include "tests/integration/HeadlessRun.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;
namespace fs = std::filesystem;

// Runs the headless game on a script; contentDir empty means the build's own content folder.
GameRun runGame(const fs::path& work, const std::string& script, const fs::path& contentDir = {}) {
    std::string args = "--seed 1";
    if (!contentDir.empty()) args += " --content-dir '" + contentDir.string() + "'";
    return RunHeadlessGame(work, script, args);
}

nlohmann::json lastDump(const GameRun& r) {
    const auto end = r.out.find_last_not_of('\n');
    const auto begin = r.out.rfind('\n', end);
    return nlohmann::json::parse(r.out.substr(begin == std::string::npos ? 0 : begin + 1), nullptr, false);
}

bool shippedArchivesPresent() {
    for (const auto world : PuzzleCollectionController::WORLDS) {
        if (!fs::exists(fs::path(LUMKIN_SOURCE_DIR) / "content" /
                        std::string(PuzzleCollectionController::ArchiveOf(world)))) {
            return false;
        }
    }
    return true;
}

TEST(ShellStartup, GameStartsWithTheShippedArchivesAtTheFirstPuzzleOfTheMeadow) {
    if (!shippedArchivesPresent()) GTEST_SKIP() << "the seven archives are not in content/Puzzles yet";
    TempDir work{"startup"};
    const auto r = runGame(work.path(), "frames 2\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto dump = lastDump(r);
    ASSERT_TRUE(dump.is_object()) << r.out;
    EXPECT_EQ(dump["progress"], nlohmann::json::parse(R"({"selectedWorld":"The Meadow","selectedPuzzle":0,
                                                          "completedLevels":{},"totalSolved":0})"));
    EXPECT_FALSE(fs::exists(work.path() / "data/progress"));
}

TEST(ShellStartup, GameStartsWithArchivesGivenThroughTheContentFolder) {
    TempDir work{"startup"};
    WriteFixtureArchives(work.path() / "content");
    const auto r = runGame(work.path(), "dump\n", work.path() / "content");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lastDump(r)["progress"]["selectedWorld"], "The Meadow");
    EXPECT_EQ(lastDump(r)["progress"]["selectedPuzzle"], 0);
}

TEST(ShellStartup, DamagedArchiveStopsStartUpWithAMessageAndStatusOne) {
    TempDir work{"startup"};
    const auto content = work.path() / "content";
    WriteFixtureArchives(content);
    WriteBytes(content / "Puzzles/medium-hard.zip",
               MakeZip({{"000.json", WritePuzzleJson(FixturePuzzle(0))},
                        {"001.json", R"({"width":3,"height":2,"points":[{"x":1,"y":5,"n":2}]})"}}));
    auto r = runGame(work.path(), "dump\n", content);
    EXPECT_EQ(r.status, 1);
    // One line for the player, then what is wrong inside for developers.
    EXPECT_EQ(r.err, "Lumkin Isles cannot start. The puzzle file " + (content / "Puzzles/medium-hard.zip").string() +
                         " is damaged. Reinstalling the game repairs it.\n  (Puzzles/medium-hard.zip: entry 1 "
                         "(\"001.json\"): point (1,5) lies outside the grid)\n");
    EXPECT_EQ(r.out, "");

    fs::remove(content / "Puzzles/tutorial.zip");
    r = runGame(work.path(), "dump\n", content);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Lumkin Isles cannot start. The puzzle file " + (content / "Puzzles/tutorial.zip").string() +
                         " is missing or cannot be read. Reinstalling the game brings it back.\n");
}

// An installation that lost a file of its content stops at once, naming it, instead of starting with a
// blank picture.
TEST(ShellStartup, AMissingFileOfTheContentStopsStartUpNamingIt) {
    TempDir work{"startup"};
    const auto content = work.path() / "content";
    fs::copy(LUMKIN_CONTENT_DIR, content, fs::copy_options::recursive);
    ASSERT_TRUE(fs::exists(content / "manifest.txt"));
    fs::remove(content / "Images/number-3.svg");
    const auto r = runGame(work.path(), "dump\n", content);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Lumkin Isles cannot start. The game's file " + (content / "Images/number-3.svg").string() +
                         " is missing. Reinstalling the game brings it back.\n");
    EXPECT_EQ(r.out, "");
}

// Content that is there but of no use stops start-up as a missing file does, naming it: a picture of a
// size no screen draws (it would be drawn hundreds of times too large), a string table that does not
// parse or lacks texts, and a manifest of garbage names prints no raw bytes.
TEST(ShellStartup, DamagedContentStopsStartUpNamingItInPrintableWords) {
    TempDir work{"startup"};
    const auto content = work.path() / "content";
    fs::copy(LUMKIN_CONTENT_DIR, content, fs::copy_options::recursive);
    const std::string manifest = ReadBytes(content / "manifest.txt");
    const std::string english = ReadBytes(content / "Strings/en.json");
    struct Case {
        const char* file;
        std::function<void()> damage;
    };
    const std::vector<Case> cases{
        {"Images/jar.svg",
         [&] {
             WriteBytes(content / "Images/jar.svg",
                        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><circle r="4"/></svg>)");
         }},
        {"Strings/en.json", [&] { WriteBytes(content / "Strings/en.json", english.substr(0, english.size() / 2)); }},
        {"Strings/en.json",
         [&] {
             auto table = nlohmann::json::parse(english);
             table["Menu"].erase(table["Menu"].begin());
             WriteBytes(content / "Strings/en.json", table.dump());
         }},
        {"Strings/de.json", [&] { WriteBytes(content / "Strings/de.json", R"({"Menu":{"SelectWorld":7}})"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove_all(content);
        fs::copy(LUMKIN_CONTENT_DIR, content, fs::copy_options::recursive);
        c.damage();
        const auto r = runGame(work.path(), "dump\n", content);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Lumkin Isles cannot start. The game's file " + (content / c.file).string() +
                             " is damaged. Reinstalling the game brings it back.\n");
        EXPECT_EQ(r.out, "");
    }

    fs::remove_all(content);
    fs::copy(LUMKIN_CONTENT_DIR, content, fs::copy_options::recursive);
    WriteBytes(content / "manifest.txt", std::string("Images/\x1b[2J\x07\xff\x01x.svg\n") + manifest);
    const auto r = runGame(work.path(), "dump\n", content);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Images/?[2J???x.svg is missing"), std::string::npos) << r.err;
    for (const char c : r.err) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << int(c);
}

// Without a home folder the game still plays, says that nothing will be kept, and leaves nothing in
// the folder it was started from.
TEST(ShellStartup, WithoutAHomeFolderThePlayerIsToldNothingIsKept) {
    TempDir work{"startup"};
    WriteBytes(work.path() / "script.txt", "frames 2\ndump\n");
    const std::string command = "cd '" + work.path().string() + "' && env -u HOME -u XDG_DATA_HOME " + LUMKIN_EXE +
                                " --headless --script script.txt >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << ReadBytes(work.path() / "err.txt");
    EXPECT_NE(ReadBytes(work.path() / "err.txt").find("There is no folder to keep your progress in"),
              std::string::npos);
    const auto dump = lastDump({0, ReadBytes(work.path() / "out.txt"), ""});
    EXPECT_EQ(dump["dialog"]["alert"]["shown"], true);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(work.path())) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"err.txt", "out.txt", "script.txt"}));
}

TEST(ShellStartup, DamagedProgressIsSetAsideAndTheGameStartsAfresh) {
    TempDir work{"startup"};
    WriteFixtureArchives(work.path() / "content");
    WriteBytes(work.path() / "data/progress", "{\"version\":1,\"selectedWorld\":\"The Bay");
    const auto r = runGame(work.path(), "dump\n", work.path() / "content");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Your progress could not be read"), std::string::npos) << r.err;
    EXPECT_EQ(lastDump(r)["progress"]["selectedWorld"], "The Meadow");
    EXPECT_EQ(ReadBytes(work.path() / "data/progress.damaged"), "{\"version\":1,\"selectedWorld\":\"The Bay");
    EXPECT_FALSE(fs::exists(work.path() / "data/progress"));
}

// The damaged-settings notice, raised before the scene exists, reaches the player in their language as
// the progress notices do.
TEST(ShellStartup, DamagedSettingsAreToldInThePlayersLanguage) {
    TempDir work{"startup"};
    const auto content = work.path() / "content";
    WriteFixtureArchives(content);
    for (const char* language : {"en.json", "de.json"}) {
        WriteBytes(content / "Strings" / language,
                   ReadBytes(fs::path(LUMKIN_SOURCE_DIR) / "content/strings" / language));
    }
    WriteBytes(work.path() / "data/preferences.json", "{\"music\":");
    // The game asks the system for the player's languages, which it takes from these.
    struct ScopedEnv {
        std::string name;
        std::optional<std::string> before;
        ScopedEnv(const char* n, const char* value) : name(n) {
            if (const char* old = std::getenv(n)) before = old;
            setenv(n, value, 1);
        }
        ~ScopedEnv() { before ? setenv(name.c_str(), before->c_str(), 1) : unsetenv(name.c_str()); }
    } lang{"LANG", "de_DE.UTF-8"}, language{"LANGUAGE", "de"};
    const auto r = runGame(work.path(), "frames 2\ndump\n", content);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto alert = lastDump(r)["dialog"]["alert"];
    EXPECT_EQ(alert["shown"], true) << r.out;
    EXPECT_EQ(alert["text"],
              "Deine Einstellungen konnten nicht gelesen werden und wurden zurückgesetzt. Die beschädigte Datei "
              "wurde als preferences.json.damaged im Ordner " +
                  (work.path() / "data").string() + " aufbewahrt.");
    EXPECT_EQ(ReadBytes(work.path() / "data/preferences.json.damaged"), "{\"music\":");
}

// The game, killed with SIGKILL at random moments while it saves as fast as it can, always leaves a
// progress file that reads back as a sound record.
TEST(ShellStartup, ProgressSurvivesKillDuringSaving) {
    TempDir work{"kill"};
    const auto content = work.path() / "content";
    const auto data = work.path() / "data";
    WriteFixtureArchives(content);
    GameOptions options;
    options.headless = true;
    options.contentDir = content;
    options.dataDir = data;
    options.seed = 1;

    std::mt19937 random(12345);
    int killedMidSave = 0;
    const int rounds = 40;
    for (int round = 0; round < rounds; ++round) {
        // The moment of the kill counts from when the child starts saving, not from the fork: a busy
        // machine that is slow to start the game must not turn every round into a kill before saving.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            try {
                Game game(options);
                game.Start();
                auto* progress = game.scene->FindController<ProgressController>("State");
                auto* bus = game.scene->FindController<MediationController>("State");
                if (::write(ready[1], "s", 1) != 1) ::_exit(4);
                for (unsigned i = 0;; ++i) {
                    progress->SetSelectedWorld(PuzzleCollectionController::WORLDS[i % 7]);
                    bus->Broadcast(MediationController::TOPIC_PUZZLE_SOLVED);
                    if (i % 50 == 49) progress->ResetProgress();
                }
            } catch (...) {
                ::_exit(3);
            }
        }
        ::close(ready[1]);
        char started = 0;
        // Nothing to read means the child ended before it saved; its status below says why.
        while (::read(ready[0], &started, 1) < 0 && errno == EINTR) {}
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 40000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving game ended by itself with status " << WEXITSTATUS(status);

        const auto leftover = data / ("progress.tmp-" + std::to_string(child));
        if (fs::exists(leftover)) {
            ++killedMidSave;
            fs::remove(leftover);
        }
        if (!fs::exists(data / "progress")) continue;  // killed before the first save
        Game next(options);
        next.Start();
        const bool damaged = fs::exists(data / "progress.damaged");
        EXPECT_TRUE(next.services.notices.empty()) << "round " << round << ": " << next.services.notices[0];
        ASSERT_FALSE(damaged) << "round " << round << ", the file read:\n" << ReadBytes(data / "progress.damaged");
    }
    ASSERT_TRUE(fs::exists(data / "progress"));
    std::cout << "[ kill -9 ] " << rounds << " rounds, " << killedMidSave
              << " killed while a temporary file was open\n";
}

}  // namespace
}  // namespace lumkin
