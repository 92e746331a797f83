#pragma once
// The warning shown when the player tries to draw a line across an existing one, made from
// "Prefabs/IntersectingLineHint" as a child of "Puzzle". The board fills in the attempt and the line it
// would cross.

#include "board/Creatures.h"
#include "platform/Math.h"
#include "platform/Scene.h"

namespace lumkin {

class LineController;
class LineStripView;
class SpriteView;

class IntersectingLineHintController : public CrossingWarning {
public:
    // Draws the attempt stopping short of its numbers, with the icon on the crossing point.
    void Start() override;
    // Fades both out over one second, then removes the warning.
    void Update() override;

private:
    bool crossedLineIsThere() const;

    LineStripView* _lineStripView = nullptr;
    SpriteView* _spriteView = nullptr;
    float _alpha = 1.0f;
};

}  // namespace lumkin
