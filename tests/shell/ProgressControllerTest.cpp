/*
 * Runs the progress controller against a real file in a temporary folder and checks what it keeps,
 * saves, announces and tells the player. A test usually writes a progress file, calls start() to
 * build a new run over the same folder, then acts through the bus or by selecting a world. It
 * compares four things: the record in memory, the file read back by stored(), the topics logged
 * from the bus, and the notices in the services. The helpers solve() and stored() use the bus and
 * scene that start() makes, so a run must be started first. Damaged, unreadable, linked and
 * blocked files are made on disk, not simulated.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Scene.h"
#include "platform/Services.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumkin {
namespace {

using M = MediationController;
using namespace lumkin::testing;
namespace fs = std::filesystem;

// The shell's three controllers over the fixture worlds, with a log of what the bus carried.
class ProgressTest : public ::testing::Test {
protected:
    // Kept apart from the data folder, so a test can damage or empty the player's data without
    // touching the worlds.
    TempDir content{"content"};
    TempDir data{"data"};
    // Stands before the scene because the scene is built on it; members are destroyed in reverse,
    // so the scene goes first.
    std::unique_ptr<Services> services;
    std::unique_ptr<Scene> scene;
    // This pointer and the bus point into the scene and hold only until the next start(), which
    // builds new controllers.
    ProgressController* progress = nullptr;
    MediationController* bus = nullptr;
    // Not cleared by start(), so a test that starts several runs sees the topics of all of them
    // together.
    std::vector<std::string> topics;
    // The player's languages for the next run; the string tables are the game's own.
    std::vector<std::string> languages;

    // Runs once before each test; every start() within the test reads the same archives.
    void SetUp() override { WriteFixtureArchives(content.path()); }

    fs::path file() const { return data.path() / "progress"; }
    fs::path damaged() const { return data.path() / "progress.damaged"; }

    // A new run of the game over the same data folder.
    ProgressController& start() {
        // The old run is taken down before its services are replaced below, or the old scene would
        // be left with a reference to destroyed services.
        progress = nullptr;
        scene.reset();
        // New services also mean an empty list of notices, so a count of notices speaks of the
        // present run alone.
        services = std::make_unique<Services>();
        services->resources.contentDir = content.path();
        services->dataDir = data.path();
        if (!languages.empty()) {
            // A separate Resources reads the game's string tables, while the services go on
            // reading worlds from the fixture folder.
            Resources tables;
            tables.contentDir = LUMKIN_CONTENT_DIR;
            services->strings.Load(tables, languages);
        }
        scene = std::make_unique<Scene>(*services);
        bus = &scene->Create("State").Add<MediationController>();
        scene->Create("Puzzle").Add<PuzzleCollectionController>();
        // Added to the object that already holds the bus, after the puzzle collection has been
        // made under the name stored() looks up.
        progress = &scene->Find("State")->Add<ProgressController>();
        // These are the topics the tests expect the progress to send. Others, such as
        // "puzzle-solved" itself, are left out, so the log shows its answers without the test's
        // own broadcasts.
        for (auto topic : {M::TOPIC_ADD_LUMKIN, M::TOPIC_PUZZLE_CLOSED, M::TOPIC_PROGRESS_RESET}) {
            bus->Subscribe(topic, NoDataListener([this, topic] { topics.emplace_back(topic); }));
        }
        scene->Start();
        return *progress;
    }

    // Starts from a stored record.
    ProgressController& startWith(const std::string& world, int puzzle,
                                  std::map<std::string, std::vector<int32_t>, std::less<>> levels) {
        Progress p;
        p.selectedWorld = world;
        p.selectedPuzzle = puzzle;
        p.completedLevels = std::move(levels);
        // Written by the game's own writer, so the comparison below also proves that what is
        // written reads back unchanged.
        WriteBytes(file(), ProgressController::WriteProgressJson(p));
        auto& controller = start();
        // A notice here would mean that the record was mended on reading, and the test would start
        // from something other than it asked for.
        EXPECT_TRUE(services->notices.empty());
        EXPECT_EQ(controller.CurrentProgress(), p);
        return controller;
    }

    // Names no puzzle: the progress takes the selected one as solved. Its listeners have all run
    // when this returns, so results can be checked at once.
    void solve() { bus->Broadcast(M::TOPIC_PUZZLE_SOLVED); }

    // Reads the file from disk afresh with the game's reader, which needs the puzzle collection of
    // the running scene. A file that cannot be read fails the test but returns an empty record, so
    // the test goes on to its other checks.
    Progress stored() const {
        std::string error;
        auto p = ProgressController::ReadProgressJson(
            ReadBytes(file()), *scene->FindController<PuzzleCollectionController>("Puzzle"), &error);
        EXPECT_TRUE(p) << error;
        return p ? *p : Progress{};
    }
};

TEST_F(ProgressTest, FirstStartUsesInitialValuesAndWritesNothing) {
    auto& p = start();
    EXPECT_EQ(p.SelectedWorld(), "The Meadow");
    EXPECT_EQ(p.SelectedPuzzle(), 0);
    EXPECT_EQ(p.GetSolvedCount("The Meadow"), 0);
    EXPECT_EQ(p.GetSolvedCount("Dark Forest"), 0);
    EXPECT_EQ(p.GetTotalSolvedCount(), 0);
    // Some frames pass before the check, so a save put off to a later frame would be seen as well.
    for (int i = 0; i < 10; ++i) scene->Frame(1.0f / 60);
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_TRUE(services->notices.empty());
    // The total is worked out for the dump; the tests' stored records do not hold it.
    EXPECT_EQ(scene->Dump()["progress"],
              nlohmann::json::parse(
                  R"({"selectedWorld":"The Meadow","selectedPuzzle":0,"completedLevels":{},"totalSolved":0})"));
}

TEST_F(ProgressTest, StoredEmptyWorldNameReadsAsTheMeadow) {
    WriteBytes(file(), R"({"version":1,"selectedWorld":"","selectedPuzzle":3,"completedLevels":{}})");
    auto& p = start();
    // An empty name is an accepted value and not damage: no notice is raised, and the puzzle
    // number 3 beside it is kept.
    EXPECT_TRUE(services->notices.empty());
    EXPECT_EQ(p.SelectedWorld(), "The Meadow");
    EXPECT_EQ(p.SelectedPuzzle(), 3);
}

TEST_F(ProgressTest, SelectingAWorldPicksItsLowestUnsolvedPuzzleAndSaves) {
    struct Case {
        std::vector<int32_t> solved;
        int selected;
    };
    // The Moorland has six puzzles.
    for (const auto& c :
         std::vector<Case>{{{0, 1, 2, 4}, 3}, {{1, 2}, 0}, {{0, 1, 2, 3, 4, 5}, 0}, {{}, 0}, {{0, 1, 2, 3, 4}, 5}}) {
        // With nothing solved the world is left out of the record altogether, as for a player who
        // has never been there, instead of being given an empty list.
        auto& p = startWith("The Meadow", 2,
                            c.solved.empty() ? decltype(Progress::completedLevels){}
                                             : decltype(Progress::completedLevels){{"The Moorland", c.solved}});
        p.SetSelectedWorld("The Moorland");
        EXPECT_EQ(p.SelectedWorld(), "The Moorland");
        // The first gap wins, not the number after the highest: 0, 1, 2, 4 gives 3, and 1, 2 gives
        // 0. With all six solved there is no gap, and the choice goes back to 0.
        EXPECT_EQ(p.SelectedPuzzle(), c.selected) << ::testing::PrintToString(c.solved);
        // The file already matches with no frame in between, so selecting a world saves at once.
        EXPECT_EQ(stored(), p.CurrentProgress());
        EXPECT_TRUE(topics.empty()) << "selecting a world announces nothing";
    }
    // An unknown name is refused with an exception, and the earlier selection stays.
    EXPECT_THROW(progress->SetSelectedWorld("Moorland"), std::invalid_argument);
    EXPECT_EQ(progress->SelectedWorld(), "The Moorland");
}

TEST_F(ProgressTest, FirstSolveIsInsertedInOrderAndAnnouncedAsANewLumkin) {
    auto& p = startWith("The Moorland", 3, {{"The Moorland", {0, 1, 2, 5}}});
    solve();
    EXPECT_EQ(topics, std::vector<std::string>{"new-puzzle-solved"});
    // 3 goes between 2 and 5, because the list is kept in rising order.
    EXPECT_EQ(p.CurrentProgress().completedLevels.at("The Moorland"), (std::vector<int32_t>{0, 1, 2, 3, 5}));
    EXPECT_EQ(p.SelectedPuzzle(), 4);
    EXPECT_EQ(stored(), p.CurrentProgress());

    // Appended at the end, and into a world with no list yet.
    solve();
    // The solve before moved the selection to 4, so this one adds 4. Puzzle 5 was in the list from
    // the start.
    EXPECT_EQ(p.CurrentProgress().completedLevels.at("The Moorland"), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    p.SetSelectedWorld("The Bayou");
    solve();
    // Selecting The Bayou chose its puzzle 0, and the first solve there creates the list.
    EXPECT_EQ(p.CurrentProgress().completedLevels.at("The Bayou"), (std::vector<int32_t>{0}));
    EXPECT_EQ(topics, (std::vector<std::string>{"new-puzzle-solved", "new-puzzle-solved", "new-puzzle-solved"}));
    EXPECT_EQ(p.GetSolvedCount("The Moorland"), 6);
    // Six in The Moorland and one in The Bayou.
    EXPECT_EQ(p.GetTotalSolvedCount(), 7);
}

TEST_F(ProgressTest, RepeatSolveClosesThePuzzleAndMovesOnEvenOntoASolvedOne) {
    auto& p = startWith("The Moorland", 3, {{"The Moorland", {3, 4}}});
    solve();
    // A puzzle solved before brings no new lumkin; "puzzle-closed" is sent in its place, and the
    // list stays as it was.
    EXPECT_EQ(topics, std::vector<std::string>{"puzzle-closed"});
    EXPECT_EQ(p.CurrentProgress().completedLevels.at("The Moorland"), (std::vector<int32_t>{3, 4}));
    // The next number is taken even though 4 is solved too. The lowest unsolved one would be 0, so
    // that rule is for selecting a world and not for moving on within it.
    EXPECT_EQ(p.SelectedPuzzle(), 4);
    EXPECT_EQ(stored().selectedPuzzle, 4);
}

TEST_F(ProgressTest, AnnouncementComesInsideTheSolvedDeliveryBeforeLaterListeners) {
    auto& p = start();
    std::vector<std::string> order;
    auto& other = scene->Create("Menu").Add<Controller>();
    // Subscribed after the run has started, so it stands behind the progress controller's own
    // listener for the same topic.
    bus->Subscribe(M::TOPIC_PUZZLE_SOLVED, other, [&] { order.push_back("menu saw puzzle-solved"); });
    bus->Subscribe(M::TOPIC_ADD_LUMKIN, other,
                   [&] { order.push_back("jar saw new-puzzle-solved at " + std::to_string(p.SelectedPuzzle())); });
    solve();
    EXPECT_EQ(order, (std::vector<std::string>{"jar saw new-puzzle-solved at 0", "menu saw puzzle-solved"}));
}

TEST_F(ProgressTest, LastPuzzleOfAWorldMovesToTheNextWorld) {
    struct Case {
        std::string world;
        std::map<std::string, std::vector<int32_t>, std::less<>> levels;
        std::string nextWorld;
        int nextPuzzle;
    };
    const std::vector<Case> cases{
        // Never played: its puzzle 0.
        {"The Bayou", {}, "Blackwater River", 0},
        // The wrap: the lowest unsolved tutorial puzzle, or 0 when the tutorial is done.
        {"Dark Forest", {{"The Meadow", {0, 1, 3}}}, "The Meadow", 2},
        {"Dark Forest", {{"The Meadow", {0, 1, 2, 3, 4}}}, "The Meadow", 0},
    };
    for (const auto& c : cases) {
        // The table holds the number of puzzles and they count from 0, so the last one is one
        // less.
        const int last = FixtureCounts().at(c.world) - 1;
        auto& p = startWith(c.world, last, c.levels);
        solve();
        // The world is left although its earlier puzzles are unsolved: in The Bayou only the last
        // one has been played. After Dark Forest the order wraps round to The Meadow.
        EXPECT_EQ(p.SelectedWorld(), c.nextWorld);
        EXPECT_EQ(p.SelectedPuzzle(), c.nextPuzzle);
        // None of the cases gives its own world a list, so the one solve is all it has.
        EXPECT_EQ(p.GetSolvedCount(c.world), 1);
        EXPECT_EQ(stored(), p.CurrentProgress());
        // A second run must come back to the same place from the file alone.
        auto& again = start();
        EXPECT_EQ(again.SelectedWorld(), c.nextWorld);
        EXPECT_EQ(again.SelectedPuzzle(), c.nextPuzzle);
    }
}

TEST_F(ProgressTest, ResetAnnouncesBeforeTheFileIsRewrittenAndEqualsAFirstStart) {
    auto& p = startWith("The Swamp", 2, {{"The Meadow", {0, 1, 2, 3, 4}}, {"The Swamp", {0, 1}}});
    const std::string before = ReadBytes(file());
    std::string seenInCallback;
    // Reads the file from inside the announcement. Finding the old bytes there proves that
    // listeners are told before the new record is written.
    bus->Subscribe(M::TOPIC_PROGRESS_RESET, NoDataListener([&] { seenInCallback = ReadBytes(file()); }));
    p.ResetProgress();
    EXPECT_EQ(seenInCallback, before);
    EXPECT_EQ(topics, std::vector<std::string>{"progress-reset"});
    EXPECT_EQ(p.CurrentProgress(), Progress{});
    EXPECT_EQ(p.GetTotalSolvedCount(), 0);
    // A reset writes an empty record and does not delete the file, unlike a first start, which
    // leaves no file at all.
    ASSERT_TRUE(fs::exists(file()));
    EXPECT_EQ(stored(), Progress{});
}

TEST_F(ProgressTest, FileIsVersionedJsonThatReadsBackExactly) {
    auto& p = startWith("Flooded Forest", 1, {{"The Meadow", {0, 4}}, {"Flooded Forest", {0, 2, 3}}});
    // Parsed here without the game's reader, so a mistake shared by writer and reader would still
    // show.
    const auto json = nlohmann::json::parse(ReadBytes(file()));
    EXPECT_EQ(json["version"], 1);
    EXPECT_EQ(json["selectedWorld"], "Flooded Forest");
    EXPECT_EQ(json["completedLevels"]["Flooded Forest"], nlohmann::json::parse("[0,2,3]"));
    // Two in The Meadow and three in Flooded Forest.
    EXPECT_EQ(scene->Dump()["progress"]["totalSolved"], 5);
    EXPECT_EQ(scene->Dump()["progress"]["completedLevels"]["The Meadow"], nlohmann::json::parse("[0,4]"));
    EXPECT_EQ(p.GetSolvedCount("Flooded Forest"), 3);
}

TEST_F(ProgressTest, DamagedFileIsSetAsideNeverOverwrittenAndThePlayerIsToldOnce) {
    // Files that are no progress record of this version at all; a record with unsound entries is
    // salvaged instead (below).
    const std::vector<std::string> damagedFiles{
        "",
        "not json at all",
        R"({"version":1,"selectedWorld":"The Meadow","selectedPuzzle":0,"completedLevels":{})",
        "[1,2,3]",
        R"({"selectedWorld":"The Meadow","selectedPuzzle":0,"completedLevels":{}})",
        R"({"version":2,"selectedWorld":"The Meadow","selectedPuzzle":0,"completedLevels":{}})",
        std::string("\x00\x01\x02\xff", 4),
    };
    for (const auto& bytes : damagedFiles) {
        // Clears what the round before set aside, so the bytes read below can come from this round
        // alone.
        fs::remove(damaged());
        WriteBytes(file(), bytes);
        auto& p = start();
        EXPECT_EQ(p.CurrentProgress(), Progress{}) << bytes;
        // The damaged file is moved and not copied, which leaves its name free for the next save.
        EXPECT_FALSE(fs::exists(file())) << bytes;
        EXPECT_EQ(ReadBytes(damaged()), bytes);
        ASSERT_EQ(services->notices.size(), 1u) << bytes;
        EXPECT_NE(services->notices[0].find("progress.damaged"), std::string::npos);

        // Playing on writes a new file beside the damaged one, which stays as it was.
        p.SetSelectedWorld("The Bayou");
        EXPECT_EQ(stored().selectedWorld, "The Bayou");
        EXPECT_EQ(ReadBytes(damaged()), bytes);
        EXPECT_EQ(services->notices.size(), 1u);
        // The next run reads the new file without complaint.
        start();
        // The damaged copy still lies in the folder, but its presence alone raises no notice in a
        // later run.
        EXPECT_TRUE(services->notices.empty()) << bytes;
        EXPECT_EQ(progress->SelectedWorld(), "The Bayou");
    }
}

TEST_F(ProgressTest, UnsoundEntriesAreDroppedAndEverySoundOneKept) {
    struct Case {
        std::string file;
        std::string world;
        int puzzle;
        std::map<std::string, std::vector<int32_t>, std::less<>> kept;
    };
    // The version is sound in each case below. That sets them apart from the files above, which
    // are set aside whole: here the entries are judged one by one.
    const std::string head = R"({"version":1,)";
    // Each case gives the bytes of the file, then the selected world, the selected puzzle and the
    // solved lists that must come out of it.
    const std::vector<Case> cases{
        // A solved number past the archive's end, as after an update shortens an archive.
        {head +
             R"("selectedWorld":"The Bayou","selectedPuzzle":1,"completedLevels":{"The Bayou":[0,3],"The Meadow":[0]}})",
         "The Bayou",
         1,
         {{"The Bayou", {0}}, {"The Meadow", {0}}}},
        {head +
             R"("selectedWorld":"The Meadow","selectedPuzzle":0,"completedLevels":{"Atlantis":[0],"The Bayou":[1]}})",
         "The Meadow",
         0,
         {{"The Bayou", {1}}}},
        {head + R"("selectedWorld":"The Meadow","selectedPuzzle":0,"completedLevels":{"The Bayou":[1,0,1]}})",
         "The Meadow",
         0,
         {{"The Bayou", {0, 1}}}},
        {head + R"("selectedWorld":"The Meadow","selectedPuzzle":0,"completedLevels":{"The Bayou":[-1,true,"2",1]}})",
         "The Meadow",
         0,
         {{"The Bayou", {1}}}},
        {head +
             R"("selectedWorld":"The Meadow","selectedPuzzle":0,"completedLevels":{"The Bayou":"0,1","The Moorland":[0]}})",
         "The Meadow",
         0,
         {{"The Moorland", {0}}}},
        // A selection out of range goes to the world's lowest unsolved puzzle.
        {head + R"("selectedWorld":"The Bayou","selectedPuzzle":4294967296,"completedLevels":{"The Bayou":[0,1]}})",
         "The Bayou",
         2,
         {{"The Bayou", {0, 1}}}},
        {head + R"("selectedWorld":"The Meadow","selectedPuzzle":-1,"completedLevels":{"The Meadow":[0]}})",
         "The Meadow",
         1,
         {{"The Meadow", {0}}}},
        {head + R"("selectedWorld":"Meadow","selectedPuzzle":0,"completedLevels":{"The Bayou":[2]}})",
         "The Meadow",
         0,
         {{"The Bayou", {2}}}},
        {head + R"("selectedWorld":7,"selectedPuzzle":"0","completedLevels":{}})", "The Meadow", 0, {}},
        {head + R"("selectedWorld":"The Meadow","selectedPuzzle":0})", "The Meadow", 0, {}},
        // A list or the whole record given twice: the solves of both are kept.
        {head +
             R"("selectedWorld":"The Moorland","selectedPuzzle":3,"completedLevels":{"The Moorland":[0,1,2],"The Moorland":[5]}})",
         "The Moorland",
         3,
         {{"The Moorland", {0, 1, 2, 5}}}},
        {head +
             R"("selectedWorld":"The Meadow","selectedPuzzle":0,"completedLevels":{"The Bayou":[0]},"completedLevels":{"The Swamp":[1],"The Bayou":[2]}})",
         "The Meadow",
         0,
         {{"The Bayou", {0, 2}}, {"The Swamp", {1}}}},
        // One value the parser refuses (out of range, a NUL byte, a broken UTF-8 byte) costs only itself.
        {head +
             R"("selectedWorld":"The Bayou","selectedPuzzle":2,"completedLevels":{"The Bayou":[0,1e400,1],"The Swamp":[2]}})",
         "The Bayou",
         2,
         {{"The Bayou", {0, 1}}, {"The Swamp", {2}}}},
        {head + "\"selectedWorld\":\"The Bayou\",\"selectedPuzzle\":2,\"completedLevels\":{\"The Bayou\":[0," +
             std::string(1, '\0') + ",1]}}",
         "The Bayou",
         2,
         {{"The Bayou", {0, 1}}}},
        {head + "\"selectedWorld\":\"The Swamp\",\"selectedPuzzle\":1,\"completedLevels\":{\"The Swamp\":[0,2],"
                "\"Dark Forest\xff\":[1],\"The Meadow\":[3]}}",
         "The Swamp",
         1,
         {{"The Swamp", {0, 2}}, {"The Meadow", {3}}}},
        // Cut short: what stands before the cut is kept.
        {head +
             R"("selectedWorld":"The Swamp","selectedPuzzle":1,"completedLevels":{"The Swamp":[0,2],"The Meadow":[1,)",
         "The Swamp",
         1,
         {{"The Swamp", {0, 2}}, {"The Meadow", {1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The copy set aside by the case before must go, so that the comparison below speaks of
        // this file.
        fs::remove(damaged());
        WriteBytes(file(), c.file);
        auto& p = start();
        EXPECT_EQ(p.SelectedWorld(), c.world);
        // A number in range is kept as it stands. 4294967296 is 2 to the power of 32 and would
        // become 0 if cut to 32 bits, so its range must be checked before it is narrowed; with 0
        // and 1 solved the answer is 2.
        EXPECT_EQ(p.SelectedPuzzle(), c.puzzle);
        // Lists come out sorted and without repeats: [1,0,1] gives 0, 1. Values of the wrong type
        // or below zero drop out singly, so [-1,true,"2",1] keeps 1, and an unknown world drops
        // out with its list.
        EXPECT_EQ(p.CurrentProgress().completedLevels, c.kept);
        // The original is kept aside, the mended record written, and the player told once.
        EXPECT_EQ(ReadBytes(damaged()), c.file);
        EXPECT_EQ(stored(), p.CurrentProgress());
        ASSERT_EQ(services->notices.size(), 1u);
        EXPECT_NE(services->notices[0].find("progress.damaged"), std::string::npos);
        // The mended record reads without a notice, so the player is not told again at every
        // start.
        start();
        EXPECT_TRUE(services->notices.empty());
    }
}

TEST_F(ProgressTest, AWholeNumberWrittenWithAFractionIsThatNumber) {
    WriteBytes(
        file(),
        R"({"version":1.0,"selectedWorld":"The Bayou","selectedPuzzle":2.0,"completedLevels":{"The Bayou":[0.0,1]}})");
    // JSON writers may put a whole number as 2.0. The version, the selection and the solved
    // numbers are all accepted in that form, without a notice and with nothing set aside.
    auto& p = start();
    EXPECT_TRUE(services->notices.empty()) << services->notices[0];
    EXPECT_EQ(p.SelectedPuzzle(), 2);
    EXPECT_EQ(p.GetSolvedCount("The Bayou"), 2);
    EXPECT_FALSE(fs::exists(damaged()));
    // A fraction is no puzzle number: that one entry is mended.
    WriteBytes(
        file(),
        R"({"version":1,"selectedWorld":"The Bayou","selectedPuzzle":2.5,"completedLevels":{"The Bayou":[0,1]}})");
    // 2 is the lowest unsolved puzzle after 0 and 1. Cutting 2.5 short would give the same number,
    // so it is the notice checked next that shows the entry was refused and mended.
    EXPECT_EQ(start().SelectedPuzzle(), 2);
    EXPECT_EQ(services->notices.size(), 1u);
}

// A file the game may not open is not damaged: it stays where it is, untouched all session, and the
// player is told so, not that it was set aside.
TEST_F(ProgressTest, AFileTheGameMayNotReadIsLeftAloneAndNeverWrittenOver) {
    const std::string bytes =
        R"({"version":1,"selectedWorld":"The Bayou","selectedPuzzle":2,"completedLevels":{"The Bayou":[0,1]}})";
    WriteBytes(file(), bytes);
    // Takes away the right to read while the bytes stay sound, which is a different case from a
    // damaged file.
    fs::permissions(file(), fs::perms::none);
    // Some users, such as root, can read the file all the same. The case cannot be made then, so
    // the rights are given back and the test is skipped.
    if (ReadWholeFile(file())) {
        fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
        GTEST_SKIP() << "running with rights that ignore file permissions";
    }
    auto& p = start();
    ASSERT_EQ(services->notices.size(), 1u);
    EXPECT_NE(services->notices[0].find("cannot be opened"), std::string::npos) << services->notices[0];
    // The word "damaged" would mislead here: the file may be whole, and nothing was moved.
    EXPECT_EQ(services->notices[0].find("damaged"), std::string::npos) << services->notices[0];
    EXPECT_FALSE(fs::exists(damaged()));
    p.SetSelectedWorld("The Swamp");
    solve();
    // The two solves in the file could not be read, so the session counts its own solve alone.
    EXPECT_EQ(p.GetTotalSolvedCount(), 1);
    // The test needs the right to read again before it can compare the bytes.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadBytes(file()), bytes);
}

TEST_F(ProgressTest, AFailedFirstSaveDoesNotClaimAnEarlierOneIsKept) {
    // Nothing stored yet, and something in the way of the temporary file.
    const fs::path blocker = data.path() / ("progress.tmp-" + std::to_string(::getpid()));
    // The folder bears the name of this process's temporary file, and the entry inside it stops a
    // plain remove from clearing it away. The save therefore has nowhere to write.
    fs::create_directories(blocker / "x");
    auto& p = start();
    // The first save of this run, since a start with no file writes nothing.
    p.SetSelectedWorld("The Swamp");
    ASSERT_EQ(services->notices.size(), 1u);
    EXPECT_NE(services->notices[0].find("Nothing has been saved there yet"), std::string::npos) << services->notices[0];
    // With no earlier file, words about a last saved progress would promise the player something
    // that does not exist.
    EXPECT_EQ(services->notices[0].find("last saved"), std::string::npos) << services->notices[0];
}

// A progress file the player linked elsewhere (a synced folder) stays a link; what it points to gets
// the new record, written beside it and renamed there.
TEST_F(ProgressTest, ALinkedProgressFileIsWrittenThroughToWhatItPointsTo) {
    TempDir elsewhere{"synced"};
    // The target has another name than the link, so a save that writes to the target's folder
    // under the link's name would be noticed.
    const fs::path real = elsewhere.path() / "lumkin-progress";
    Progress before;
    before.selectedWorld = "The Bayou";
    before.completedLevels = {{"The Bayou", {0}}};
    WriteBytes(real, ProgressController::WriteProgressJson(before));
    fs::create_symlink(real, file());
    auto& p = start();
    EXPECT_TRUE(services->notices.empty());
    EXPECT_EQ(p.CurrentProgress(), before);
    p.SetSelectedWorld("The Swamp");
    solve();
    // symlink_status looks at the link itself; plain status would follow it and report the file
    // behind it. A rename onto the link's own path would have put an ordinary file here.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file())));
    EXPECT_EQ(fs::read_symlink(file()), real);
    EXPECT_EQ(stored(), p.CurrentProgress());
    EXPECT_EQ(stored().completedLevels.at("The Swamp"), std::vector<int32_t>{0});
    // One entry is the record itself. A second would be a temporary file that was not renamed into
    // place.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(elsewhere.path())) ++entries;
    EXPECT_EQ(entries, 1) << "a temporary file was left beside the target";
}

TEST_F(ProgressTest, HalfWrittenTemporaryFileOfAKilledRunIsRemovedAndTheRealFileRead) {
    WriteBytes(file(), R"({"version":1,"selectedWorld":"The Bayou","selectedPuzzle":2,"completedLevels":{}})");
    // The number in the name stands for another process, so the clearing at start must go by the
    // name's beginning and not just by this run's own number.
    WriteBytes(data.path() / "progress.tmp-99999", R"({"version":1,"selectedWor)");
    auto& p = start();
    EXPECT_TRUE(services->notices.empty());
    // The values come from the real file; the cut-off record holds no complete world name to
    // offer.
    EXPECT_EQ(p.SelectedWorld(), "The Bayou");
    EXPECT_EQ(p.SelectedPuzzle(), 2);
    EXPECT_FALSE(fs::exists(data.path() / "progress.tmp-99999"));
}

TEST_F(ProgressTest, UnreadableFileIsSetAsideToo) {
    // A folder where the file should be exists but cannot be read as a file. Unlike a file without
    // reading rights, it is expected to be moved aside.
    fs::create_directories(file() / "inside");
    auto& p = start();
    EXPECT_EQ(p.CurrentProgress(), Progress{});
    // The folder was renamed whole, with what it held.
    EXPECT_TRUE(fs::is_directory(damaged() / "inside"));
    EXPECT_EQ(services->notices.size(), 1u);
    // The name is free again after the move, so saving works as usual.
    p.SetSelectedWorld("The Swamp");
    EXPECT_EQ(stored().selectedWorld, "The Swamp");
}

TEST_F(ProgressTest, DamagedFileThatCannotBeMovedAsideIsNeverOverwritten) {
    // A non-empty folder named progress.damaged: the rename fails.
    fs::create_directories(damaged() / "older");
    WriteBytes(file(), "garbage");
    auto& p = start();
    ASSERT_EQ(services->notices.size(), 1u);
    EXPECT_NE(services->notices[0].find("Nothing will be saved"), std::string::npos) << services->notices[0];
    // Selecting, solving and resetting each save in other tests. Here none of them may touch the
    // file, since its bytes are the one copy left.
    p.SetSelectedWorld("The Bayou");
    solve();
    p.ResetProgress();
    EXPECT_EQ(ReadBytes(file()), "garbage");
}

// Every notice the progress raises, in both languages: the player reads what happened, which file or
// folder, and what to do, in plain words of their own language; never a JSON field, a parser's reason,
// a temporary file or a system error in English.
TEST_F(ProgressTest, NoticesSpeakThePlayersLanguageInPlainWords) {
    // One way to raise a notice, with the exact text expected in each language. A step that is not
    // needed is nullptr, and the loop passes over it.
    struct Case {
        const char* name;
        std::function<void()> before;  // damage done before the start
        std::function<void()> after;   // done once started (a failed save)
        // The whole text in each language; "{data}" is the data folder, "{file}" the progress file.
        const char* english;
        const char* german;
    };
    // Cut short and with a number for the world, so there is nothing to keep.
    auto writeGarbage = [this] { WriteBytes(file(), "{\"version\": 1, \"selectedWorld\": 7"); };
    auto blockAside = [this] { fs::create_directories(damaged() / "older"); };
    // Puzzle 99 is beyond the archive and drops out while 0 stays, which gives the notice a count
    // of 1 and the singular wording.
    auto partial = [this] {
        WriteBytes(file(), R"({"version":1,"selectedWorld":"The Bayou","selectedPuzzle":1,)"
                           R"("completedLevels":{"The Bayou":[0,99]}})");
    };
    auto failSave = [this] {
        fs::create_directories(data.path() / ("progress.tmp-" + std::to_string(::getpid())) / "x");
        // The pointer is read when the step runs, after start() has set it; the selection then
        // forces a save into the blocked name.
        progress->SetSelectedWorld("The Swamp");
    };
    const std::vector<Case> cases = {
        {"damaged file", writeGarbage, nullptr,
         "Your progress could not be read and starts afresh. The damaged file was kept as progress.damaged in the "
         "folder {data}.",
         "Dein Fortschritt konnte nicht gelesen werden und beginnt von vorn. Die beschädigte Datei wurde als "
         "progress.damaged im Ordner {data} aufbewahrt."},
        {"damaged file that cannot be moved aside",
         [&, this] {
             // Both the damage and the obstacle are needed: a bad record, and a name for setting
             // it aside that is already taken.
             writeGarbage();
             blockAside();
         },
         nullptr,
         "Your progress could not be read, and the file {file} could not be moved aside. Nothing will be saved until "
         "it is repaired or removed.",
         "Dein Fortschritt konnte nicht gelesen werden, und die Datei {file} konnte nicht beiseitegelegt werden. Bis "
         "sie repariert oder entfernt ist, wird nichts gespeichert."},
        {"an entry past the archive's end", partial, nullptr,
         "Part of your progress could not be read. 1 solved puzzle was kept; the original file was kept as "
         "progress.damaged in the folder {data}.",
         "Ein Teil deines Fortschritts konnte nicht gelesen werden. 1 gelöstes Rätsel wurde behalten; die "
         "ursprüngliche Datei wurde als progress.damaged im Ordner {data} aufbewahrt."},
        {"two entries kept, one past the archive's end",
         [this] {
             // Keeps 0 and 1, so the count is 2 and both languages must use their plural form.
             WriteBytes(file(), R"({"version":1,"selectedWorld":"The Bayou","selectedPuzzle":1,)"
                                R"("completedLevels":{"The Bayou":[0,1,99]}})");
         },
         nullptr,
         "Part of your progress could not be read. 2 solved puzzles were kept; the original file was kept as "
         "progress.damaged in the folder {data}.",
         "Ein Teil deines Fortschritts konnte nicht gelesen werden. 2 gelöste Rätsel wurden behalten; die "
         "ursprüngliche Datei wurde als progress.damaged im Ordner {data} aufbewahrt."},
        {"an entry past the archive's end, original not movable",
         [&, this] {
             partial();
             blockAside();
         },
         nullptr,
         "Part of your progress could not be read. 1 solved puzzle was kept for this session; nothing will be saved "
         "until the file {file} is repaired or removed.",
         "Ein Teil deines Fortschritts konnte nicht gelesen werden. 1 gelöstes Rätsel bleibt für diese Sitzung; "
         "gespeichert wird erst wieder, wenn die Datei {file} repariert oder entfernt ist."},
        {"a save that fails",
         [this] {
             // A sound record stands in the folder before the save fails, so the notice can say
             // that the last saved progress is kept. The case after this one has no such file and
             // needs other words.
             WriteBytes(file(), R"({"version":1,"selectedWorld":"The Bayou","selectedPuzzle":1,"completedLevels":{}})");
         },
         failSave, "Your progress could not be saved in the folder {data}. The last saved progress is kept.",
         "Dein Fortschritt konnte im Ordner {data} nicht gespeichert werden. Der zuletzt gespeicherte Fortschritt "
         "bleibt erhalten."},
        {"a first save that fails", nullptr, failSave,
         "Your progress could not be saved in the folder {data}. Nothing has been saved there yet; this session's "
         "progress lasts until the game closes.",
         "Dein Fortschritt konnte im Ordner {data} nicht gespeichert werden. Dort wurde noch nichts gespeichert; der "
         "Fortschritt dieser Sitzung bleibt erhalten, bis das Spiel geschlossen wird."},
    };
    // The folder is a temporary one whose path is known only at run time, so the expected texts
    // carry marks that are filled in here.
    auto fill = [this](std::string text) {
        for (const auto& [mark, value] : {std::pair{std::string("{data}"), data.path().string()},
                                          std::pair{std::string("{file}"), file().string()}}) {
            // Replaces until no mark is left, as a text may hold the same one more than once. It
            // ends because the paths do not contain the marks.
            for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), value);
        }
        return text;
    };
    for (const auto& c : cases) {
        for (const bool german : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (german ? " (de)" : " (en)"));
            // Removes the obstacles of the case before along with its files. The folder itself
            // goes too, so it is made again on the next line.
            fs::remove_all(data.path());
            fs::create_directories(data.path());
            // Must be set before start(), which loads the string tables for these languages.
            languages = {german ? "de-DE" : "en-GB"};
            if (c.before) c.before();
            start();
            if (c.after) c.after();
            // One event gives one notice, even where two things went wrong, such as a bad file
            // that also cannot be moved.
            ASSERT_EQ(services->notices.size(), 1u);
            const std::string& text = services->notices[0];
            EXPECT_EQ(text, fill(german ? c.german : c.english));
            // Words that would betray a technical message. The quotation mark stands for pieces of
            // JSON, "No such" for the system's own English error text.
            for (const char* internal : {"\"", "JSON", "version", ".tmp-", "entries", "unsound", "No such", "errno"}) {
                EXPECT_EQ(text.find(internal), std::string::npos) << internal;
            }
        }
    }
}

// Every notice has its German text, and no German text is left without an English one.
TEST(NoticeTables, BothLanguagesHoldTheSameNotices) {
    // Both tables are read from the source folder, not through Services, so this test needs no
    // fixture and no run.
    const auto en = nlohmann::json::parse(ReadBytes(fs::path(LUMKIN_SOURCE_DIR) / "content/strings/en.json"));
    const auto de = nlohmann::json::parse(ReadBytes(fs::path(LUMKIN_SOURCE_DIR) / "content/strings/de.json"));
    ASSERT_TRUE(en.contains("Notices") && de.contains("Notices"));
    for (const auto& [key, text] : en["Notices"].items()) {
        EXPECT_TRUE(de["Notices"].contains(key)) << key;
        // value() gives back the key itself when there is no entry. A missing text and one that
        // merely repeats its key both fail here.
        EXPECT_NE(de["Notices"].value(key, key), key) << "not translated: " << key;
    }
    // The other direction finds German texts whose English entry was renamed or removed.
    for (const auto& [key, text] : de["Notices"].items()) EXPECT_TRUE(en["Notices"].contains(key)) << key;
}

TEST_F(ProgressTest, FailedSaveKeepsThePreviousFileAndTellsThePlayerOnce) {
    auto& p = startWith("The Moorland", 1, {{"The Moorland", {0}}});
    const std::string before = ReadBytes(file());
    // Something in the way of the temporary file: the write cannot even begin.
    const fs::path blocker = data.path() / ("progress.tmp-" + std::to_string(::getpid()));
    // The entry inside keeps the folder from being cleared by a plain remove, so each save fails
    // until the test removes it below.
    fs::create_directories(blocker / "x");
    p.SetSelectedWorld("The Swamp");
    // The second save to fail. The player still gets one notice, not one for each attempt.
    solve();
    EXPECT_EQ(ReadBytes(file()), before);
    ASSERT_EQ(services->notices.size(), 1u);
    EXPECT_NE(services->notices[0].find("could not be saved"), std::string::npos);
    // In memory the game goes on; the next save that can be made carries everything.
    EXPECT_EQ(p.SelectedWorld(), "The Swamp");
    // The solve of puzzle 0 counted in memory although it could not be written.
    EXPECT_EQ(p.SelectedPuzzle(), 1);
    fs::remove_all(blocker);
    // Selecting the world that is already selected still saves, which gives the controller its
    // next chance to write.
    p.SetSelectedWorld("The Swamp");
    EXPECT_EQ(stored(), p.CurrentProgress());
    // The solve made while saving was blocked is in the file now, so a failed save loses nothing
    // as long as a later one in the session succeeds.
    EXPECT_EQ(stored().completedLevels.at("The Swamp"), std::vector<int32_t>{0});
}

}  // namespace
}  // namespace lumkin
