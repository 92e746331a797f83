/*
 * Moves and fades one creature through its stages. Start places it at a random point around its
 * target, and Update then runs one stage per frame: flying in while it brightens, dimming to
 * nothing, resting, or drifting away once the puzzle is solved. The direction drawn in Start
 * serves twice, so the creature leaves towards the side it came from. Nothing here enters FadeOut:
 * that stage is set from outside.
 */
#include "assist/LumkinController.h"

#include <algorithm>
#include <cmath>

#include "board/PuzzleController.h"
#include "platform/Services.h"
#include "platform/Views.h"

namespace lumkin {

// At distance 4 with half-height 5 this gives 8 / 5 * 2 + 0.5 = 3.7. Without the constant 0.5 the
// speed would shrink towards zero and the creature would never quite arrive.
float LumkinController::Speed(float distance, float halfHeight) {
    return std::pow(distance, 1.5f) / halfHeight * 2.0f + 0.5f;
}

void LumkinController::Start() {
    _puzzleController = GetScene().FindController<PuzzleController>("Puzzle");
    Stage = LumkinStage::Enter;
    _spriteView = Owner().Get<SpriteView>();

    auto& random = Svc().random;
    const float u = random.Range(-1.0f, 1.0f);
    const float v = random.Range(-1.0f, 1.0f);
    const Vec3 raw{u, v, 0.0f};
    const float length = raw.Length();
    // Both draws at zero would leave no direction; the creature then simply waits at its target.
    _exitDirection = length > 1e-5f ? raw / length : Vec3{};

    setAlpha(0.0f);
    const float h = Svc().camera.orthographicSize;
    const float r = random.Range(0.1f, 2.0f);
    Owner().transform.SetPosition(_targetPosition + _exitDirection * (h * r * 0.5f));
}

void LumkinController::Update() {
    const float dt = Svc().time.FrameTime();
    // The stage test lets this run once. Repeated each frame, it would put alpha back to 1 and
    // draw a new delay, and the creature would never fade.
    if (_puzzleController && _puzzleController->Solved() && Stage != LumkinStage::Exit) {
        setAlpha(1.0f);
        Stage = LumkinStage::Exit;
        _exitAnimationAlphaDelay = Svc().random.Range(0.0f, 1.0f);
    }

    auto& transform = Owner().transform;
    switch (Stage) {
        case LumkinStage::Enter:
        case LumkinStage::FadeOut: {
            Vec3 position = transform.Position();
            const float d = Distance(position, _targetPosition);
            if (d > 0.0f) {
                const float step = Speed(d, Svc().camera.orthographicSize) * dt;
                // A step as long as the remaining distance lands exactly on the target, so a slow
                // frame cannot overshoot it.
                position = step >= d ? _targetPosition : position + (_targetPosition - position) * (step / d);
                transform.SetPosition(position);
            }
            if (Stage == LumkinStage::FadeOut) {
                setAlpha(std::max(0.0f, _alpha - 2.0f * dt));
                if (_alpha == 0.0f) Stage = LumkinStage::Idle;
            } else if (d < 2.0f && _alpha < 1.0f) {
                // The closer, the faster it brightens: at distance 0.5 alpha gains 1.5 per second.
                setAlpha(std::min(1.0f, _alpha + (2.0f - d) * dt));
            }
            if (Distance(position, _targetPosition) < READY_DISTANCE) ReadyForFade = true;
            break;
        }
        case LumkinStage::Exit:
            transform.SetPosition(transform.Position() + _exitDirection * dt);
            if (_exitAnimationAlphaDelay > 0.0f) {
                _exitAnimationAlphaDelay = std::max(0.0f, _exitAnimationAlphaDelay - dt);
            } else {
                setAlpha(std::max(0.0f, _alpha - dt));
            }
            break;
        case LumkinStage::Idle:
            break;
    }
}

void LumkinController::setAlpha(float alpha) {
    _alpha = alpha;
    if (_spriteView) _spriteView->color = COLOR.WithAlpha(alpha);
}

}  // namespace lumkin
