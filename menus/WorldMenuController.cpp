/*
 * Stores the chosen world, closes the menu and announces the choice, using partners looked up once
 * in Awake.
 */
#include "menus/WorldMenuController.h"

#include "menus/MenuController.h"
#include "platform/Assert.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"

namespace lumkin {

// The menu and the bus are asserted because later calls use them unchecked; the progress
// controller may be absent.
void WorldMenuController::Awake() {
    Scene& scene = GetScene();
    _progressController = scene.FindController<ProgressController>("State");
    _mediationController = scene.FindController<MediationController>("State");
    LUMKIN_ASSERT(_mediationController, "the bus is on \"State\"");
    _menuController = scene.FindController<MenuController>("Menu");
    LUMKIN_ASSERT(_menuController, "the main menu is on \"Menu\"");
}

// The world is stored before the broadcast, so a subscriber asking for the selected world gets the
// new one.
void WorldMenuController::SelectWorld(std::string_view name) {
    if (_progressController) _progressController->SetSelectedWorld(name);
    _menuController->Back();
    _mediationController->Broadcast(MediationController::TOPIC_WORLD_SELECTED);
}

void WorldMenuController::Back() {
    _menuController->Back();
}

}  // namespace lumkin
