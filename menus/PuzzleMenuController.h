#pragma once
// The bar above the board while a puzzle is played, on "PuzzleMenu": the puzzle's name, and the close,
// restart, try, fix-try and hint buttons, with the close and restart questions and the back key; and
// the undo and redo buttons and keys, greyed at the ends of the board's history.

#include <string>
#include <vector>

#include "platform/LocalizedString.h"
#include "platform/Scene.h"

namespace lumkin {

class DialogStateController;
class MediationController;
class ProgressController;
class PuzzleController;
class UiButton;
class UiGroup;
class UiImage;
class UiTextBinding;

// A puzzle's name as the bar and the level-complete dialog show it: a pattern in the string tables and
// its values.
struct PuzzleNameText {
    LocalizedString pattern;
    std::vector<std::string> arguments;

    std::string Format(const Localization& strings) const;
};

// The name of the puzzle in play: a world's puzzle as "The Moorland · 2", the day's puzzle with its
// date in the player's language, and one of the player's own or from a code each by a name of its own.
PuzzleNameText NameOfPuzzleInPlay(const Localization& strings, const ProgressController& progress);

class PuzzleMenuController : public Controller {
public:
    static constexpr std::string_view OBJECT_NAME = "PuzzleMenu";
    // The tutorial puzzle (from 0) from which the bar shows undo and redo.
    static constexpr int FIRST_TUTORIAL_PUZZLE_WITH_UNDO = 3;

    LocalizedString LocalizedQuitConfirmationString;
    LocalizedString LocalizedRestartConfirmationString;
    // The try button's picture with try mode off, and with it on (then it drops the tentative lines).
    std::string TryButtonSprite;
    std::string TryButtonRevertSprite;

    std::string SelectedWorldName;
    std::string SelectedPuzzleName;

    void Start() override;
    void Update() override;

    void ClosePuzzle();
    void RestartPuzzle();
    void TryPressed();
    void FixTryPressed();
    void HintPressed();
    // Takes back the board's last step, or does the last undone one again; the try button follows
    // the mode the board comes back to.
    void UndoPressed();
    void RedoPressed();

    // The values for the bar's name row.
    const std::vector<std::string>& PuzzleNameArguments() const { return _puzzleName.arguments; }

    bool TryMode() const { return _tryMode; }
    bool Shown() const;

private:
    void PuzzleStarted();
    void PuzzleClosed();
    void ConfirmationYesPressed();
    void ConfirmationNoPressed();
    void _loadSelectedWorldName();
    void _updateButtons();
    void _toggleTryMode();
    bool dialogOpen() const;
    // Puts "Hint Button" at the world point under its place on screen, where the hint creature starts.
    void placeHintButton();
    // Greys the undo and redo buttons when there is nothing to take back or do again.
    void updateHistoryButtons();
    void followBoardTryMode();
    // The bar's keys: H hint, T try mode, K keep the tentative lines, R restart.
    void pressBarKeys();

    ProgressController* _progressController = nullptr;
    // Absent in a scene of the bar without a board (the dialog tests and the crossing warning's build one).
    PuzzleController* _puzzleController = nullptr;
    UiGroup* _uiGroup = nullptr;
    MediationController* _mediationController = nullptr;
    DialogStateController* _dialogStateController = nullptr;
    UiButton* _fixTryButton = nullptr;
    UiImage* _tryButtonImage = nullptr;
    UiImage* _fixTryButtonImage = nullptr;
    SceneObject* _fixTryButtonObject = nullptr;
    SceneObject* _tryButtonObject = nullptr;
    // The tint and the label that say try mode is on, beyond the try button's own picture.
    SceneObject* _tryModeMarker = nullptr;
    SceneObject* _hintButtonObject = nullptr;
    SceneObject* _undoButtonObject = nullptr;
    SceneObject* _redoButtonObject = nullptr;
    UiTextBinding* _puzzleNameBinding = nullptr;
    PuzzleNameText _puzzleName;
    std::string _selectedWorld;
    int _selectedPuzzle = -1;
    bool _waitingForCloseConfirmation = false;
    bool _waitingForRestartConfirmation = false;
    bool _tryMode = false;
};

}  // namespace lumkin
