/*
 * Exercises the world table and the puzzle archives behind it, from lookups by world name to
 * start-up failures. The fixture tests write a set of zip files into a temporary content
 * directory, point a Services object at it, add the controller to a Scene and start that scene,
 * which is when the archives are opened. Archives therefore have to be in place, and the flag for
 * later checking set, before the scene starts. Damage surfaces as a StartupError, thrown from the
 * start itself or, with later checking, from a frame or the first read of the damaged world. The
 * last test builds its own archive with libzip and opens it without a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "shell/PuzzleCollectionController.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumkin {
namespace {

using P = PuzzleCollectionController;
using namespace lumkin::testing;

// Turns the outcome of a lookup into text, so that one EXPECT_EQ checks both that it threw and
// what it said. Only std::invalid_argument is caught; another exception type escapes and fails the
// calling test.
std::string unknownWorldMessage(std::string_view (*fn)(std::string_view), std::string_view world) {
    try {
        fn(world);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "no failure";
}

TEST(WorldTable, OrderWrapAndDetails) {
    // Comparing whole vectors pins the order and the number of worlds together; GetNextWorld below
    // is expected to follow this same order and to wrap from the last world to the first.
    EXPECT_EQ(std::vector<std::string_view>(P::WORLDS.begin(), P::WORLDS.end()),
              (std::vector<std::string_view>{"The Meadow", "The Moorland", "The Bayou", "Blackwater River",
                                             "Flooded Forest", "The Swamp", "Dark Forest"}));
    EXPECT_EQ(P::GetNextWorld("The Meadow"), "The Moorland");
    EXPECT_EQ(P::GetNextWorld("The Swamp"), "Dark Forest");
    EXPECT_EQ(P::GetNextWorld("Dark Forest"), "The Meadow");

    EXPECT_EQ(P::GetWorldDetails("The Meadow"), "tutorial");
    EXPECT_EQ(P::GetWorldDetails("The Swamp"), "Size: large\nDifficulty: easy");
    EXPECT_EQ(P::GetWorldDetails("The Bayou"), "Size: small\nDifficulty: hard");

    // Near misses: a missing article, wrong case, an empty name and a trailing space. Names must
    // match exactly, with no trimming or case folding.
    for (const char* bad : {"Meadow", "the meadow", "", "The Meadow "}) {
        EXPECT_EQ(unknownWorldMessage(&P::GetNextWorld, bad), "Unknown world") << bad;
        EXPECT_EQ(unknownWorldMessage(&P::GetWorldDetails, bad), "Unknown world") << bad;
    }
}

// These labels are separate data from the text of GetWorldDetails and the two do not agree: The
// Bayou is "hard" there and "Medium" here, The Swamp "easy" there and "Medium" here. Changing one
// table to match the other breaks a test.
TEST(WorldTable, LabelsAreTheGamesOwnRating) {
    EXPECT_EQ(P::PuzzleSize.at("The Meadow"), "Tutorial");
    EXPECT_EQ(P::PuzzleDifficulty.at("The Meadow"), "Tutorial");
    const std::vector<std::pair<std::string, std::string>> difficulty{
        {"The Moorland", "Very easy"}, {"The Bayou", "Medium"}, {"Blackwater River", "Easy"},
        {"Flooded Forest", "Hard"},    {"The Swamp", "Medium"}, {"Dark Forest", "Very hard"}};
    for (const auto& [world, label] : difficulty) EXPECT_EQ(P::PuzzleDifficulty.at(world), label) << world;
    EXPECT_EQ(P::PuzzleSize.at("The Bayou"), "Small");
    EXPECT_EQ(P::PuzzleSize.at("Flooded Forest"), "Medium");
    EXPECT_EQ(P::PuzzleSize.at("Dark Forest"), "Large");
    // The size checks catch a surplus entry, which the lookups by name above would not notice.
    EXPECT_EQ(P::PuzzleSize.size(), 7u);
    EXPECT_EQ(P::PuzzleDifficulty.size(), 7u);
}

// Scene is built from a reference to services, so services must stay declared before it; members
// are destroyed in reverse order, so the scene goes first. GoogleTest makes a new fixture object
// for each test, so no state carries over.
class PuzzleCollectionTest : public ::testing::Test {
protected:
    TempDir content{"content"};
    Services services;
    Scene scene{services};

    void SetUp() override { services.resources.contentDir = content.path(); }

    // An exception from opening the archives passes through here to the caller. The returned
    // reference points at the component added to the scene, so use it only while the scene lives.
    P& start() {
        auto& c = scene.Create("Puzzle").Add<P>();
        scene.Start();
        return c;
    }
    // Replaces one world's file, so call it after WriteFixtureArchives, which would otherwise
    // write over it, and before start().
    void writeArchive(std::string_view world, const std::string& bytes) {
        WriteBytes(content.path() / std::string(P::ArchiveOf(world)), bytes);
    }
    // The start-up message for the fixture worlds with one archive replaced.
    std::string startupMessage() {
        try {
            start();
        } catch (const StartupError& e) {
            return e.what();
        }
        return "started";
    }
};

TEST_F(PuzzleCollectionTest, OpensEveryWorldAndReadsPuzzlesByTheirPlaceInTheArchive) {
    WriteFixtureArchives(content.path());
    // Names run against the order of the entries: the order wins. Stored and deflated entries mix.
    writeArchive("The Bayou", MakeZip({{"zz-first.json", WritePuzzleJson(FixturePuzzle(10)), false},
                                       {"aa-second.json", WritePuzzleJson(FixturePuzzle(20)), true},
                                       {"mm-third.json", WritePuzzleJson(FixturePuzzle(30)), false}}));
    // libzip will not write two entries of one name; give the second and third the first one's name
    // afterwards, in the local and the central headers alike.
    std::string sameNames = MakeZip({{"p-0.json", WritePuzzleJson(FixturePuzzle(10))},
                                     {"p-1.json", WritePuzzleJson(FixturePuzzle(11))},
                                     {"p-2.json", WritePuzzleJson(FixturePuzzle(12)), false},
                                     {"p-3.json", WritePuzzleJson(FixturePuzzle(13))}});
    // The new name has the same eight characters as the old one, so the offsets and lengths
    // recorded in the zip stay true. Each search starts again from the front and ends once the old
    // name is gone, having changed both its local and its central header.
    for (const char* other : {"p-1.json", "p-2.json"}) {
        for (auto at = sameNames.find(other); at != std::string::npos; at = sameNames.find(other)) {
            sameNames.replace(at, 8, "p-0.json");
        }
    }
    writeArchive("The Swamp", sameNames);
    auto& c = start();
    // The two archives replaced above are counted here as well, so they must hold as many entries
    // as the fixture set has for those worlds: three for The Bayou and four for The Swamp.
    for (const auto& [world, count] : FixtureCounts()) EXPECT_EQ(c.GetPuzzleCount(world), count) << world;
    // The argument of FixturePuzzle comes back as the difficulty, which makes it a tag for telling
    // entries apart. Sorting by name would put "aa-second.json" first and give 20 here instead of
    // 10.
    EXPECT_EQ(c.GetPuzzle("The Bayou", 0).difficulty, 10);
    EXPECT_EQ(c.GetPuzzle("The Bayou", 1).difficulty, 20);
    EXPECT_EQ(c.GetPuzzle("The Bayou", 2).difficulty, 30);

    const Puzzle p = c.GetPuzzle("Dark Forest", 4);
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.height, 2);
    // ASSERT rather than EXPECT, because points[1] is read next and would be out of bounds in a
    // shorter list.
    ASSERT_EQ(p.points.size(), 3u);
    EXPECT_EQ(p.points[1].x, 2);
    EXPECT_EQ(p.points[1].n, 2);
    EXPECT_EQ(p.difficulty, 4);

    // Names are never read, so entries that share one are still told apart by their place.
    EXPECT_EQ(c.GetPuzzle("The Swamp", 1).difficulty, 11);
    EXPECT_EQ(c.GetPuzzle("The Swamp", 2).difficulty, 12);

    // Dark Forest has five puzzles, so 4 is the last valid index and 5 the first invalid one. An
    // unknown world gives std::out_of_range here, unlike the std::invalid_argument of the static
    // lookups.
    EXPECT_THROW(c.GetPuzzle("Dark Forest", 5), std::out_of_range);
    EXPECT_THROW(c.GetPuzzle("Dark Forest", -1), std::out_of_range);
    EXPECT_THROW(c.GetPuzzleCount("Meadow"), std::out_of_range);
}

TEST_F(PuzzleCollectionTest, MemberOrderAndExtraMembersDoNotMatterAndMissingDifficultyIsZero) {
    WriteFixtureArchives(content.path());
    writeArchive("The Meadow",
                 MakeZip({{"0.json", R"({"width":3,"height":2,"points":[{"x":0,"y":0,"n":1},{"x":2,"y":0,"n":1}],
                                         "difficulty":2.5})"},
                          {"1.json", R"({"difficulty":2.5,"colour":"red","points":[{"n":1,"y":0,"x":0,"z":9},
                                        {"y":0,"n":1,"x":2}],"height":2,"width":3})"},
                          {"2.json", R"({"width":3,"height":2,"points":[{"x":0,"y":0,"n":1},{"x":2,"y":0,"n":1}]})"}}));
    auto& c = start();
    const Puzzle a = c.GetPuzzle("The Meadow", 0);
    const Puzzle b = c.GetPuzzle("The Meadow", 1);
    // Writing both puzzles back as JSON compares all the written fields at once; the extra
    // "colour" and "z" members of the second must leave no trace.
    EXPECT_EQ(WritePuzzleJson(a), WritePuzzleJson(b));
    EXPECT_EQ(c.GetPuzzle("The Meadow", 2).difficulty, 0.0);
}

// Changes the last character of the first match: a '3' becomes '4' and anything else becomes '3',
// so the byte is sure to differ. The length stays the same, and {"width":4 is still valid JSON,
// which leaves the checksum to reveal the change.
std::string withFlippedDigit(std::string bytes, const std::string& needle) {
    // Stored entries carry their text as is: change it behind the checksum's back.
    const auto at = bytes.find(needle);
    // Without this check npos would wrap around in the index below: with a ten-character needle it
    // would change byte 8, somewhere in the zip header.
    if (at == std::string::npos) throw std::runtime_error("needle not found");
    bytes[at + needle.size() - 1] = bytes[at + needle.size() - 1] == '3' ? '4' : '3';
    return bytes;
}

TEST_F(PuzzleCollectionTest, DamagedArchiveStopsStartUpNamingArchiveEntryAndProblem) {
    const std::string good = WritePuzzleJson(FixturePuzzle(0));
    // Both entries are stored uncompressed, so withFlippedDigit can find the JSON text in the raw
    // bytes.
    const std::string stored = MakeZip({{"000.json", good, false}, {"001.json", good, false}});
    // The message is a part of the expected detail, not all of it, so some cases leave out the
    // archive path.
    struct Case {
        std::string bytes;
        std::string message;
    };
    // Half a zip lacks the directory at its end and is no archive, while an empty file counts as
    // an archive without entries. Several cases break more than one rule and so fix the order of
    // the checks: {"width":0,"height":2} has no points either, yet the size is reported first. The
    // out-of-range numbers are 2^64-1 and 3000000000, the latter above the 32-bit int maximum of
    // 2147483647.
    const std::vector<Case> cases{
        {stored.substr(0, stored.size() / 2), "Puzzles/small-hard.zip is not a valid zip archive"},
        {"", "Puzzles/small-hard.zip holds no puzzles"},
        {"just some text, no zip at all", "Puzzles/small-hard.zip is not a valid zip archive"},
        {MakeZip({}), "Puzzles/small-hard.zip holds no puzzles"},
        {withFlippedDigit(stored, "{\"width\":3"), "Puzzles/small-hard.zip: entry 0 (\"000.json\"): CRC error"},
        {MakeZip({{"000.json", good}, {"001.json", "{\"width\":3,"}}),
         "Puzzles/small-hard.zip: entry 1 (\"001.json\"): not valid JSON"},
        {MakeZip({{"000.json", "[1,2]"}}), "Puzzles/small-hard.zip: entry 0 (\"000.json\"): not a JSON object"},
        {MakeZip({{"a", good}, {"b", good}, {"c", R"({"width":0,"height":2})"}}),
         "Puzzles/small-hard.zip: entry 2 (\"c\"): width and height must be positive"},
        {MakeZip({{"a", R"({"width":3,"height":2,"points":[]})"}}),
         "Puzzles/small-hard.zip: entry 0 (\"a\"): has no islands"},
        {MakeZip({{"a", R"({"width":3,"height":2})"}}), "Puzzles/small-hard.zip: entry 0 (\"a\"): has no islands"},
        {MakeZip({{"a", R"({"width":3,"height":2,"points":[{"x":3,"y":0,"n":1}]})"}}),
         "Puzzles/small-hard.zip: entry 0 (\"a\"): point (3,0) lies outside the grid"},
        {MakeZip({{"a", R"({"width":3,"height":2,"points":[{"x":0,"y":-1,"n":1}]})"}}),
         "Puzzles/small-hard.zip: entry 0 (\"a\"): point (0,-1) lies outside the grid"},
        {MakeZip({{"a", R"({"width":3,"height":2,"points":[{"x":0,"y":0,"n":9}]})"}}),
         "Puzzles/small-hard.zip: entry 0 (\"a\"): point (0,0) has the number 9, not 1 to 8"},
        {MakeZip({{"a", R"({"width":3,"height":2,"points":[{"x":1,"y":1,"n":1},{"x":1,"y":1,"n":2}]})"}}),
         "Puzzles/small-hard.zip: entry 0 (\"a\"): point (1,1) appears twice"},
        // Alone in its row and column: no line can reach it, and the hint solver cannot model it.
        {MakeZip(
             {{"a",
               R"({"width":3,"height":2,"points":[{"x":0,"y":0,"n":1},{"x":2,"y":0,"n":1},{"x":1,"y":1,"n":1}]})"}}),
         "Puzzles/small-hard.zip: entry 0 (\"a\"): point (1,1) has no neighbour"},
        {MakeZip({{"a", R"({"width":"3","height":2})"}}), "entry 0 (\"a\"): member \"width\" is not an integer"},
        {MakeZip({{"a", R"({"width":3,"height":2,"points":[{"x":18446744073709551615,"y":0,"n":1}]})"}}),
         "entry 0 (\"a\"): member \"x\" is out of range"},
        {MakeZip({{"a", R"({"width":3000000000,"height":2})"}}), "entry 0 (\"a\"): member \"width\" is out of range"},
        {MakeZip({{"dir/", ""}, {"a", good}}), "Puzzles/small-hard.zip: entry 0 (\"dir/\"): is a folder"},
        // A sound puzzle, but of a size the game does not play: a hint on it would take minutes.
        {MakeZip({{"a", R"({"width":100,"height":100,"points":[{"x":0,"y":0,"n":1},{"x":99,"y":0,"n":1}]})"}}),
         "Puzzles/small-hard.zip: entry 0 (\"a\"): width and height must be at most 32 for the game"},
    };
    // Each case gets its own directory, services and scene, so a failed start cannot affect the
    // next one. The other worlds keep sound archives, which leaves the replaced file as the one
    // cause of failure.
    for (const auto& c : cases) {
        TempDir dir{"damaged"};
        WriteFixtureArchives(dir.path());
        WriteBytes(dir.path() / "Puzzles/small-hard.zip", c.bytes);
        Services fresh;
        fresh.resources.contentDir = dir.path();
        Scene freshScene{fresh};
        freshScene.Create("Puzzle").Add<P>();
        std::string message = "started";
        try {
            freshScene.Start();
        } catch (const StartupError& e) {
            // The player reads which file is damaged and what helps; the details go to developers.
            message = e.what();
            // rfind with position 0 can match only at the start, so a result of 0 means the
            // message begins with this text.
            EXPECT_EQ(message.rfind("The puzzle file " + (dir.path() / "Puzzles/small-hard.zip").string() +
                                        " is damaged. Reinstalling",
                                    0),
                      0u)
                << message;
            message = e.Detail();
        }
        // If nothing was thrown, message is still "started" and the search fails, so a damaged
        // archive that is accepted shows up here.
        EXPECT_NE(message.find(c.message), std::string::npos) << "expected: " << c.message << "\ngot: " << message;
    }
}

TEST_F(PuzzleCollectionTest, MissingArchiveStopsStartUpNamingIt) {
    WriteFixtureArchives(content.path());
    std::filesystem::remove(content.path() / "Puzzles/large-hard.zip");
    const auto message = startupMessage();
    EXPECT_EQ(message, "The puzzle file " + (content.path() / "Puzzles/large-hard.zip").string() +
                           " is missing or cannot be read. Reinstalling the game brings it back.");
}

// Checked after the first frame (a web page): the same damage is found, in the same words, before any
// puzzle of the world is handed out, and a sound set is all checked within a few frames.
TEST_F(PuzzleCollectionTest, ChecksAfterStartFindTheSameDamageBeforeAPuzzleIsRead) {
    const std::string path = (content.path() / "Puzzles/small-hard.zip").string();
    // Shared by both ways of finding the damage, by a read and by the frames, so that the two must
    // report the same words.
    auto expectDamaged = [&](const StartupError& e) {
        EXPECT_EQ(std::string(e.what()), "The puzzle file " + path + " is damaged. Reinstalling the game repairs it.");
        EXPECT_NE(e.Detail().find("entry 1 (\"001.json\"): not valid JSON"), std::string::npos) << e.Detail();
    };
    const std::string good = WritePuzzleJson(FixturePuzzle(0));
    const std::string damaged = MakeZip({{"000.json", good}, {"001.json", "{\"width\":3,"}, {"002.json", good}});

    // Opened from a menu before the frames reached it: the world is checked whole first.
    WriteFixtureArchives(content.path());
    writeArchive("The Bayou", damaged);
    // Set before start(), so that the entries are not yet checked when it returns.
    services.app.checkPuzzlesLater = true;
    auto& c = start();
    EXPECT_FALSE(c.AllChecked());
    // The count is available without checking the entries, even for the damaged world, and a sound
    // world can be read while another is damaged.
    EXPECT_EQ(c.GetPuzzleCount("The Bayou"), 3);
    EXPECT_EQ(c.GetPuzzle("The Meadow", 2).difficulty, FixturePuzzle(2).difficulty);
    try {
        // Entry 0 is itself sound; the read must still throw because entry 1 of the same world is
        // not.
        c.GetPuzzle("The Bayou", 0);
        ADD_FAILURE() << "a puzzle of a damaged archive was handed out";
    } catch (const StartupError& e) {
        expectDamaged(e);
    }

    // Left to the frames: they find it within a few.
    {
        Services fresh;
        fresh.resources.contentDir = content.path();
        fresh.app.checkPuzzlesLater = true;
        Scene s{fresh};
        s.Create("Puzzle").Add<P>();
        s.Start();
        int frames = 0;
        try {
            // A throw skips the increment, so frames keeps the index of the frame that failed, and
            // the check below allows only the first ten. If nothing throws it ends at 100 and
            // fails there too.
            for (; frames < 100; ++frames) s.Frame(1.0f / 60);
            ADD_FAILURE() << "the damage was never found";
        } catch (const StartupError& e) {
            expectDamaged(e);
        }
        EXPECT_LT(frames, 10);
    }

    // Sound archives: all checked within a frame for each kChecksPerFrame entries, none twice.
    WriteFixtureArchives(content.path());
    Services sound;
    sound.resources.contentDir = content.path();
    sound.app.checkPuzzlesLater = true;
    Scene s{sound};
    auto& checked = s.Create("Puzzle").Add<P>();
    s.Start();
    int entries = 0;
    for (const auto& [world, count] : FixtureCounts()) entries += count;
    // The limit allows one frame per entry, so a check that stops making progress ends the loop
    // and fails the expectation below instead of hanging.
    for (int frame = 0; frame < entries && !checked.AllChecked(); ++frame) s.Frame(1.0f / 60);
    EXPECT_TRUE(checked.AllChecked());
    EXPECT_EQ(checked.GetPuzzle("Dark Forest", 4).difficulty, 4);

    // A file that is no archive at all still stops the start.
    writeArchive("The Bayou", "just some text, no zip at all");
    // Later checking puts off only the entries. Opening the archive still happens in Start, so
    // bytes that are no zip fail there without a frame being run.
    Services broken;
    broken.resources.contentDir = content.path();
    broken.app.checkPuzzlesLater = true;
    Scene b{broken};
    b.Create("Puzzle").Add<P>();
    EXPECT_THROW(b.Start(), StartupError);
}

TEST(PuzzleArchiveTest, EncryptedEntryIsRefused) {
    // Build an encrypted entry: no password is ever supplied, so the game could never read it.
    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer source lets libzip write the archive into memory; ZIP_TRUNCATE then starts
    // it as a new archive.
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
    // Closing or discarding the archive releases its reference to the source. This extra one keeps
    // the written bytes readable afterwards and is given back by zip_source_free on both the skip
    // path and the normal one.
    zip_source_keep(memory);
    const std::string text = WritePuzzleJson(FixturePuzzle(0));
    // The final 0 leaves ownership of the buffer with text, which must stay alive and unchanged
    // until zip_close has read it.
    zip_source_t* data = zip_source_buffer(archive, text.data(), text.size(), 0);
    const auto index = zip_uint64_t(zip_file_add(archive, "secret.json", data, 0));
    if (zip_file_set_encryption(archive, index, ZIP_EM_AES_256, "pw") != 0) {
        zip_discard(archive);
        zip_source_free(memory);
        GTEST_SKIP() << "this libzip cannot encrypt";
    }
    // The entry is encrypted and written only on closing, so the memory source holds no archive
    // before this point.
    ASSERT_EQ(zip_close(archive), 0);
    zip_source_open(memory);
    // Seeking to the end and asking for the position gives the size for the string; the source
    // must then be rewound before reading.
    zip_source_seek(memory, 0, SEEK_END);
    std::string bytes(size_t(zip_source_tell(memory)), '\0');
    zip_source_seek(memory, 0, SEEK_SET);
    zip_source_read(memory, bytes.data(), bytes.size());
    zip_source_close(memory);
    zip_source_free(memory);
    try {
        // Opened directly, the archive names the entry and the problem in what() itself; through
        // the controller the tests above look for them in Detail().
        PuzzleArchive::Open("Puzzles/x.zip", bytes);
        FAIL() << "opened";
    } catch (const StartupError& e) {
        EXPECT_NE(std::string(e.what()).find("entry 0 (\"secret.json\"): is encrypted"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace lumkin
