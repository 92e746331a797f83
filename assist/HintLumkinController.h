#pragma once
// The hint creature, made from "Prefabs/HintLumkin" as a child of "Puzzle": it flies from the hint
// button to the hint's spot, sets the hint's lines there and bursts into light.

#include "board/Creatures.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "solver/Hint.h"

namespace lumkin {

class DialogStateController;
class MediationController;
class PuzzleController;
class SpriteView;

enum class HintLumkinControllerStage : int32_t { Move = 0, Explode = 1, FadeOut = 2 };

class HintLumkinController : public HintCreature {
public:
    // World units a second.
    static constexpr float SPEED = 5.0f;

    void Start() override;
    void Update() override;

    HintLumkinControllerStage Stage() const { return _stage; }
    void Drop() override {
        if (_stage == HintLumkinControllerStage::Move) _puzzleStopped();
    }

private:
    void _puzzleStopped() { _stage = HintLumkinControllerStage::FadeOut; }
    void _decreaseAlpha();

    PuzzleController* _puzzleController = nullptr;
    HintLumkinControllerStage _stage = HintLumkinControllerStage::Move;
    Vec3 _targetPosition;
    SpriteView* _spriteView = nullptr;
    MediationController* _mediationController = nullptr;
    DialogStateController* _dialogStateController = nullptr;
    float _baseScale = 1.0f;
    float _scale = 1.0f;
    float _alpha = 1.0f;
};

}  // namespace lumkin
