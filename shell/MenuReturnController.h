#pragma once
// Brings the main menu back when a puzzle has ended: at once after a puzzle closed or solved again,
// and after a first solve once its numbers' creatures have flown off.

#include "platform/Scene.h"

namespace lumkin {

class MenuController;

class MenuReturnController : public Controller {
public:
    // Long enough for the creatures of a finished puzzle to fly off first.
    static constexpr float SOLVED_DELAY = 2.5f;

    void Start() override;
    void Update() override;

private:
    MenuController* _menuController = nullptr;
    bool _waiting = false;
    float _delay = 0.0f;
};

}  // namespace lumkin
