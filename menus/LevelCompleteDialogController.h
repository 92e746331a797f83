#pragma once
// The dialog shown when a puzzle is solved, on the scene object "Level Complete Dialog": it names the
// puzzle and its world and gives the world's count with this solve (or says that the world, or the
// whole game, is finished); the day's puzzle gives the streak instead. Its OK button or the back key
// ends the puzzle.

#include <string>
#include <string_view>

#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "shell/ShownDialog.h"

namespace lumkin {

class DailyController;
class MediationController;
class ProgressController;
class PuzzleCollectionController;
class PuzzleController;

// What the dialog says about one solve: its three lines.
struct LevelCompleteText {
    std::string title;   // "Puzzle solved!", or the world or the game finished
    std::string puzzle;  // "The Moorland · 38"
    std::string count;   // "38 / 200 solved", or what is finished
};

// The lines for a solve of puzzle `puzzle` (from 0) of `world`, with `solvedAfter` of the world's
// `total` puzzles and `gameSolvedAfter` of the game's `gameTotal` solved once this solve is counted.
LevelCompleteText ComposeLevelCompleteText(const Localization& strings, std::string_view world, int puzzle,
                                           int solvedAfter, int total, int gameSolvedAfter, int gameTotal);

class LevelCompleteDialogController : public Controller, public ShownDialog {
public:
    static constexpr std::string_view OBJECT_NAME = ShownDialog::LEVEL_COMPLETE_OBJECT;
    // The open panel's height, and the part of it the count line takes.
    static constexpr float FULL_HEIGHT = 450.0f;
    static constexpr float COUNT_LINE = 90.0f;

    void Start() override;
    void LateUpdate() override;

    // Closes the dialog, announces it, then lets the board finish the puzzle (which records the solve).
    void OkClicked();
    // The panel at full size with its text and OK button (a line lower without a count).
    void ShowContinue();

    bool IsShown() const override;
    // The dialog's lines, one a line.
    std::string Text() const override;

private:
    void _opened();
    void showSolve();
    // The finished board moves clear of the panel.
    void keepBoardInSight();
    UiText* line(const char* name) const;

    UiGroup* _uiGroup = nullptr;
    MediationController* _mediationController = nullptr;
    RectTransform* _overlayRect = nullptr;
    UiGroup* _contentsGroup = nullptr;
    // Absent in a scene of the dialogs without a board (the dialog tests build one).
    PuzzleController* _puzzleController = nullptr;
    ProgressController* _progressController = nullptr;
    PuzzleCollectionController* _puzzleCollectionController = nullptr;
    DailyController* _dailyController = nullptr;
    bool _openedThisFrame = false;
    bool _uncounted = false;  // the solve shown has no count line
};

}  // namespace lumkin
