#pragma once
// What the board asks of the creatures and animations made from its templates, and of the hint's
// caption. They live above the board (the number's lumkins, the hint creature, the crossing warning, the
// caption) and derive from these, so the board finds them by these types on what "Prefabs/Lumkin",
// "Prefabs/HintLumkin" and "Prefabs/IntersectingLineHint" build and on "Hint Caption", without
// including them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Scene.h"
#include "solver/Hint.h"

namespace lumkin {

class LineController;

enum class LumkinStage : int32_t {
    Enter = 0,
    FadeOut = 1,
    Idle = 2,
    Exit = 3,
};

// One of the creatures that trace a number.
class NumberCreature : public Controller {
public:
    // The number sets FadeOut; the creature sets the others.
    LumkinStage Stage = LumkinStage::Enter;
    // Came within reach of its target once; stays set.
    bool ReadyForFade = false;

    // Opacity, 0 to 1; set only by the creature.
    virtual float Alpha() const = 0;
    // World point the creature flies to; written by its number.
    virtual void targetPosition(Vec3 world) = 0;
    virtual Vec3 TargetPosition() const = 0;
};

// The creature that carries a hint to its spot and sets its lines there.
class HintCreature : public Controller {
public:
    // Set by the board in the frame the creature is made.
    lumkin::Hint Hint;

    // The board changed under the hint (undo, redo): it fades out without setting its lines.
    virtual void Drop() = 0;
};

// The warning shown for a line drawn across an existing one.
class CrossingWarning : public Controller {
public:
    // The attempted line's ends, in grid units, as the drag gave them (not rounded).
    Vec2 From;
    Vec2 To;
    // The line the attempt would cross. It may be removed while the warning is still showing, so read
    // what is needed from it at the creation step.
    LineController* IntersectingLine = nullptr;
};

// The caption that says why the hint just laid holds, on the canvas "Hint Caption".
class HintCaptionDisplay : public Controller {
public:
    // What pulses: an island (From equal to To) or a line, in grid positions.
    struct Focus {
        Vec2 From;
        Vec2 To;
    };

    // Shows the text and pulses the focus; a caption already showing gives way to it at once.
    virtual void Show(std::string text, std::vector<Focus> focus) = 0;
};

}  // namespace lumkin
