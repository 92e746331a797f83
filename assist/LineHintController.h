#pragma once
// The tutorial's pointer to the next line, made from "Prefabs/Line Hint" as a child of "Puzzle": a
// marker fades in on one island, slides to the other drawing a soft trail, and fades out.

#include "platform/Math.h"
#include "platform/Scene.h"

namespace lumkin {

class MediationController;
class SpriteView;
class TrailView;

enum class LineHintPhase : int32_t { FadeIn = 0, Drag = 1, FadeOut = 2 };

class LineHintController : public Controller {
public:
    // Grid positions of the two islands; set by the creator in the frame the hint is made.
    Vec2 From;
    Vec2 To;

    void Start() override;
    void Update() override;

    LineHintPhase Stage() const { return _stage; }
    float Alpha() const { return _alpha; }

private:
    void _puzzleStopped() { _stage = LineHintPhase::FadeOut; }
    void setMarkerAlpha();

    MediationController* _mediationController = nullptr;
    SpriteView* _spriteView = nullptr;
    TrailView* _trailView = nullptr;
    LineHintPhase _stage = LineHintPhase::FadeIn;
    Vec2 _offset;
    float _position = 0.0f;
    float _alpha = 0.0f;
};

}  // namespace lumkin
