/*
 * Slides a marker from one island to the other in the parent's local coordinates. Start needs From
 * and To already set, since it takes the offset from them once. Update then fades in, drags and
 * fades out, about one second each. A solved or closed puzzle jumps straight to the fade-out.
 */
#include "assist/LineHintController.h"

#include <algorithm>

#include "platform/Assert.h"
#include "platform/Services.h"
#include "platform/Views.h"
#include "shell/MediationController.h"

namespace lumkin {

void LineHintController::Start() {
    Owner().transform.localPosition = {From.x, From.y, 0.0f};
    _mediationController = GetScene().FindController<MediationController>("State");
    LUMKIN_ASSERT(_mediationController, "the bus is on \"State\"");
    if (SceneObject* sprite = Owner().FindChild("Sprite")) _spriteView = sprite->Get<SpriteView>();
    _trailView = Owner().Get<TrailView>();
    _stage = LineHintPhase::FadeIn;
    _alpha = 0.0f;
    _offset = To - From;
    // Applies the zero alpha at once, so the marker isn't visible before its first Update.
    setMarkerAlpha();
    _mediationController->Subscribe(MediationController::TOPIC_PUZZLE_SOLVED, *this, [this] { _puzzleStopped(); });
    _mediationController->Subscribe(MediationController::TOPIC_PUZZLE_CLOSED, *this, [this] { _puzzleStopped(); });
}

void LineHintController::setMarkerAlpha() {
    if (_spriteView) _spriteView->color = Color{1.0f, 1.0f, 1.0f, _alpha};
}

void LineHintController::Update() {
    const float dt = float(Svc().time.FrameTime());
    switch (_stage) {
        case LineHintPhase::FadeIn:
            _alpha = std::min(1.0f, _alpha + dt);
            setMarkerAlpha();
            if (_alpha == 1.0f) _stage = LineHintPhase::Drag;
            break;
        case LineHintPhase::Drag: {
            _position = std::min(1.0f, _position + dt);
            // _position is the fraction of the way covered: from (2, 3) to (6, 3), 0.25 gives (3,
            // 3).
            const Vec2 at = From + _offset * _position;
            Owner().transform.localPosition = {at.x, at.y, 0.0f};
            if (_position == 1.0f) _stage = LineHintPhase::FadeOut;
            break;
        }
        case LineHintPhase::FadeOut:
            // Starts from the current alpha, so a marker stopped at 0.4 while fading in is gone
            // after 0.4 seconds, without a jump in brightness.
            _alpha = std::max(0.0f, _alpha - dt);
            setMarkerAlpha();
            if (_trailView) {
                const Color c{1.0f, 1.0f, 1.0f, _alpha * 150.0f / 255.0f};
                _trailView->startColor = c;
                _trailView->endColor = c;
            }
            if (_alpha == 0.0f) GetScene().Destroy(Owner());
            break;
    }
}

}  // namespace lumkin
