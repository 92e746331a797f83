#pragma once
// The main menu on the scene object "Menu": its fade, the overlay menus (world, options, help) opened
// over it, the back key between puzzles, and the start of a puzzle from the continue button.

#include <string>

#include "platform/Scene.h"
#include "shell/Navigation.h"
#include "shell/Puzzle.h"

namespace lumkin {

class ProgressController;
class PuzzleCollectionController;
class PuzzleController;
class DialogStateController;
class MediationController;
class UiGroup;
class OptionsMenuController;

enum class Menu : int32_t { Main = 0, World = 1, Options = 2, Help = 3, Daily = 4, Editor = 5, Own = 6 };

class MenuController : public Controller, public Navigation {
public:
    using Navigation::MAIN_MENU;
    using Navigation::OBJECT_NAME;
    static constexpr std::string_view WORLD_MENU_TEMPLATE = "Prefabs/World Menu";
    static constexpr std::string_view OPTIONS_MENU_TEMPLATE = "Prefabs/Options Menu";
    static constexpr std::string_view HELP_MENU_TEMPLATE = "Prefabs/Help Menu";
    static constexpr std::string_view DAILY_MENU_TEMPLATE = "Prefabs/Daily Menu";
    static constexpr std::string_view EDITOR_MENU_TEMPLATE = "Prefabs/Editor Menu";
    static constexpr std::string_view OWN_MENU_TEMPLATE = "Prefabs/Own Puzzles Menu";

    void Start() override;
    void Update() override;

    // Plays the selected puzzle and hides the main menu.
    void Continue();
    // Plays a puzzle outside the continue button's selection (the puzzle of the day, one from a code).
    void PlayPuzzle(Puzzle puzzle);
    void SelectWorld();
    void Options();
    void Help();
    // The puzzle of the day: today's, its streak and calendar, and opening a code.
    void Daily();
    // The editor of the player's own puzzles, from the Daily screen or the world menu.
    void MakePuzzle();
    // The list of the player's saved puzzles, from the editor.
    void OwnPuzzles();
    // One step back from a screen that leads on from another: the list of own puzzles to the editor,
    // the editor to the screen it was opened from; else as Back().
    void LeaveOverlay();
    // Back to the main menu from an overlay; ignored while a dialog is open.
    void Back() override;
    // The main menu wanted again once a puzzle has ended; it takes input unless an overlay is open.
    void Show() override;
    bool IsOverlay() const override { return _menu != Menu::Main; }

    Menu CurrentMenu() const { return _menu; }
    bool IsVisible() const { return _isVisible; }
    UiGroup* MainMenuGroup() const { return _mainMenuGroup; }
    // The overlay's group, or null until it is first opened.
    UiGroup* OverlayGroup(Menu menu) const;
    static const char* MenuName(Menu menu);

private:
    void Hide();
    // When the selected world is finished, selects the world with the lowest share solved (the first
    // of equals); with every puzzle solved the selection stays as the progress store left it.
    void offerUnsolvedWorld();
    void updateAlpha(UiGroup* menuGroup, bool isVisible);
    SceneObject& _loadMenu(std::string_view path);
    void openOverlay(Menu menu);
    static void setTakesInput(UiGroup* group, bool takesInput);
    UiGroup** groupSlot(Menu menu);

    ProgressController* _progressController = nullptr;
    PuzzleCollectionController* _puzzleCollectionController = nullptr;
    PuzzleController* _puzzleController = nullptr;
    UiGroup* _mainMenuGroup = nullptr;
    UiGroup* _worldMenuGroup = nullptr;
    UiGroup* _optionsMenuGroup = nullptr;
    UiGroup* _helpMenuGroup = nullptr;
    UiGroup* _dailyMenuGroup = nullptr;
    UiGroup* _editorMenuGroup = nullptr;
    UiGroup* _ownMenuGroup = nullptr;
    OptionsMenuController* _optionsMenuController = nullptr;
    DialogStateController* _dialogStateController = nullptr;
    MediationController* _mediationController = nullptr;
    bool _isVisible = true;
    bool _offered = false;  // the first frame's offer of an unfinished world
    Menu _menu = Menu::Main;
    Menu _editorFrom = Menu::Daily;  // where the editor was opened from, where its back button goes
};

}  // namespace lumkin
