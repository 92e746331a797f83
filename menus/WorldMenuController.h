#pragma once
// The world menu overlay ("Prefabs/World Menu"): a button per world selects it and goes back to the
// main menu, whose continue button then names the world's lowest unsolved puzzle.

#include <string_view>

#include "platform/Scene.h"

namespace lumkin {

class ProgressController;
class MenuController;
class MediationController;

class WorldMenuController : public Controller {
public:
    // Made with its overlay, after the scene started: it finds its partners at once, so that a press
    // in its first frame already reaches them.
    void Awake() override;
    // Bound to each world button with its world name.
    void SelectWorld(std::string_view name);
    // Bound to "World Back Button".
    void Back();

private:
    ProgressController* _progressController = nullptr;
    MenuController* _menuController = nullptr;
    MediationController* _mediationController = nullptr;
};

}  // namespace lumkin
