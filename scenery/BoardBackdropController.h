#pragma once
// Keeps the board's dark backdrop over the whole view, whatever shape the window takes (a phone held
// upright, a desktop window gone fullscreen). It stands in until the world backdrops arrive.

#include "platform/Scene.h"

namespace lumkin {

class SpriteView;

class BoardBackdropController : public Controller {
public:
    // How far the backdrop reaches past the view's edges, as a share of the view.
    static constexpr float MARGIN = 1.05f;

    void Start() override;
    void Update() override;

private:
    void fit();

    SpriteView* _spriteView = nullptr;
    float _fittedAspect = 0.0f;
};

}  // namespace lumkin
