#pragma once
// Where the jar stands: on a phone between the title and the menu's buttons, on a landscape screen
// beside the menu's column. Follows a resized window.

#include "platform/Scene.h"

namespace lumkin {

class JarPlacementController : public Controller {
public:
    // On a landscape screen the menu's column stands around this share of the screen's width from
    // the left and the jar around WIDE_JAR_CENTRE.
    static constexpr float WIDE_MENU_CENTRE = 0.3f;
    static constexpr float WIDE_JAR_CENTRE = 0.72f;

    void Update() override;
};

}  // namespace lumkin
