#pragma once
// The help overlay ("Prefabs/Help Menu"). For now it holds a title and its back button; the pages on
// how to play, the worlds and the credits come to it next.

#include "platform/Scene.h"

namespace lumkin {

class MenuController;

class HelpMenuController : public Controller {
public:
    // Made with its overlay, after the scene started: it finds its partners at once, so that a press
    // in its first frame already reaches them.
    void Awake() override;
    // Bound to "Help Back Button".
    void Back();

private:
    MenuController* _menuController = nullptr;
};

}  // namespace lumkin
