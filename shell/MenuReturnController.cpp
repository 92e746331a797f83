/*
 * Three bus topics drive one countdown: TOPIC_ADD_LUMKIN arms it, a closed or newly started puzzle
 * disarms it, and Update runs it down by frame time.
 */
#include "shell/MenuReturnController.h"

#include "platform/Services.h"
#include "shell/MediationController.h"
#include "shell/MenuController.h"

namespace lumkin {

void MenuReturnController::Start() {
    Scene& scene = GetScene();
    _menuController = scene.FindController<MenuController>("Menu");
    auto* bus = scene.FindController<MediationController>("State");
    if (!bus) return;
    bus->Subscribe(MediationController::TOPIC_PUZZLE_CLOSED, *this, [this] {
        _waiting = false;
        if (_menuController) _menuController->Show();
    });
    bus->Subscribe(MediationController::TOPIC_ADD_LUMKIN, *this, [this] {
        _waiting = true;
        _delay = SOLVED_DELAY;
    });
    // A puzzle begun within the 2.5 seconds cancels the pending return, so the menu does not come
    // up over it.
    bus->Subscribe(MediationController::TOPIC_PUZZLE_STARTED, *this, [this] { _waiting = false; });
}

void MenuReturnController::Update() {
    if (!_waiting) return;
    _delay -= float(Svc().time.FrameTime());
    if (_delay > 0.0f) return;
    _waiting = false;
    if (_menuController) _menuController->Show();
}

}  // namespace lumkin
