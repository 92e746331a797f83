#pragma once
// One lumkin: a small glowing creature, made from "Prefabs/Lumkin" as a child of its number. It flies
// in to the target point the number gives it, fades when the number tells it to and drifts off the
// screen once the puzzle is finished. The number watches it and destroys it when it is gone.

#include "board/Creatures.h"
#include "platform/Math.h"
#include "platform/Palette.h"
#include "platform/Scene.h"

namespace lumkin {

class PuzzleController;
class SpriteView;

class LumkinController : public NumberCreature {
public:
    // The creature's warm yellow; only its alpha changes.
    static constexpr Color COLOR = palette::WARM_LIGHT;
    // Within this distance of its target the creature counts as arrived.
    static constexpr float READY_DISTANCE = 0.3f;

    // ReadyForFade is set within READY_DISTANCE of the target.
    float Alpha() const override { return _alpha; }
    // Written once by its number before the creation step, and again when the board is refitted.
    void targetPosition(Vec3 world) override { _targetPosition = world; }
    Vec3 TargetPosition() const override { return _targetPosition; }
    Vec3 ExitDirection() const { return _exitDirection; }

    void Start() override;
    void Update() override;

    // Speed in world units per second at distance d from the target, for a camera half-height h: far
    // creatures rush in, near ones slow to half a unit per second.
    static float Speed(float distance, float halfHeight);

private:
    void setAlpha(float alpha);

    SpriteView* _spriteView = nullptr;
    PuzzleController* _puzzleController = nullptr;
    float _alpha = 0.0f;
    Vec3 _targetPosition;
    float _exitAnimationAlphaDelay = 0.0f;
    Vec3 _exitDirection;
};

}  // namespace lumkin
