/*
 * Checks the platform services against real files and small stand-alone objects: preferences, file
 * replacement and setting aside, content reading, links, translated text and the camera. The disk
 * tests build their own TempDir, so they share no files. Preferences tests follow one path: Load
 * ties the object to a file and may return a notice for the player, setters change values in
 * memory, and Flush writes them out and returns whether that worked. Load therefore comes before
 * the first Flush, and a later Load shows what really reached the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/Services.h"
#include "tests/TestSupport.h"

namespace lumkin {
namespace {

using lumkin::testing::TempDir;

TEST(PreferencesTest, ValuesSurviveAFlushAndAReload) {
    TempDir dir{"services"};
    const auto file = dir.path() / "preferences.json";
    {
        // The inner scope ends this object before the second one loads, so the values checked
        // below can only have come from the file. A file that does not exist yet is a normal first
        // start and gives no notice.
        Preferences prefs;
        EXPECT_FALSE(prefs.Load(file).has_value());
        prefs.SetInt("CustomAmbientSound", 1);
        prefs.SetFloat("AmbientSound3Level", 0.25f);
        ASSERT_TRUE(prefs.Flush());
    }
    Preferences again;
    EXPECT_FALSE(again.Load(file).has_value());
    EXPECT_EQ(again.GetInt("CustomAmbientSound"), 1);
    EXPECT_FLOAT_EQ(again.GetFloat("AmbientSound3Level"), 0.25f);
    EXPECT_EQ(again.GetInt("Missing", 7), 7);
    EXPECT_FALSE(again.HasKey("Missing"));
}

TEST(PreferencesTest, DamagedFileIsSetAsideAndDefaultsAreUsed) {
    // Three kinds of damage: text that is not JSON, valid JSON whose root is an array, and an
    // object whose value is text where a number belongs. Each one condemns the whole file, even
    // though the last parses without error.
    for (const std::string damaged : {"{not json", "[1,2]", "{\"CustomAmbientSound\":\"yes\"}"}) {
        TempDir dir{"services"};
        const auto file = dir.path() / "preferences.json";
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Load reads it.
        std::ofstream(file) << damaged;
        Preferences prefs;
        auto notice = prefs.Load(file);
        ASSERT_TRUE(notice.has_value()) << damaged;
        EXPECT_EQ(prefs.GetInt("CustomAmbientSound", 0), 0);
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(ReadWholeFile(dir.path() / "preferences.json.damaged"), damaged);
        // The next save writes a fresh file and keeps the damaged one for the player.
        prefs.SetInt("CustomAmbientSound", 1);
        ASSERT_TRUE(prefs.Flush());
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "preferences.json.damaged"));
    }
}

// A damaged file that cannot be moved aside (here the aside name is taken by a folder; a read-only
// data folder does the same) is the player's only copy: the notice must not claim it was kept, and
// saving must not overwrite it.
TEST(PreferencesTest, DamagedFileThatCannotBeSetAsideIsNeverOverwritten) {
    TempDir dir{"services"};
    const auto file = dir.path() / "preferences.json";
    std::ofstream(file) << "{\"CustomAmbientSound\": 1, oops";
    // The inner folder keeps the aside name from being an empty directory, so neither renaming a
    // file onto it nor a plain remove can free the name.
    std::filesystem::create_directories(dir.path() / "preferences.json.damaged" / "taken");
    Preferences prefs;
    const auto notice = prefs.Load(file);
    ASSERT_TRUE(notice.has_value());
    // The notice carries a pattern and its arguments separately, so the checks run on the
    // formatted sentence the player would see.
    const std::string text = Localization::Format(notice->pattern, notice->args);
    EXPECT_EQ(text.find("was kept as"), std::string::npos) << text;
    EXPECT_NE(text.find(file.string()), std::string::npos) << text;
    EXPECT_EQ(prefs.GetInt("CustomAmbientSound", 0), 0);
    prefs.SetInt("CustomAmbientSound", 0);
    EXPECT_FALSE(prefs.Flush());
    EXPECT_EQ(ReadWholeFile(file), "{\"CustomAmbientSound\": 1, oops");
}

TEST(PreferencesTest, HandEditedNumbersOutsideTheTypeReadAsTheNearestValue) {
    TempDir dir{"services"};
    const auto file = dir.path() / "preferences.json";
    // Each number leaves a different range: 5000000000 fits 64 bits but not a 32-bit int,
    // 18446744073709551615 exceeds even a signed 64-bit integer, and 1e300 fits a double but not a
    // float. A plain cast of an out-of-range floating value is undefined in C++, so the getters
    // have to clamp.
    std::ofstream(file) << R"({"big": 1e10, "small": -1e10, "wide": 5000000000, "huge": 18446744073709551615,
                              "half": 2.7, "far": 1e300, "near": -1e300})";
    Preferences prefs;
    ASSERT_FALSE(prefs.Load(file).has_value());
    EXPECT_EQ(prefs.GetInt("big"), std::numeric_limits<int>::max());
    EXPECT_EQ(prefs.GetInt("small"), std::numeric_limits<int>::min());
    EXPECT_EQ(prefs.GetInt("wide"), std::numeric_limits<int>::max());
    EXPECT_EQ(prefs.GetInt("huge"), std::numeric_limits<int>::max());
    // The fraction is dropped, not rounded: 2.7 reads as 2, although 3 is closer.
    EXPECT_EQ(prefs.GetInt("half"), 2);
    EXPECT_EQ(prefs.GetFloat("far"), std::numeric_limits<float>::max());
    EXPECT_EQ(prefs.GetFloat("near"), -std::numeric_limits<float>::max());
}

TEST(PreferencesTest, FailedWriteKeepsChangesPending) {
    TempDir dir{"services"};
    const auto blocked = dir.path() / "blocked";
    std::filesystem::create_directories(blocked);
    Preferences prefs;
    prefs.Load(blocked / "preferences.json");
    std::filesystem::permissions(blocked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    prefs.SetInt("x", 1);
    const bool wrote = prefs.Flush();
    // Permissions come back before anything can leave the test, because the second Flush needs a
    // writable folder and so does removing the directory afterwards.
    std::filesystem::permissions(blocked, std::filesystem::perms::owner_all);
    if (wrote) GTEST_SKIP() << "running with rights that ignore folder permissions";
    // The next change is written with the one still pending.
    prefs.SetInt("y", 2);
    EXPECT_TRUE(prefs.Flush());
    EXPECT_TRUE(std::filesystem::exists(blocked / "preferences.json"));
    prefs.Load(blocked / "preferences.json");
    // x is 1 and y is 2, so a sum of 3 needs both the pending change and the new one in the file.
    EXPECT_EQ(prefs.GetInt("x") + prefs.GetInt("y"), 3);
}

// A folder that takes no file (read-only, full, or as here something in the way of the temporary
// file, which holds even for a user whom permissions do not stop): the player is told once, and the
// write is not tried again in every frame but on the next change or after a pause.
TEST(PreferencesTest, AFolderThatTakesNoFileIsToldOnceAndNotRetriedEveryFrame) {
    TempDir dir{"services"};
    const auto file = dir.path() / "preferences.json";
    Preferences prefs;
    prefs.Load(file);
    // This has to match the temporary name the writer builds from the file name and process id. A
    // folder under that name cannot be opened as a file, so the write fails.
    const auto blocker = dir.path() / ("preferences.json.tmp-" + std::to_string(::getpid()));
    std::filesystem::create_directories(blocker / "x");
    prefs.SetInt("volume", 3);
    std::optional<Notice> failure;
    EXPECT_FALSE(prefs.Flush(&failure));
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->pattern.find("settings could not be saved"), std::string::npos) << failure->pattern;
    EXPECT_EQ(failure->args, std::vector<std::string>{dir.path().string()});

    // The way clears, but the next frames do not write: nothing changed and the pause has not passed.
    std::filesystem::remove_all(blocker);
    for (int frame = 0; frame < 100; ++frame) {
        // Clearing the notice each round makes sure a value left from the first failure is not
        // mistaken for a new one. Flush still returns false without trying, since the change
        // remains unsaved.
        failure.reset();
        EXPECT_FALSE(prefs.Flush(&failure));
        EXPECT_FALSE(failure.has_value());
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    // A change is tried at once, and carries the pending one.
    prefs.SetInt("music", 1);
    EXPECT_TRUE(prefs.Flush(&failure));
    // Besides reading the values back, this load allows the failure notice to be given once more,
    // which the next block relies on.
    prefs.Load(file);
    EXPECT_EQ(prefs.GetInt("volume"), 3);
    EXPECT_EQ(prefs.GetInt("music"), 1);

    // Blocked again: a second failure in the same session is not told again.
    std::filesystem::create_directories(blocker / "x");
    prefs.SetInt("volume", 4);
    EXPECT_FALSE(prefs.Flush(&failure));
    EXPECT_TRUE(failure.has_value()) << "a new load starts a new session";
    failure.reset();
    // A fresh change is needed here: without one, Flush would return false because of the pause
    // and not because a new attempt failed.
    prefs.SetInt("volume", 5);
    EXPECT_FALSE(prefs.Flush(&failure));
    EXPECT_FALSE(failure.has_value());
}

TEST(FilesTest, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
    TempDir dir{"services"};
    const auto file = dir.path() / "progress";
    // The first text is longer than the second, so writing over it in place without truncating
    // would leave its tail behind.
    ASSERT_TRUE(WriteFileAtomically(file, "first version, long", nullptr));
    ASSERT_TRUE(WriteFileAtomically(file, "second", nullptr));
    EXPECT_EQ(ReadWholeFile(file), "second");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(ResourcesTest, NamesCannotLeaveTheContentFolder) {
    TempDir dir{"services"};
    std::filesystem::create_directories(dir.path() / "content" / "Puzzles");
    std::ofstream(dir.path() / "content" / "Puzzles" / "a.zip") << "zip";
    // The file really exists beside the content folder, so the refusals below come from the name
    // and not from a missing file.
    std::ofstream(dir.path() / "secret") << "secret";
    Resources resources;
    resources.contentDir = dir.path() / "content";
    EXPECT_EQ(resources.Read("Puzzles/a.zip"), "zip");
    EXPECT_FALSE(resources.Read("../secret").has_value());
    // Joining an absolute path to a folder with std::filesystem discards the folder, so absolute
    // names need their own refusal besides the one for "..".
    EXPECT_FALSE(resources.Read((dir.path() / "secret").string()).has_value());
}

TEST(ApplicationTest, OnlyHttpAndHttpsLinksOpen) {
    struct Case {
        const char* url;
        bool opens;
    };
    for (const auto& c : std::vector<Case>{{"https://example.org/help", true},
                                           {"HTTP://example.org", true},
                                           {"file:///etc/passwd", false},
                                           {"javascript:alert(1)", false},
                                           {"https://", false},
                                           {"https://example.org/a b", false},
                                           {"mailto:someone@example.org", false}}) {
        Application app;
        int opened = 0;
        // The hook counts its calls and reports success, so a refused link is checked twice:
        // OpenLink returns false and the hook is never reached.
        app.openUrl = [&](const std::string&) { return ++opened > 0; };
        EXPECT_EQ(app.OpenLink(c.url), c.opens) << c.url;
        EXPECT_EQ(opened, c.opens ? 1 : 0) << c.url;
    }
}

TEST(LocalizationTest, FormatReplacesNumberedArguments) {
    EXPECT_EQ(Localization::Format("{0}-{1}", {"The Bayou", "12"}), "The Bayou-12");
    // Arguments may appear in any order, and a number with no argument, here {2} with two given,
    // stays in the text as written.
    EXPECT_EQ(Localization::Format("{1} of {0} {2}", {"a", "b"}), "b of a {2}");
    EXPECT_EQ(Localization::Format("{x} {", {"a"}), "{x} {");
}

// A text missing from the player's table shows in English, one missing everywhere shows its key, and a
// table that cannot be read leaves the game in English.
TEST(LocalizationTest, MissingTextsFallBackToEnglishThenToTheKey) {
    TempDir dir{"services"};
    std::filesystem::create_directories(dir.path() / "Strings");
    auto write = [&](const char* name, const char* text) { std::ofstream(dir.path() / "Strings" / name) << text; };
    write("en.json", R"({"Dialogs": {"Yes": "Yes", "No": "No", "OK": "OK"}})");
    // The number under "No" is not a text, so that entry alone falls back to English while "Yes"
    // still comes from this table.
    write("de.json", R"({"Dialogs": {"Yes": "Ja", "No": 7}})");
    write("fr.json", R"(["not", "a", "table"])");
    Resources resources;
    resources.contentDir = dir.path();
    struct Case {
        std::vector<std::string> languages;
        const char* language;
        const char* yes;
        const char* no;
    };
    // "de-AT" finds the "de" table by its language part. An unusable "fr" table passes the choice
    // to the next language, or to English when none is left. "en-GB" before "de" stays English, so
    // list order decides.
    for (const Case& c : {Case{{"de-AT"}, "de", "Ja", "No"}, Case{{"fr-FR"}, "en", "Yes", "No"},
                          Case{{"fr", "de"}, "de", "Ja", "No"}, Case{{"en-GB", "de"}, "en", "Yes", "No"}}) {
        SCOPED_TRACE(c.languages.front());
        Localization strings;
        strings.Load(resources, c.languages);
        EXPECT_EQ(strings.Language(), c.language);
        EXPECT_EQ(strings.Get("Dialogs", "Yes"), c.yes);
        EXPECT_EQ(strings.Get("Dialogs", "No"), c.no);
        EXPECT_EQ(strings.Get("Dialogs", "OK"), "OK");
        EXPECT_EQ(strings.Get("Dialogs", "Maybe"), "Maybe");
        EXPECT_EQ(strings.Get("Nowhere", "Maybe"), "Maybe");
    }
}

TEST(CameraTest, ScreenAndWorldConvertBothWays) {
    Camera camera;
    camera.SetScreenSize(540, 960);
    const Vec3 centre = camera.ScreenToWorld({270, 480});
    EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
    const Vec3 topLeft = camera.ScreenToWorld({0, 0});
    // The view is 10 world units high, and the width follows the aspect ratio: 540 / 960 = 0.5625,
    // so the left edge is at -2.8125. Screen y grows downwards and world y upwards, which puts
    // pixel row 0 at +5.
    EXPECT_NEAR(topLeft.x, -5.0f * 0.5625f, 1e-5f);
    EXPECT_NEAR(topLeft.y, 5.0f, 1e-5f);
    // At 960 / 10 = 96 pixels a unit, this point lands at x = 270 + 96 = 366 and y = 480 + 192 =
    // 672.
    const Vec2 back = camera.WorldToScreen({1.0f, -2.0f, 0.0f});
    const Vec3 again = camera.ScreenToWorld(back);
    EXPECT_NEAR(again.x, 1.0f, 1e-4f);
    EXPECT_NEAR(again.y, -2.0f, 1e-4f);
}

}  // namespace
}  // namespace lumkin

namespace lumkin {
namespace {

TEST(FilesTest, SettingAsideTwiceKeepsBothDamagedCopies) {
    TempDir dir{"services"};
    const auto file = dir.path() / "progress";
    std::ofstream(file) << "first";
    ASSERT_TRUE(SetFileAside(file));
    std::ofstream(file) << "second";
    // The plain ".damaged" name goes to the newest copy: the earlier one first moves on to
    // ".damaged.1", so "first" is not overwritten by "second".
    ASSERT_TRUE(SetFileAside(file));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(ReadWholeFile(dir.path() / "progress.damaged"), "second");
    EXPECT_EQ(ReadWholeFile(dir.path() / "progress.damaged.1"), "first");
}

TEST(FilesTest, SettingAsideWithEveryNumberedNameTakenRefusesAndKeepsAllCopies) {
    TempDir dir{"services"};
    const auto file = dir.path() / "progress";
    std::ofstream(dir.path() / "progress.damaged") << "newest copy";
    // Together with the plain name this fills 1000 names, .damaged and .damaged.1 to .damaged.999.
    // Each file holds its own number, so a copy that was shifted or replaced would show in its
    // content.
    for (int n = 1; n < 1000; ++n) std::ofstream(dir.path() / ("progress.damaged." + std::to_string(n))) << n;
    std::ofstream(file) << "current";
    // Refusal must come before anything is moved: the current file and the older copies checked
    // below keep their names and contents.
    EXPECT_FALSE(SetFileAside(file));
    EXPECT_EQ(ReadWholeFile(file), "current");
    EXPECT_EQ(ReadWholeFile(dir.path() / "progress.damaged"), "newest copy");
    EXPECT_EQ(ReadWholeFile(dir.path() / "progress.damaged.999"), "999");
}

}  // namespace
}  // namespace lumkin
