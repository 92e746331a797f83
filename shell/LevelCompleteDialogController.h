#pragma once
// The dialog shown when a puzzle is solved, on the scene object "Level Complete Dialog". Its OK button
// ends the puzzle; it has no back-key handling.

#include <string>
#include <string_view>

#include "platform/Scene.h"
#include "platform/Ui.h"

namespace lumkin {

class MediationController;
class PuzzleController;

class LevelCompleteDialogController : public Controller {
public:
    static constexpr std::string_view OBJECT_NAME = "Level Complete Dialog";

    void Start() override;

    // Closes the dialog, announces it, then lets the board finish the puzzle (which records the solve).
    void OkClicked();
    // The panel at full size with its text and OK button.
    void ShowContinue();

    bool IsShown() const;
    std::string Text() const;

private:
    void _opened();

    UiGroup* _uiGroup = nullptr;
    MediationController* _mediationController = nullptr;
    RectTransform* _overlayRect = nullptr;
    UiGroup* _contentsGroup = nullptr;
    PuzzleController* _puzzleController = nullptr;
};

}  // namespace lumkin
