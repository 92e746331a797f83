/*
 * Drives the bar over the board and keeps it in step with two things it does not own: the
 * selection in the progress store and the state of the board. Messages on the bus open the bar
 * when a puzzle starts and shut it when one is closed or solved, while Update() polls for the
 * rest, namely the name, try mode and the undo and redo counts. Closing and restarting are asked
 * first: a waiting flag is set, the question is broadcast, and the board is touched only when the
 * yes comes back. Since the answer topics are shared, the flags tell whose question was answered.
 */
#include "menus/PuzzleMenuController.h"

#include "board/PuzzleController.h"
#include "menus/ConfirmationController.h"
#include "menus/DialogGroup.h"
#include "platform/Assert.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/UiLayout.h"
#include "platform/Widgets.h"
#include "shell/DailyPuzzle.h"
#include "shell/DialogStateController.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"

namespace lumkin {

namespace {

// The picture is on a child of the button. A missing button, child or image gives null, which the
// callers check for.
UiImage* imageOf(SceneObject* button) {
    SceneObject* image = button ? button->FindChild("Image") : nullptr;
    return image ? image->Get<UiImage>() : nullptr;
}

}  // namespace

std::string PuzzleNameText::Format(const Localization& strings) const {
    return Localization::Format(pattern.Get(strings), arguments);
}

// The cases go from the most specific down: a world's puzzle, then one with a date that can be
// read, then an own one, and a code for whatever is left. Puzzles are counted from 0 but shown
// from 1, so SelectedPuzzle() 1 is named "2".
PuzzleNameText NameOfPuzzleInPlay(const Localization& strings, const ProgressController& progress) {
    if (!progress.OutsideWorlds()) {
        return {{"PuzzleMenu", "Name"},
                {strings.Get("Environments", progress.SelectedWorld()), std::to_string(progress.SelectedPuzzle() + 1)}};
    }
    // The month is passed both as a name and, last, as a number, so a language's pattern can use
    // either.
    if (const auto day = ParseDate(progress.DailyInPlay())) {
        return {{"PuzzleMenu", "DailyName"},
                {std::to_string(day->day), strings.Get("Daily", "Month/" + std::to_string(day->month)),
                 std::to_string(day->year), std::to_string(day->month)}};
    }
    return {{"PuzzleMenu", progress.OwnInPlay() ? "OwnName" : "CodeName"}, {}};
}

void PuzzleMenuController::Start() {
    Scene& scene = GetScene();
    _progressController = scene.FindController<ProgressController>("State");
    _mediationController = scene.FindController<MediationController>("State");
    // The bus is used below without a check, in Start() and in the two questions. The other
    // controllers may be missing and are tested where they are used.
    LUMKIN_ASSERT(_mediationController, "the bus is on \"State\"");
    _dialogStateController = scene.FindController<DialogStateController>("State");
    _puzzleController = scene.FindController<PuzzleController>("Puzzle");
    _uiGroup = Owner().Get<UiGroup>();
    if (SceneObject* safe = Owner().FindChild("SafeArea")) {
        _fixTryButtonObject = safe->FindDescendant("Fix Try Button");
        _tryButtonObject = safe->FindDescendant("Try Button");
        _hintButtonObject = safe->FindDescendant("Hint Button");
        _undoButtonObject = safe->FindDescendant("Undo Button");
        _redoButtonObject = safe->FindDescendant("Redo Button");
        _tryModeMarker = safe->FindDescendant("Try Mode");
        if (_fixTryButtonObject) _fixTryButton = _fixTryButtonObject->Get<UiButton>();
        _tryButtonImage = imageOf(_tryButtonObject);
        _fixTryButtonImage = imageOf(_fixTryButtonObject);
        if (SceneObject* name = safe->FindDescendant("Name")) _puzzleNameBinding = name->Get<UiTextBinding>();
    }
    using M = MediationController;
    _mediationController->Subscribe(M::TOPIC_PUZZLE_STARTED, *this, [this] { PuzzleStarted(); });
    _mediationController->Subscribe(M::TOPIC_PUZZLE_CLOSED, *this, [this] { PuzzleClosed(); });
    // A solved puzzle puts the bar away just as a closed one does.
    _mediationController->Subscribe(M::TOPIC_PUZZLE_SOLVED, *this, [this] { PuzzleClosed(); });
    _mediationController->Subscribe(M::TOPIC_CONFIRMATION_YES, *this, [this] { ConfirmationYesPressed(); });
    _mediationController->Subscribe(M::TOPIC_CONFIRMATION_NO, *this, [this] { ConfirmationNoPressed(); });

    scene.SetDumpSection("puzzleMenu", *this, [this] {
        nlohmann::json interactable = nlohmann::json::array();
        if (SceneObject* safe = Owner().FindChild("SafeArea")) {
            for (const char* name : {"Close Button", "Restart Button", "Try Button", "Fix Try Button", "Hint Button",
                                     "Undo Button", "Redo Button"}) {
                const SceneObject* button = safe->FindDescendant(name);
                // A button can be interactable by its own setting while the whole bar is faded
                // out, so the bar's alpha is tested too.
                if (button && IsInteractable(*button) && _uiGroup && _uiGroup->alpha > 0.0f)
                    interactable.push_back(name);
            }
        }
        const UiText* label = nullptr;
        if (SceneObject* safe = Owner().FindChild("SafeArea")) {
            if (SceneObject* name = safe->FindDescendant("Name")) label = name->Get<UiText>();
        }
        return nlohmann::json{{"shown", Shown()},
                              {"name", label ? label->text : std::string()},
                              {"tryMode", _tryMode},
                              {"interactable", interactable}};
    });
}

bool PuzzleMenuController::Shown() const {
    return _uiGroup && _uiGroup->alpha > 0.0f;
}

// In a scene without the dialog controller no dialog counts as open.
bool PuzzleMenuController::dialogOpen() const {
    return _dialogStateController && _dialogStateController->IsDialogOpen();
}

void PuzzleMenuController::Update() {
    // _selectedPuzzle starts at -1, which matches no puzzle counted from 0, so the first frame
    // loads the name. Later the strings are looked up again only when the selection changes.
    if (_progressController && (_selectedWorld != _progressController->SelectedWorld() ||
                                _selectedPuzzle != _progressController->SelectedPuzzle())) {
        _selectedWorld = _progressController->SelectedWorld();
        _selectedPuzzle = _progressController->SelectedPuzzle();
        _loadSelectedWorldName();
    }
    placeHintButton();
    // A board laid again from the progress may come back in try mode: the bar shows what the board is.
    followBoardTryMode();
    // Keys are heard only while the bar takes input and no dialog is over it. Of back, undo and
    // redo at most one acts in a frame, with back first.
    if (_uiGroup && _uiGroup->interactable && !dialogOpen()) {
        if (Svc().input.backPressed) {
            ClosePuzzle();
        } else if (Svc().input.undoPressed) {
            UndoPressed();
        } else if (Svc().input.redoPressed) {
            RedoPressed();
        }
        pressBarKeys();
    }
    // The counts are read on every frame because nothing here is told when the board's history
    // grows.
    updateHistoryButtons();
}

void PuzzleMenuController::pressBarKeys() {
    // A key presses its button only where a finger could: shown, interactable, with nothing over it.
    static constexpr std::pair<Key, const char*> kBarKeys[] = {
        {Key::H, "Hint Button"}, {Key::T, "Try Button"}, {Key::K, "Fix Try Button"}, {Key::R, "Restart Button"}};
    SceneObject* safe = Owner().FindChild("SafeArea");
    if (!safe) return;
    // When several keys go down in one frame, the order of the table decides. A key whose button
    // cannot be pressed is passed over, so the next one still gets its turn: with try mode off, K
    // does nothing and R can still restart.
    for (const auto& [key, name] : kBarKeys) {
        if (!Svc().input.KeyDown(key)) continue;
        SceneObject* object = safe->FindDescendant(name);
        if (!object || object->IsDestroyed() || !object->ActiveInHierarchy() || !IsInteractable(*object) ||
            EffectiveGroupAlpha(*object) <= 0.0f) {
            continue;
        }
        if (auto* button = object->Get<UiButton>(); button && button->onClick) button->onClick();
        // One press a frame: a restart's question or a hint on its way changes what the others mean.
        return;
    }
}

// Only the bar changes here; the board already has the mode and is not told again. A solved board
// is left out, so its mode no longer moves the bar.
void PuzzleMenuController::followBoardTryMode() {
    if (_puzzleController && !_puzzleController->Solved() && _puzzleController->TryMode() != _tryMode) _toggleTryMode();
}

void PuzzleMenuController::updateHistoryButtons() {
    // A missing, solved or completed board counts as having no steps, which greys both buttons
    // whatever its history holds.
    const bool inPlay = _puzzleController && !_puzzleController->Solved() && !_puzzleController->Completed();
    for (auto [object, steps] : {std::pair{_undoButtonObject, inPlay ? _puzzleController->UndoCount() : 0},
                                 std::pair{_redoButtonObject, inPlay ? _puzzleController->RedoCount() : 0}}) {
        if (!object) continue;
        if (auto* button = object->Get<UiButton>()) button->interactable = steps > 0;
        if (UiImage* image = imageOf(object)) image->color = Color{1.0f, 1.0f, 1.0f, steps > 0 ? 1.0f : 0.35f};
    }
}

// The button's rectangle is turned into a point on the screen and then into one in the world, so
// the result holds only for the camera as it is now. That is why this runs on every frame and once
// more before a hint. If the button cannot be placed, it keeps its last position.
void PuzzleMenuController::placeHintButton() {
    if (!_hintButtonObject) return;
    UiPlacement p;
    if (!PlaceUi(*_hintButtonObject, Svc().camera, p)) return;
    const Vec2 centre = CanvasToScreen(p, {p.rect.x + p.rect.width * 0.5f, p.rect.y + p.rect.height * 0.5f});
    _hintButtonObject->transform.SetPosition(Svc().camera.ScreenToWorld(centre));
}

// Needs _progressController, which both callers check. _puzzleName is replaced before the binding
// refreshes, because the binding is handed only the pattern and the values are read from
// PuzzleNameArguments().
void PuzzleMenuController::_loadSelectedWorldName() {
    SelectedPuzzleName = std::to_string(_progressController->SelectedPuzzle() + 1);
    // The string tables are loaded at start: the look-up has its text at once.
    SelectedWorldName = Svc().strings.Get("Environments", _selectedWorld);
    _puzzleName = NameOfPuzzleInPlay(Svc().strings, *_progressController);
    if (_puzzleNameBinding) {
        _puzzleNameBinding->pattern = _puzzleName.pattern;
        _puzzleNameBinding->Refresh();
    }
}

void PuzzleMenuController::PuzzleStarted() {
    // The day's puzzle, an own one or one from a code leaves the selected world as it is: the name
    // follows the puzzle, not the selection.
    if (_progressController) _loadSelectedWorldName();
    SetDialogGroupOpen(_uiGroup, true);
    _updateButtons();
}

void PuzzleMenuController::_updateButtons() {
    // The day's puzzle, an own one or one from a code is no lesson, even with the Meadow selected.
    const bool tutorial = _progressController &&
                          _progressController->SelectedWorld() == PuzzleCollectionController::WORLD_MEADOW &&
                          !_progressController->OutsideWorlds();
    // Both outcomes are set each time, so buttons hidden for a lesson come back with the next
    // puzzle that is none.
    for (SceneObject* button : {_hintButtonObject, _tryButtonObject, _fixTryButtonObject}) {
        if (button) button->SetActive(!tutorial);
    }
    // The first lessons draw one or two lines; taking one back waits until the puzzles grow.
    const bool firstLessons = tutorial && _progressController->SelectedPuzzle() < FIRST_TUTORIAL_PUZZLE_WITH_UNDO;
    for (SceneObject* button : {_undoButtonObject, _redoButtonObject}) {
        if (button) button->SetActive(!firstLessons);
    }
    updateHistoryButtons();
}

void PuzzleMenuController::PuzzleClosed() {
    // A question about this puzzle is moot once it has ended: it closes as a no.
    if (_waitingForCloseConfirmation || _waitingForRestartConfirmation) {
        auto* confirmation = GetScene().FindController<ConfirmationController>(ConfirmationController::OBJECT_NAME);
        // A question on screen is answered through its own dialog, so that the dialog closes as
        // well. Otherwise only the flags need clearing; one left set would take a later yes to
        // some other question as leave to close or restart.
        if (confirmation && confirmation->IsShown()) {
            confirmation->NoClicked();
        } else {
            ConfirmationNoPressed();
        }
    }
    SetDialogGroupOpen(_uiGroup, false);
    // Bar and board leave try mode together, so followBoardTryMode() finds no difference to undo.
    if (_tryMode && !dialogOpen()) {
        _toggleTryMode();
        if (_puzzleController) _puzzleController->SetTryMode(false);
    }
}

// Only asks; the board is destroyed in ConfirmationYesPressed(). The flag is set before the
// broadcast, so an answer finds it however soon it comes. Refusing while a dialog is open also
// keeps the close and restart questions from waiting at the same time.
void PuzzleMenuController::ClosePuzzle() {
    if (dialogOpen()) return;
    _waitingForCloseConfirmation = true;
    _mediationController->Broadcast(MediationController::TOPIC_CONFIRMATION_REQUIRED,
                                    LocalizedQuitConfirmationString.Get(Svc().strings));
}

void PuzzleMenuController::RestartPuzzle() {
    if (dialogOpen()) return;
    _waitingForRestartConfirmation = true;
    _mediationController->Broadcast(MediationController::TOPIC_CONFIRMATION_REQUIRED,
                                    LocalizedRestartConfirmationString.Get(Svc().strings));
}

void PuzzleMenuController::ConfirmationYesPressed() {
    if (_waitingForCloseConfirmation) {
        // Cleared before the board is destroyed: if that brings PuzzleClosed() about, it must not
        // find a question still waiting and answer it with a no.
        _waitingForCloseConfirmation = false;
        if (_puzzleController) _puzzleController->DestroyPuzzle();
        return;
    }
    if (_waitingForRestartConfirmation) {
        _waitingForRestartConfirmation = false;
        if (_puzzleController) _puzzleController->RestartPuzzle();
    }
    // Otherwise the answer was to someone else's question.
}

// Clears both flags without asking whose no it was, which does no harm when neither was set.
void PuzzleMenuController::ConfirmationNoPressed() {
    _waitingForCloseConfirmation = false;
    _waitingForRestartConfirmation = false;
}

void PuzzleMenuController::TryPressed() {
    if (dialogOpen()) return;
    _toggleTryMode();
    // The toggle comes first, so the board is given the new mode and not the old one.
    if (_puzzleController) _puzzleController->SetTryMode(_tryMode);
}

// Expects try mode to be on, as the button is interactable only then. The bar leaves the mode as
// in TryPressed(), but the board gets FixTry() in place of SetTryMode(false), so the tentative
// lines are kept and not dropped.
void PuzzleMenuController::FixTryPressed() {
    if (dialogOpen()) return;
    _toggleTryMode();
    if (_puzzleController) _puzzleController->FixTry();
}

// Changes the bar alone, and callers that mean to change the board tell it themselves. The fix
// button is not deactivated but made transparent and deaf to presses, so its active state stays in
// the hands of _updateButtons().
void PuzzleMenuController::_toggleTryMode() {
    _tryMode = !_tryMode;
    if (_fixTryButton) _fixTryButton->interactable = _tryMode;
    if (_fixTryButtonImage) _fixTryButtonImage->color = Color{1.0f, 1.0f, 1.0f, _tryMode ? 1.0f : 0.0f};
    if (_tryButtonImage) _tryButtonImage->sprite = _tryMode ? TryButtonRevertSprite : TryButtonSprite;
    if (_tryModeMarker) _tryModeMarker->SetActive(_tryMode);
}

void PuzzleMenuController::UndoPressed() {
    if (dialogOpen() || !_puzzleController) return;
    _puzzleController->Undo();
    // A step back can cross a change of mode. Following the board here updates the bar at once,
    // without waiting for the next Update().
    followBoardTryMode();
    updateHistoryButtons();
}

void PuzzleMenuController::RedoPressed() {
    if (dialogOpen() || !_puzzleController) return;
    _puzzleController->Redo();
    followBoardTryMode();
    updateHistoryButtons();
}

void PuzzleMenuController::HintPressed() {
    if (dialogOpen()) return;
    // The hint starts from the button's place in the world, which is brought up to date first in
    // case the camera has moved since the last frame.
    placeHintButton();
    if (_puzzleController) _puzzleController->GetHint();
}

}  // namespace lumkin
