#include "jar/JarTouchController.h"

#include "jar/JarController.h"
#include "jar/JarCountController.h"
#include "platform/Assert.h"
#include "platform/Services.h"
#include "platform/UiLayout.h"
#include "platform/Views.h"
#include "shell/DialogStateController.h"
#include "shell/Navigation.h"

namespace lumkin {

void JarTouchController::Start() {
    Scene& scene = GetScene();
    _navigation = scene.FindController<Navigation>(Navigation::OBJECT_NAME);
    LUMKIN_ASSERT(_navigation, "the main menu is on \"Menu\"");
    _jarController = scene.FindController<JarController>("Jar");
    _jarCountController = scene.FindController<JarCountController>("Jar Count Canvas");
    _dialogStateController = scene.FindController<DialogStateController>("State");
    LUMKIN_ASSERT(_dialogStateController, "the dialog guard is on \"State\"");
    _collider = Owner().Get<Collider2D>();
}

void JarTouchController::Update() {
    if (!_jarController) return;
    const auto state = _jarController->State;
    if (state != JarControllerState::Visible && state != JarControllerState::Idle) return;
    if (_navigation->IsOverlay()) return;
    const Input& input = Svc().input;
    bool began = false;
    Vec2 point;
    if (input.touches.size() == 1) {
        began = input.touches.front().phase == TouchPhase::Began;
        point = input.touches.front().position;
    }
    if (input.pointerHeld || input.pointerPressed) {
        // A click shorter than a frame is pressed and released within it: still a tap.
        if (!_isMouseDown || input.pointerPressed) began = true;
        _isMouseDown = input.pointerHeld;
        point = input.pointerPosition;
    } else {
        _isMouseDown = false;
    }
    if (!began) return;
    // A tap that answers a dialog, or presses a menu button lying over the glass, is not a tap on the jar.
    if (_dialogStateController->IsDialogOpen()) return;
    if (IsOverBlockingUi(GetScene(), point)) return;
    const Vec3 world = Svc().camera.ScreenToWorld(point);
    const auto hits = OverlapPoint(GetScene(), {world.x, world.y});
    if (!hits.empty() && hits.front() == _collider && _jarCountController) _jarCountController->Show();
}

}  // namespace lumkin
