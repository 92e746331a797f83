/*
 * Feeds the fuzz targets their seed inputs and repeatable mutations of them as ordinary tests.
 * Each test gathers or builds its seeds and hands them to replay, which calls the target with the
 * empty input, each seed and then the damaged copies. The targets' return values are ignored, so
 * beyond the setup checks a test asks only that every call comes back. Tests that need the content
 * directory skip themselves when it can't be read.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "board/NumberController.h"
#include "board/PuzzleController.h"
#include "fuzz/Targets.h"
#include "platform/Services.h"
#include "shell/ProgressController.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

using Target = int (*)(const uint8_t*, size_t);

// Seeds and a few thousand deterministic mutations of them: flipped, dropped, inserted and duplicated
// bytes and truncations, the damage a file on a phone really suffers.
void replay(Target target, const std::vector<std::string>& seeds, int mutations) {
    // The fixed seed and the generator's standard sequence make a failing input come back on the
    // next run, as long as the seeds and the mutation count stay the same.
    std::mt19937 rng(12345);
    auto feed = [&](const std::string& input) { target(reinterpret_cast<const uint8_t*>(input.data()), input.size()); };
    feed("");
    for (const auto& seed : seeds) {
        feed(seed);
        for (int i = 0; i < mutations; ++i) {
            std::string m = seed;
            const int edits = 1 + int(rng() % 4);
            // One to four edits pile up on the same copy. An erase or a truncation may leave it
            // empty, and then the modulo below would divide by zero.
            for (int e = 0; e < edits && !m.empty(); ++e) {
                const size_t at = rng() % m.size();
                switch (rng() % 5) {
                    case 0:
                        m[at] = char(m[at] ^ (1 << (rng() % 8)));
                        break;
                    case 1:
                        // The position is always inside the string, and erase and substr clip a
                        // length that runs past the end, so no edit throws.
                        m.erase(at, 1 + rng() % 8);
                        break;
                    case 2:
                        m.insert(at, 1, char(rng() % 256));
                        break;
                    case 3:
                        // Repeats up to 16 bytes in place: "abc" at 1 with length 2 becomes
                        // "abcbc".
                        m.insert(at, m.substr(at, 1 + rng() % 16));
                        break;
                    default:
                        m.resize(at);
                        break;
                }
            }
            feed(m);
        }
    }
}

// Three seeds with 3000 mutations each, plus the empty input, make 9004 calls. The seeds cover a
// plain puzzle, reordered and unknown keys, and extreme numbers.
TEST(FuzzReplay, PuzzleJson) {
    replay(fuzz::PuzzleJson,
           {R"({"width":7,"height":10,"points":[{"x":0,"y":0,"n":2},{"x":3,"y":0,"n":3}],"difficulty":1.5})",
            R"({"points":[{"n":8,"x":6,"y":9,"extra":[1,2]}],"height":10,"width":7})",
            R"({"width":2147483647,"height":-1,"points":[{"x":1e300}]})"},
           3000);
}

TEST(FuzzReplay, PuzzleArchive) {
    std::vector<std::string> seeds;
    Resources resources;
    resources.contentDir = LUMKIN_CONTENT_DIR;
    for (const char* name : {"Puzzles/tutorial.zip", "Puzzles/small-easy.zip"}) {
        // A zip keeps its directory at the end, so an archive longer than 64 KiB is fed without
        // it.
        if (auto bytes = resources.Read(name)) seeds.push_back(bytes->substr(0, 64 * 1024));
    }
    if (seeds.empty()) GTEST_SKIP() << "no archives in " << LUMKIN_CONTENT_DIR;
    replay(fuzz::PuzzleArchive, seeds, 600);
}

TEST(FuzzReplay, Preferences) {
    replay(fuzz::Preferences, {R"({"CustomAmbientSound":1,"AmbientSound0Level":0.5})", "{}"}, 400);
}

TEST(FuzzReplay, Progress) {
    Resources resources;
    resources.contentDir = LUMKIN_CONTENT_DIR;
    // Only the archive's presence matters here; its bytes are not used as a seed.
    if (!resources.Read("Puzzles/tutorial.zip")) GTEST_SKIP() << "no archives in " << LUMKIN_CONTENT_DIR;
    Progress progress;
    progress.selectedWorld = "The Bayou";
    progress.selectedPuzzle = 3;
    progress.completedLevels["The Meadow"] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    progress.completedLevels["The Bayou"] = {0, 1, 2};
    replay(fuzz::Progress, {ProgressController::WriteProgressJson(progress), ProgressController::WriteProgressJson({})},
           2000);
}

TEST(FuzzReplay, ScriptParser) {
    // The adjacent literals join into one seed, so the mutations are spread over all these
    // commands.
    replay(fuzz::ScriptParser,
           {"# a comment\nplay \"The Meadow\" 0\nframes 10\ndrag 0 0 2 0\nline 0 0 0 2\npointer down 10 20\n"
            "touch begin 1 2\ntouch end 1 2\nkey back\nwait-for \"Hint Button\" 10\npress \"Hint Button\"\n"
            "slider \"Wind Slider\" 0.5\n"
            "toggle \"Custom Audio Toggle\" on\nscroll Content -120\nwait 1.5\ndump\nshot out.png\n"},
           3000);
}

TEST(FuzzReplay, StringTables) {
    Resources resources;
    resources.contentDir = LUMKIN_CONTENT_DIR;
    const auto german = resources.Read("Strings/de.json");
    if (!german) GTEST_SKIP() << "no string tables in " << LUMKIN_CONTENT_DIR;
    // The first seed has an unclosed brace, a very high placeholder number and an array where a
    // table is expected. The German table is cut at 8192 bytes, which may fall in the middle of an
    // entry.
    replay(fuzz::StringTables,
           {R"({"Dialogs":{"Yes":"Ja {0} {1} {9999} {","No":"<b>Nein</b>"},"Menu":[]})", german->substr(0, 8192)}, 300);
}

TEST(FuzzReplay, DigitData) {
    const auto digits = ReadWholeFile(std::filesystem::path(LUMKIN_SOURCE_DIR) / "content" / "digits.json");
    // Read from the source tree rather than the content directory, and a missing file fails the
    // test instead of skipping it.
    ASSERT_TRUE(digits);
    replay(fuzz::DigitData, {*digits}, 600);
}

TEST(FuzzReplay, RichText) {
    replay(fuzz::RichText,
           {R"(<b>Bold <i>both</i></b> <color=#ff8800>warm</color> <link="https://example.org">a link</link>\n)"
            R"(<color=#11223344>see-through</color> <link="x"><b>nested</b> link</link> <unknown> <b>open)",
            "averyveryverylongwordthatmustbebrokenwhereitmust and short words"},
           3000);
}

TEST(FuzzReplay, SavedBoard) {
    // A real saved board: a line laid on a puzzle in play, kept as the game keeps it with its history.
    std::string seed;
    {
        // The game lives only in this block; the seed text is copied out before it is torn down,
        // and replay runs without it.
        testing::ScriptedGame g("fuzz-seed");
        ASSERT_EQ(g.runner.RunText("play \"The Bayou\" 2\nframes 60\n", "s"), 0) << g.err.str();
        auto* board = g.game.scene->FindController<PuzzleController>("Puzzle");
        const NumberController* a = board->Numbers().front();
        const NumberController* b = nullptr;
        // Takes the first neighbour that isn't null, since directions without one may be null.
        for (const NumberController* n : a->adjacentNumbers) b = b ? b : n;
        ASSERT_TRUE(b);
        board->AddLine({float(a->x), float(a->y)}, {float(b->x), float(b->y)});
        board->SetTryMode(true);
        board->AddLine({float(a->x), float(a->y)}, {float(b->x), float(b->y)});
        // A history with a step to redo as well.
        board->AddLine({float(a->x), float(a->y)}, {float(b->x), float(b->y)});
        board->Undo();
        // The board is kept before the progress is read, and the assertion below makes sure that
        // the seed really contains one.
        board->KeepBoardNow();
        auto* progress = g.game.scene->FindController<ProgressController>("State");
        ASSERT_TRUE(progress->Board());
        seed = ProgressController::WriteProgressJson(progress->CurrentProgress());
    }
    replay(fuzz::SavedBoard, {seed}, 400);
}

}  // namespace
}  // namespace lumkin
