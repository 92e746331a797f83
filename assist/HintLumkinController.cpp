/*
 * Flies a creature in world space to the hint's spot, applies the hint there, then swells and
 * fades it out. Start fixes the target and scale once, and Update steps through the stages. A
 * solved or closed puzzle switches to FadeOut, as does Drop during Move, so a creature stopped
 * before it arrives leaves the hint unapplied. Both endings go through _decreaseAlpha, which
 * announces the finish and removes the object.
 */
#include "assist/HintLumkinController.h"

#include <algorithm>
#include <cmath>

#include "board/PuzzleController.h"
#include "platform/Assert.h"
#include "platform/Services.h"
#include "platform/Views.h"
#include "shell/DialogStateController.h"
#include "shell/MediationController.h"

namespace lumkin {

void HintLumkinController::Start() {
    Scene& scene = GetScene();
    SceneObject* puzzle = scene.Find("Puzzle");
    _puzzleController = puzzle ? puzzle->Get<PuzzleController>() : nullptr;
    _spriteView = Owner().Get<SpriteView>();
    _mediationController = scene.FindController<MediationController>("State");
    LUMKIN_ASSERT(_mediationController, "the bus is on \"State\"");
    _dialogStateController = scene.FindController<DialogStateController>("State");

    if (const SceneObject* button = scene.Find("Hint Button"))
        Owner().transform.SetPosition(button->transform.Position());
    if (puzzle) {
        const Transform& board = puzzle->transform;
        _targetPosition = board.TransformPoint({Hint.X, Hint.Y, 0.0f});
        // localScale is multiplied by the board's scale, so dividing by it cancels that out: at
        // board scale 0.5 the local scale is 0.2, and 0.2 * 0.5 gives 0.1 in the world. A zero
        // scale skips the division.
        const float boardScale = board.WorldScale().x;
        // The same world size whatever the board's scale: a tenth of the sprite's own size.
        _baseScale = boardScale != 0.0f ? 0.1f / boardScale : 0.1f;
    }
    Owner().transform.localScale = {_baseScale, _baseScale, _baseScale};
    _scale = 1.0f;
    _alpha = 1.0f;
    _stage = HintLumkinControllerStage::Move;
    _mediationController->Subscribe(MediationController::TOPIC_PUZZLE_SOLVED, *this, [this] { _puzzleStopped(); });
    _mediationController->Subscribe(MediationController::TOPIC_PUZZLE_CLOSED, *this, [this] { _puzzleStopped(); });
}

void HintLumkinController::Update() {
    const float dt = float(Svc().time.FrameTime());
    switch (_stage) {
        case HintLumkinControllerStage::Move: {
            Transform& t = Owner().transform;
            const Vec3 position = t.Position();
            const Vec3 toTarget = _targetPosition - position;
            const float distance = toTarget.Length();
            const float step = SPEED * dt;
            // The last step lands on the target: the creature never overshoots.
            t.SetPosition(distance <= step ? _targetPosition : position + toTarget * (step / distance));
            // Under an open dialog the creature hovers at its spot: a line set now could solve the
            // puzzle behind a question about it.
            const bool dialogOpen = _dialogStateController && _dialogStateController->IsDialogOpen();
            if ((_targetPosition - t.Position()).Length() < 0.001f && !dialogOpen) {
                // The stage is set after this call, so if applying the hint solves the puzzle and
                // _puzzleStopped runs during it, Explode still wins and the burst plays.
                if (_puzzleController) _puzzleController->ApplyHint(Hint);
                _stage = HintLumkinControllerStage::Explode;
            }
            break;
        }
        case HintLumkinControllerStage::Explode:
            // Alpha runs out in half a second, so the burst ends at about 51 times the base scale.
            _scale += 100.0f * dt;
            Owner().transform.localScale = Vec3{1.0f, 1.0f, 1.0f} * (_baseScale * _scale);
            _decreaseAlpha();
            break;
        case HintLumkinControllerStage::FadeOut:
            _decreaseAlpha();
            break;
    }
}

void HintLumkinController::_decreaseAlpha() {
    _alpha = std::max(0.0f, _alpha - 2.0f * float(Svc().time.FrameTime()));
    // The fifth power dims the sprite early: at _alpha 0.5 its opacity is already about 0.03.
    if (_spriteView) _spriteView->color = Color{1.0f, 1.0f, 1.0f, std::pow(_alpha, 5.0f)};
    // The clamp above yields exactly zero, so the equality test is reliable.
    if (_alpha == 0.0f) {
        _mediationController->Broadcast(MediationController::TOPIC_HINT_FINISHED);
        GetScene().Destroy(Owner());
    }
}

}  // namespace lumkin
