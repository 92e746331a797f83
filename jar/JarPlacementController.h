#pragma once
// Where the jar stands: on a phone between the title and the menu's buttons, on a landscape screen
// beside the menu's column. Follows a resized window.

#include "platform/Scene.h"

namespace lumkin {

class JarPlacementController : public Controller {
public:
    // The menu's column is this many reference units wide, of a canvas 1920 high.
    static constexpr float MENU_COLUMN_WIDTH = 860.0f;
    // Reference units of air between the column's edge and the jar's side.
    static constexpr float COLUMN_GAP = 140.0f;

    void Update() override;
};

}  // namespace lumkin
