#include "options/HelpMenuController.h"

#include "shell/MenuController.h"

namespace lumkin {

void HelpMenuController::Awake() { _menuController = GetScene().FindController<MenuController>("Menu"); }

void HelpMenuController::Back() {
    if (_menuController) _menuController->Back();
}

}  // namespace lumkin
