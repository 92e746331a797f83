/*
 * Sizes the sprite to the camera's view times MARGIN, at the start and again when the aspect ratio
 * changes.
 */
#include "scenery/BoardBackdropController.h"

#include "platform/Services.h"
#include "platform/Views.h"

namespace lumkin {

void BoardBackdropController::Start() {
    _spriteView = Owner().Get<SpriteView>();
    fit();
}

void BoardBackdropController::Update() {
    if (Svc().camera.Aspect() != _fittedAspect) fit();
}

void BoardBackdropController::fit() {
    const Camera& camera = Svc().camera;
    _fittedAspect = camera.Aspect();
    if (!_spriteView) return;
    const float height = 2.0f * camera.orthographicSize;
    // With an orthographicSize of 5 and an aspect of 1.6 the view is 16 by 10 and the sprite 16.8
    // by 10.5.
    _spriteView->size = {height * _fittedAspect * MARGIN, height * MARGIN};
}

}  // namespace lumkin
