/*
 * Runs the tutorial of the current puzzle, driven by messages on the bus. A started puzzle copies
 * its table entry and switches the tutorial on; a solved or closed one switches it off. While it
 * is on, Update opens the dialog once, lets the start delay run out and then creates one line hint
 * at a time, spaced by the entry's waits.
 */
#include "assist/TutorialController.h"

#include <algorithm>

#include "assist/LineHintController.h"
#include "assist/TutorialDialogController.h"
#include "board/LineController.h"
#include "board/PuzzleController.h"
#include "board/TouchController.h"
#include "platform/Assert.h"
#include "platform/Services.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"

namespace lumkin {

void TutorialController::Start() {
    _lineHintTemplate = GetScene().LoadTemplate("Prefabs/Line Hint");
    _touchController = Owner().Get<TouchController>();
    _puzzleController = Owner().Get<PuzzleController>();
    _mediationController = GetScene().FindController<MediationController>("State");
    // The subscriptions below need the bus, so its absence stops here. The progress controller may
    // be null, and _puzzleStarted checks for that.
    LUMKIN_ASSERT(_mediationController, "the bus is on \"State\"");
    _progressController = GetScene().FindController<ProgressController>("State");
    using M = MediationController;
    _mediationController->Subscribe(M::TOPIC_PUZZLE_STARTED, *this, [this] { _puzzleStarted(); });
    _mediationController->Subscribe(M::TOPIC_PUZZLE_SOLVED, *this, [this] { _puzzleStopped(); });
    _mediationController->Subscribe(M::TOPIC_PUZZLE_CLOSED, *this, [this] { _puzzleStopped(); });

    // Dialogs are created without a parent and so are looked for among the scene's roots, while
    // line hints are children of this object. A dialog that is already fading out counts as
    // closed.
    GetScene().SetDumpSection("tutorial", *this, [this] {
        bool dialogOpen = false;
        for (const auto& root : GetScene().Roots()) {
            const auto* dialog = root->Get<TutorialDialogController>();
            if (dialog && !root->IsDestroyed() && dialog->Stage() != TutorialDialogControllerStage::FadeOut) {
                dialogOpen = true;
            }
        }
        int lineHints = 0;
        for (const auto& child : Owner().Children()) {
            if (child->Get<LineHintController>() && !child->IsDestroyed()) ++lineHints;
        }
        return nlohmann::json{{"enabled", _tutorialEnabled},
                              {"dialogShown", _dialogShown},
                              {"dialogOpen", dialogOpen},
                              {"lineHints", lineHints}};
    });
}

void TutorialController::_puzzleStarted() {
    if (!_progressController || _progressController->SelectedWorld() != PuzzleCollectionController::WORLD_MEADOW ||
        _progressController->OutsideWorlds()) {
        return;
    }
    // A puzzle the table does not cover (a longer tutorial world) gets no tutorial.
    const Tutorial* entry = Tutorial::ForPuzzle(_progressController->SelectedPuzzle());
    if (!entry) {
        _tutorialEnabled = false;
        return;
    }
    _delay = START_DELAY;
    _tutorialEnabled = true;
    _dialogShown = false;
    _tutorial = *entry;
}

void TutorialController::Update() {
    if (!_tutorialEnabled) return;
    // An entry without a dialog leaves _dialogShown false for the whole puzzle.
    if (!_dialogShown && _tutorial.Dialog) {
        GetScene().Instantiate(*_tutorial.Dialog);
        _dialogShown = true;
    }
    const float t = float(Svc().time.UnscaledTime());
    const float lastInput = _touchController ? _touchController->LastInputTime : 0.0f;
    // A line hint may start once the start delay has run out and both waits are over: the window is
    // woken by the latest of them.
    const float inputWait = lastInput + _tutorial.LineHintDelayAfterInput - t;
    // _lasthintTime is when the last hint began, so its running time is added to the gap: with a
    // gap of 3 the next may come 6 seconds after that start.
    const float hintWait = _lasthintTime + _tutorial.LineHintDelayAfterHint + HINT_RUN_TIME - t;
    // The start delay is divided by the time scale to compare it with the two waits, which are in
    // unscaled seconds: 4 left at scale 2 counts as 2.
    const float due = std::max({inputWait, hintWait, _delay > 0.0f ? _delay / Svc().time.timeScale : 0.0f});
    if (due > 0.0f && _puzzleController && _lineHintTemplate && !_tutorial.PossibleLineHints.empty()) {
        Svc().time.WakeIn(due);
    }
    // The frame that uses up the delay still returns, so the first hint comes in a later frame at
    // the earliest.
    if (_delay > 0.0f) {
        _delay = std::max(0.0f, _delay - float(Svc().time.FrameTime()));
        return;
    }
    if (!(t - lastInput > _tutorial.LineHintDelayAfterInput)) return;
    if (!(t - _lasthintTime > _tutorial.LineHintDelayAfterHint + HINT_RUN_TIME)) return;
    if (!_puzzleController || !_lineHintTemplate) return;
    // The order of the entry's list is the order of teaching: the first line whose strand count
    // differs from the required one gets the hint. A line with too many strands differs as well.
    // When every line matches, no hint is made and _lasthintTime stays as it is.
    for (const PossibleLineHint& hint : _tutorial.PossibleLineHints) {
        const LineController* line = _puzzleController->GetLineAt(hint.From, hint.To);
        const int count = line ? line->Count : 0;
        if (count == hint.RequiredLines) continue;
        SceneObject& object = GetScene().Instantiate(*_lineHintTemplate, &Owner());
        if (auto* lineHint = object.Get<LineHintController>()) {
            lineHint->From = hint.From;
            lineHint->To = hint.To;
        }
        _lasthintTime = t;
        return;
    }
}

}  // namespace lumkin
