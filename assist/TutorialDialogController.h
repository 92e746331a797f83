#pragma once
// A tutorial dialog ("Prefabs/Tutorial 1" to "5"): fades in, and goes on the first touch, pointer
// press or back key.

#include "platform/Scene.h"

namespace lumkin {

class MediationController;
class UiGroup;

enum class TutorialDialogControllerStage : int32_t { FadeIn = 0, Idle = 1, FadeOut = 2 };

class TutorialDialogController : public Controller {
public:
    void Start() override;
    void Update() override;

    TutorialDialogControllerStage Stage() const { return _stage; }

private:
    UiGroup* _uiGroup = nullptr;
    TutorialDialogControllerStage _stage = TutorialDialogControllerStage::FadeIn;
    MediationController* _mediationController = nullptr;
};

}  // namespace lumkin
