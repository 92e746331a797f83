/*
 * Fills and runs the dialog that appears over a solved board. Start finds the controllers and
 * labels and subscribes to the bus. When the opening is announced there, showSolve writes the
 * three lines, and ShowContinue then sizes the panel to fit them. From the next frame LateUpdate
 * listens for the back key and keeps the board clear of the panel. OkClicked closes the group,
 * announces the closing and only then lets the board finish the puzzle. The counts shown are
 * therefore worked out ahead of the recorded progress.
 */
#include "menus/LevelCompleteDialogController.h"

#include <algorithm>

#include "board/PuzzleController.h"
#include "menus/DailyController.h"
#include "menus/DialogGroup.h"
#include "menus/PuzzleMenuController.h"
#include "platform/UiLayout.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"

namespace lumkin {

namespace {

// 1210 as "1,210" in English and "1.210" in German: the table says which mark groups thousands.
std::string grouped(int value, std::string_view mark) {
    std::string digits = std::to_string(value);
    // Marks go in from the right, so positions further left stay valid. For 1234567 the first goes
    // in at 4, giving "1234,567", and the next at 1, giving "1,234,567".
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), mark);
    return digits;
}

}  // namespace

// The finished game is tested before the finished world, because the solve that ends the game also
// ends its world. A total of 0 counts as unknown and never as finished. Puzzle numbers start at 0
// inside the program and at 1 on screen, so puzzle 37 reads as 38.
LevelCompleteText ComposeLevelCompleteText(const Localization& strings, std::string_view world, int puzzle,
                                           int solvedAfter, int total, int gameSolvedAfter, int gameTotal) {
    const std::string worldName = strings.Get("Environments", world);
    const std::string mark = strings.Get("Dialogs", "ThousandsMark");
    LevelCompleteText text;
    text.puzzle = Localization::Format(strings.Get("PuzzleMenu", "Name"), {worldName, std::to_string(puzzle + 1)});
    if (gameTotal > 0 && gameSolvedAfter >= gameTotal) {
        text.title = strings.Get("Dialogs", "GameComplete");
        text.count = Localization::Format(strings.Get("Dialogs", "GameCompleteCount"), {grouped(gameTotal, mark)});
    } else if (total > 0 && solvedAfter >= total) {
        text.title = strings.Get("Dialogs", "WorldComplete");
        text.count =
            Localization::Format(strings.Get("Dialogs", "WorldCompleteCount"), {grouped(total, mark), worldName});
    } else {
        text.title = strings.Get("Dialogs", "LevelComplete");
        text.count = Localization::Format(strings.Get("Dialogs", "LevelCompleteCount"),
                                          {grouped(solvedAfter, mark), grouped(total, mark)});
    }
    return text;
}

void LevelCompleteDialogController::Start() {
    _uiGroup = Owner().Get<UiGroup>();
    _mediationController = GetScene().FindController<MediationController>("State");
    if (auto* overlay = Owner().FindChild("Overlay")) {
        _overlayRect = overlay->Get<RectTransform>();
        if (auto* contents = overlay->FindChild("Contents")) _contentsGroup = contents->Get<UiGroup>();
    }
    _puzzleController = GetScene().FindController<PuzzleController>("Puzzle");
    _progressController = GetScene().FindController<ProgressController>("State");
    _puzzleCollectionController = GetScene().FindController<PuzzleCollectionController>("Puzzle");
    _dailyController = GetScene().FindController<DailyController>("State");
    _mediationController->Subscribe(MediationController::TOPIC_LEVEL_COMPLETED_DIALOG_OPENED, *this,
                                    [this] { _opened(); });
}

// The lines are written first, since showSolve sets _uncounted and ShowContinue reads it to choose
// the panel's height.
void LevelCompleteDialogController::_opened() {
    _openedThisFrame = true;
    showSolve();
    SetDialogGroupOpen(_uiGroup, true);
    ShowContinue();
}

void LevelCompleteDialogController::LateUpdate() {
    // The back key confirms as OK does, but not with the press of the frame the dialog opened in.
    if (_openedThisFrame) {
        _openedThisFrame = false;
        return;
    }
    if (IsShown() && Svc().input.backPressed) OkClicked();
    // Asked again, because OkClicked on the line above may just have closed the dialog.
    if (IsShown()) keepBoardInSight();
}

// Turns the panel's screen rectangle into a world rectangle and hands it to the board, every frame
// while the dialog is shown. Two opposite corners are converted, and the min and max below put
// them in order whichever way the axes run. Nothing happens without a board or a placed panel.
void LevelCompleteDialogController::keepBoardInSight() {
    SceneObject* overlay = _overlayRect ? &_overlayRect->Owner() : nullptr;
    UiPlacement placement;
    if (!_puzzleController || !overlay || !PlaceUi(*overlay, Svc().camera, placement)) return;
    const UiRect r = ScreenRectOf(placement);
    const Vec3 a = Svc().camera.ScreenToWorld({r.x, r.y + r.height});
    const Vec3 b = Svc().camera.ScreenToWorld({r.x + r.width, r.y});
    _puzzleController->KeepClearOf({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)},
                                   Svc().time.UnscaledFrameTime());
}

// Null when the scene has no such label; callers then leave that line out.
UiText* LevelCompleteDialogController::line(const char* name) const {
    SceneObject* object = Owner().FindChild(std::string("Overlay/Contents/") + name);
    return object ? object->Get<UiText>() : nullptr;
}

void LevelCompleteDialogController::showSolve() {
    // Cleared before any return, so a lower panel from an earlier solve isn't carried over to this
    // one.
    _uncounted = false;
    if (!_progressController || !_puzzleCollectionController) return;
    if (_progressController->OutsideWorlds()) {
        // The day's puzzle, an own one or one from a code counts in no world: it is named, and the
        // day's puzzle gives the streak with this solve (recorded, as a world's, only on closing).
        if (UiText* title = line("Text")) title->text = Svc().strings.Get("Dialogs", "LevelComplete");
        if (UiText* name = line("Puzzle"))
            name->text = NameOfPuzzleInPlay(Svc().strings, *_progressController).Format(Svc().strings);
        if (UiText* count = line("Count")) {
            // Emptied first, so a solve without a streak doesn't show the count of the one before.
            count->text.clear();
            const std::string day = _progressController->DailyInPlay();
            const int streak = _dailyController && !day.empty() ? _dailyController->Streak(day) : 0;
            if (streak > 0) {
                count->text = Localization::Format(Svc().strings.Get("Daily", streak == 1 ? "StreakOne" : "Streak"),
                                                   {std::to_string(streak)});
            }
            // A streak of 0 leaves the line empty, and the panel then drops its height.
            _uncounted = count->text.empty();
        }
        return;
    }
    // The solve is recorded only when the dialog is closed: it is counted here in advance.
    const std::string& world = _progressController->SelectedWorld();
    const int puzzle = _progressController->SelectedPuzzle();
    const auto& progress = _progressController->CurrentProgress();
    bool solvedBefore = false;
    if (auto it = progress.completedLevels.find(world); it != progress.completedLevels.end()) {
        // The binary search relies on the world's list of solved puzzles being in ascending order.
        solvedBefore = std::binary_search(it->second.begin(), it->second.end(), puzzle);
    }
    // A replayed puzzle is already in the stored counts. With 37 solved, a new solve shows 38,
    // while solving one of those 37 again still shows 37.
    const int added = solvedBefore ? 0 : 1;
    int gameTotal = 0;
    for (std::string_view w : PuzzleCollectionController::WORLDS)
        gameTotal += _puzzleCollectionController->GetPuzzleCount(w);
    const LevelCompleteText text =
        ComposeLevelCompleteText(Svc().strings, world, puzzle, _progressController->GetSolvedCount(world) + added,
                                 _puzzleCollectionController->GetPuzzleCount(world),
                                 _progressController->GetTotalSolvedCount() + added, gameTotal);
    if (UiText* title = line("Text")) title->text = text.title;
    if (UiText* name = line("Puzzle")) name->text = text.puzzle;
    if (UiText* count = line("Count")) count->text = text.count;
}

void LevelCompleteDialogController::ShowContinue() {
    // Without a count line the panel is that line lower, so no gap opens above the button.
    if (_overlayRect) _overlayRect->sizeDelta = {0.0f, _uncounted ? FULL_HEIGHT - COUNT_LINE : FULL_HEIGHT};
    SetDialogGroupOpen(_contentsGroup, true);
}

// The order matters: listeners to the closing find the dialog already shut, and the solve isn't
// recorded until CloseSolvedPuzzle runs.
void LevelCompleteDialogController::OkClicked() {
    SetDialogGroupOpen(_uiGroup, false);
    _mediationController->Broadcast(MediationController::TOPIC_LEVEL_COMPLETED_DIALOG_CLOSED);
    if (_puzzleController) _puzzleController->CloseSolvedPuzzle();
}

bool LevelCompleteDialogController::IsShown() const {
    return IsDialogGroupOpen(_uiGroup);
}

// Reads the labels themselves, so it gives what is on screen. Missing or empty lines are skipped
// and leave no blank line.
std::string LevelCompleteDialogController::Text() const {
    std::string out;
    for (const char* name : {"Text", "Puzzle", "Count"}) {
        const UiText* label = line(name);
        if (!label || label->text.empty()) continue;
        if (!out.empty()) out += '\n';
        out += label->text;
    }
    return out;
}

}  // namespace lumkin
