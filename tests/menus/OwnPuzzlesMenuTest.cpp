// The list of the player's own puzzles against the files under it and the editor beside it: what it
// shows is what the folder holds, newest first, and what it deletes the editor forgets.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "board/PuzzleController.h"
#include "menus/AlertDialogController.h"
#include "menus/EditorMenuController.h"
#include "menus/MenuController.h"
#include "menus/OwnPuzzlesMenuController.h"
#include "platform/Ui.h"
#include "shell/OwnPuzzles.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;
namespace fs = std::filesystem;

// Four 2s in a square: one ring of single lines, its only solution.
Puzzle ring(int side) {
    Puzzle p;
    p.width = p.height = side;
    p.points = {{0, 0, 2}, {2, 0, 2}, {0, 2, 2}, {2, 2, 2}};
    return p;
}

struct OwnListGame : ScriptedGame {
    OwnListGame() : ScriptedGame("own-list") {
        folder = data.path() / "puzzles";
        std::string error;
        for (int side : {5, 6, 7}) EXPECT_TRUE(SaveOwnPuzzle(folder, ring(side), 1000 * side, &error)) << error;
        WriteBytes(folder / "6500.json", "{\"version\": 1, \"created\": ");
        menu = game.scene->FindController<MenuController>("Menu");
        runner.RunFrames(70);
        menu->Daily();
        menu->MakePuzzle();
        frames(2);
        editor = game.scene->FindController<EditorMenuController>("Editor Menu");
    }
    void frames(int n) { runner.RunFrames(n); }
    bool press(const std::string& name) {
        SceneObject* o = game.scene->Find(name);
        const bool pressed = o && PressButton(*o);
        frames(2);
        return pressed;
    }
    OwnPuzzlesMenuController* list() const {
        return game.scene->FindController<OwnPuzzlesMenuController>("Own Puzzles Menu");
    }
    const AlertDialogController* alert() const {
        return game.scene->FindController<AlertDialogController>(AlertDialogController::OBJECT_NAME);
    }

    fs::path folder;
    MenuController* menu = nullptr;
    EditorMenuController* editor = nullptr;
};

TEST(OwnPuzzlesList, ShowsTheFolderNewestFirstAndWhatItDeletesTheEditorForgets) {
    OwnListGame g;
    ASSERT_NE(g.editor, nullptr);
    // The damaged file is told of once and set aside; the sound ones are listed.
    ASSERT_TRUE(g.alert()->IsShown());
    EXPECT_NE(g.alert()->Text().find("6500.json"), std::string::npos) << g.alert()->Text();
    EXPECT_TRUE(fs::exists(g.folder / "6500.json.damaged"));
    ASSERT_TRUE(g.press("Alert OK"));
    ASSERT_TRUE(g.press("Own Puzzles Button"));
    ASSERT_NE(g.list(), nullptr);
    EXPECT_EQ(g.menu->CurrentMenu(), Menu::Own);
    EXPECT_FALSE(g.alert()->IsShown()) << "a file set aside is told of once";
    ASSERT_EQ(g.list()->Puzzles().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(g.list()->Puzzles()[i].puzzle.width, 7 - int(i));
    EXPECT_TRUE(g.game.scene->Find("Own Puzzle 2")->ActiveSelf());

    // The newest in the editor, then deleted from the list: the editor keeps the grid, no longer saved.
    const std::string newest = g.list()->Puzzles()[0].id;
    ASSERT_TRUE(g.press("Edit Own 0"));
    EXPECT_EQ(g.menu->CurrentMenu(), Menu::Editor);
    EXPECT_EQ(g.editor->OwnId(), newest);
    EXPECT_EQ(g.editor->Verdict(), EditorVerdict::Unique);
    ASSERT_TRUE(g.press("Own Puzzles Button"));
    ASSERT_TRUE(g.press("Delete Own 0"));
    ASSERT_TRUE(g.press("Confirmation No"));
    EXPECT_TRUE(fs::exists(g.folder / (newest + ".json")));
    ASSERT_TRUE(g.press("Delete Own 0"));
    ASSERT_TRUE(g.press("Confirmation Yes"));
    EXPECT_FALSE(fs::exists(g.folder / (newest + ".json")));
    ASSERT_EQ(g.list()->Puzzles().size(), 2u);
    EXPECT_FALSE(g.game.scene->Find("Own Puzzle 2")->ActiveSelf()) << "no row is left for the deleted puzzle";
    EXPECT_EQ(g.editor->OwnId(), "");
    EXPECT_TRUE(g.editor->SaveButton->interactable) << "the grid can be saved again";

    // Played from the list: a puzzle outside the worlds, named so by the analytics.
    ASSERT_TRUE(g.press("Play Own 1"));
    const auto* board = g.game.scene->FindController<PuzzleController>("Puzzle");
    EXPECT_FALSE(board->Solved());
    EXPECT_EQ(board->CurrentPuzzle().width, 5);
    const auto& events = g.game.services.analytics.Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "level_start");
    EXPECT_EQ(events.back().parameters, (nlohmann::json{{"level", "Own"}}));
}

}  // namespace
}  // namespace lumkin
