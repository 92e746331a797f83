// The type scale on every screen: each one-line label (titles, captions, world names and counts, the
// continue button's lines, the bar's title) fits its rectangle whole in the game's own font, in every
// language we ship, at a phone's, a large phone's and a landscape screen's size, and is drawn at one
// of the scale's sizes rather than shrunk on its own.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Game.h"
#include "content/UiLook.h"
#include "menus/MenuController.h"
#include "platform/UiLayout.h"
#include "platform/sdl/SdlFontMetrics.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

// Walks up the parents and puts each name in front, so the root comes first: a "Title" in a "Bar"
// under "PuzzleMenu" gives "PuzzleMenu/Bar/Title".
std::string pathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const SceneObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

// Both measures are in screen pixels, not canvas units; room is the rectangle's width before
// rounding down.
struct Misfit {
    std::string path, text;
    float width, room;
};

// Every active one-line label under `root`: those wider than their rectangle, and the sizes seen.
void checkLabels(const SceneObject& root, const Camera& camera, const TtfFontMetrics& metrics,
                 std::vector<Misfit>& misfits, std::set<float>& sizes) {
    // An inactive object hides its whole subtree, so the children are skipped as well.
    if (!root.ActiveSelf()) return;
    // The ellipsis flag is what marks a label as one-line here; other texts are not measured.
    if (const UiText* label = root.Get<UiText>(); label && label->ellipsis && !label->text.empty()) {
        UiPlacement p;
        if (PlaceUi(root, camera, p)) {
            const UiRect r = ScreenRectOf(p);
            // The size in whole pixels at which the text is measured: 40 units at a canvas scale
            // of 0.5 and a scale of 1 give 20. A mirrored object has a negative scale, hence the
            // abs.
            const int px = int(std::lround(label->fontSize * p.canvasScale * std::abs(p.scale.y)));
            const float width = metrics.Width(label->text, px, label->bold, false);
            // The bar's title alone may end in an ellipsis: its room is what the buttons leave.
            const bool mayCut = pathOf(root).starts_with("PuzzleMenu/");
            // Room is rounded down to whole pixels: in a rectangle 100.6 wide, a text of 100.2 is
            // a misfit.
            if (!mayCut && width > std::floor(r.width)) misfits.push_back({pathOf(root), label->text, width, r.width});
            // Kept in canvas units, so that one set of sizes serves every screen; labels that may
            // be cut are included.
            sizes.insert(label->fontSize);
        }
    }
    for (const auto& child : root.Children()) checkLabels(*child, camera, metrics, misfits, sizes);
}

// Needed before the game exists, to write the progress file. The counts add up to 10 + 6 x 200 =
// 1210, the total the test expects, so a change here must be made there too.
const std::map<std::string_view, int> kPuzzleCounts{
    {"The Meadow", 10},      {"The Moorland", 200}, {"The Bayou", 200},   {"Blackwater River", 200},
    {"Flooded Forest", 200}, {"The Swamp", 200},    {"Dark Forest", 200},
};

class TypeScale : public ::testing::TestWithParam<std::tuple<const char*, std::pair<int, int>>> {};

// Writes finished progress, starts the game on it, then visits every world's menus and last
// puzzle, collecting misfits and sizes as it goes. Failures are reported only at the end, so one
// run shows them all.
TEST_P(TypeScale, EveryOneLineLabelFitsAtItsRolesSize) {
    const auto [language, size] = GetParam();
    const DesktopLanguage desktop(language);
    TempDir data("typescale");
    // Everything solved: the longest counts ("200 / 200") and the finished marks.
    {
        Progress all;
        for (std::string_view world : PuzzleCollectionController::WORLDS) {
            auto& list = all.completedLevels[std::string(world)];
            for (int i = 0; i < kPuzzleCounts.at(world); ++i) list.push_back(i);
        }
        // Has to be in place before the game starts on the same folder.
        ASSERT_TRUE(WriteFileAtomically(data.path() / "progress", ProgressController::WriteProgressJson(all), nullptr));
    }
    Game game(ContentGameOptions(data.path(), size.first, size.second));
    std::ostringstream out, err;
    ScriptRunner runner(game, out, err);
    AddGameCommands(runner);
    game.Start();
    ASSERT_EQ(game.services.strings.Language(), language);

    Resources resources;
    resources.contentDir = LUMKIN_CONTENT_DIR;
    TtfFontMetrics metrics(resources);
    ASSERT_TRUE(metrics.Usable());
    const std::set<float> scale{look::FontSize(look::Type::Title), look::FontSize(look::Type::Label),
                                look::FontSize(look::Type::Caption), look::FontSize(look::Type::Body)};

    auto* menu = game.scene->FindController<MenuController>("Menu");
    auto* progress = game.scene->FindController<ProgressController>("State");
    auto* puzzles = game.scene->FindController<PuzzleCollectionController>("Puzzle");
    std::vector<Misfit> misfits;
    std::set<float> sizes;
    auto look = [&] {
        for (const auto& root : game.scene->Roots()) checkLabels(*root, game.services.camera, metrics, misfits, sizes);
    };
    runner.RunFrames(2);
    menu->SelectWorld();
    menu->Options();
    menu->Help();
    menu->Back();
    // Shows that the written progress was really read; without it the counts on the labels would
    // be shorter and the test easier to pass.
    ASSERT_EQ(progress->GetTotalSolvedCount(), 1210);
    for (std::string_view world : PuzzleCollectionController::WORLDS) {
        SCOPED_TRACE(world);
        // The last puzzle has the highest index, 199 in a world of 200, and so the longest number.
        progress->SelectPuzzle(world, puzzles->GetPuzzleCount(world) - 1);
        runner.RunFrames(2);
        // Each overlay listed needs its own branch below, or the labels already showing would be
        // checked again in its place.
        for (Menu overlay : {Menu::World, Menu::Options, Menu::Help}) {
            if (overlay == Menu::World) menu->SelectWorld();
            if (overlay == Menu::Options) menu->Options();
            if (overlay == Menu::Help) menu->Help();
            runner.RunFrames(1);
            look();
            menu->Back();
        }
        // For The Bayou this reads: play "The Bayou" 199, then frames 2. The quotes keep a name
        // with spaces together.
        const std::string play = "play \"" + std::string(world) + "\" " +
                                 std::to_string(puzzles->GetPuzzleCount(world) - 1) + "\nframes 2\n";
        ASSERT_EQ(runner.RunText(play, "typescale"), 0) << err.str();
        look();
        // Leaves the puzzle through its confirmation, so that the next world starts from the menus
        // again.
        ASSERT_EQ(runner.RunText("press \"Close Button\"\nframes 1\npress \"Confirmation Yes\"\nframes 2\n", "close"),
                  0)
            << err.str();
    }
    // The same label turns up in many of the views looked at; path and text together let each be
    // reported once.
    std::set<std::string> told;
    for (const Misfit& m : misfits) {
        if (!told.insert(m.path + m.text).second) continue;
        ADD_FAILURE() << m.path << ": \"" << m.text << "\" is " << m.width << " px in " << m.room << " px";
    }
    // Sizes are compared exactly, so a label shrunk even slightly is found.
    for (float s : sizes) EXPECT_TRUE(scale.contains(s)) << s << " is not a size of the type scale";
}

// Two languages by three screens make six runs, each with its own game and data folder.
INSTANTIATE_TEST_SUITE_P(LanguagesAndScreens, TypeScale,
                         ::testing::Combine(::testing::Values("en", "de"),
                                            ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920},
                                                              std::pair{1280, 720})));

}  // namespace
}  // namespace lumkin
