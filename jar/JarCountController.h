#pragma once
// The player's total of solved puzzles over the jar, on "Jar Count Canvas": shown for a moment when a
// new lumkin passes the jar's mouth or the jar is tapped, between puzzles only.

#include "platform/Scene.h"

namespace lumkin {

class MediationController;
class ProgressController;
class PuzzleController;
class UiGroup;
class UiText;

enum class JarCountStage : int32_t { Idle = 0, FadeIn = 1, Wait = 2, FadeOut = 3 };

class JarCountController : public Controller {
public:
    void Start() override;
    void Update() override;
    // Shows the count, unless a puzzle is being played.
    void Show();

    JarCountStage Stage() const { return _stage; }

private:
    void _updateText();
    void _puzzleStarted() { _stage = JarCountStage::FadeOut; }
    void setAlpha(float alpha);

    UiGroup* _jarCountGroup = nullptr;
    UiText* _text = nullptr;
    ProgressController* _progressController = nullptr;
    MediationController* _mediationController = nullptr;
    PuzzleController* _puzzleController = nullptr;
    JarCountStage _stage = JarCountStage::Idle;
    float _waitTime = 0.0f;
};

}  // namespace lumkin
