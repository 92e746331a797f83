/*
 * Fades the number of solved puzzles in and out over the jar. Show starts a run and Update carries
 * it through FadeIn, Wait and FadeOut back to Idle, about 0.5, 1 and 0.5 seconds. The group's
 * alpha is itself the progress of the fade, so a new run continues from whatever is on screen.
 */
#include "jar/JarCountController.h"

#include <algorithm>

#include "board/PuzzleController.h"
#include "platform/Assert.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"

namespace lumkin {

void JarCountController::Start() {
    _jarCountGroup = Owner().Get<UiGroup>();
    if (SceneObject* label = Owner().FindDescendant("Jar Count")) _text = label->Get<UiText>();
    Scene& scene = GetScene();
    _progressController = scene.FindController<ProgressController>("State");
    _mediationController = scene.FindController<MediationController>("State");
    LUMKIN_ASSERT(_mediationController, "the bus is on \"State\"");
    _puzzleController = scene.FindController<PuzzleController>("Puzzle");
    _stage = JarCountStage::Idle;
    _mediationController->Subscribe(MediationController::TOPIC_PUZZLE_STARTED, *this, [this] { _puzzleStarted(); });
    _updateText();
}

void JarCountController::_updateText() {
    if (_text && _progressController) {
        _text->text = Localization::Format("{0}", {std::to_string(_progressController->GetTotalSolvedCount())});
    }
}

// Does nothing unless the puzzle controller reports the puzzle as solved. A call during Wait
// passes through FadeIn in one frame and gets a full second again.
void JarCountController::Show() {
    if (!_puzzleController || !_puzzleController->Solved()) return;
    _updateText();
    _stage = JarCountStage::FadeIn;
}

// Update reads the group's alpha back to see how far the fade has come, so the group must be set
// and not just the text.
void JarCountController::setAlpha(float alpha) {
    if (_jarCountGroup) _jarCountGroup->alpha = alpha;
    if (_text) _text->color = Color{1.0f, 1.0f, 1.0f, alpha};
}

void JarCountController::Update() {
    if (!_jarCountGroup) return;
    const float dt = float(Svc().time.FrameTime());
    switch (_stage) {
        case JarCountStage::Idle:
            return;
        case JarCountStage::FadeIn:
            setAlpha(std::min(1.0f, _jarCountGroup->alpha + 2.0f * dt));
            // The clamp gives exactly 1.0f, so comparing for equality works.
            if (_jarCountGroup->alpha == 1.0f) {
                _stage = JarCountStage::Wait;
                _waitTime = 1.0f;
            }
            return;
        case JarCountStage::Wait:
            _waitTime = std::max(0.0f, _waitTime - dt);
            if (_waitTime == 0.0f) _stage = JarCountStage::FadeOut;
            // The count holds still until its fade-out.
            Svc().time.WakeInGameTime(_waitTime);
            return;
        case JarCountStage::FadeOut:
            setAlpha(std::max(0.0f, _jarCountGroup->alpha - 2.0f * dt));
            if (_jarCountGroup->alpha == 0.0f) _stage = JarCountStage::Idle;
            return;
    }
}

}  // namespace lumkin
