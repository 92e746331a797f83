#pragma once
// The options overlay ("Prefabs/Options Menu"). For now it holds a title and its back button; the
// player's sound mix and the reset of progress come to it next.

#include "platform/Scene.h"

namespace lumkin {

class MenuController;

class OptionsMenuController : public Controller {
public:
    // Made with its overlay, after the scene started: it finds its partners at once, so that a press
    // in its first frame already reaches them.
    void Awake() override;
    // Brings the overlay's widgets in line with the stored settings; called each time it opens.
    void UpdateSettings() {}
    // Bound to "Options Back Button".
    void Back();

private:
    MenuController* _menuController = nullptr;
};

}  // namespace lumkin
