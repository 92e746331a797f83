#include "options/OptionsMenuController.h"

#include "shell/MenuController.h"

namespace lumkin {

void OptionsMenuController::Awake() { _menuController = GetScene().FindController<MenuController>("Menu"); }

void OptionsMenuController::Back() {
    if (_menuController) _menuController->Back();
}

}  // namespace lumkin
