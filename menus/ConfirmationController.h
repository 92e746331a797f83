#pragma once
// The yes/no question, shared by every part of the game that asks one. It does not know who asked:
// each asker keeps its own waiting flag and acts on "confirmation-yes" or "confirmation-no" only if set.

#include <string>
#include <string_view>

#include "platform/Scene.h"
#include "platform/Ui.h"
#include "shell/ShownDialog.h"

namespace lumkin {

class MediationController;

class ConfirmationController : public Controller, public ShownDialog {
public:
    static constexpr std::string_view OBJECT_NAME = ShownDialog::CONFIRMATION_OBJECT;

    void Start() override;
    // The back key answers no, except in the frame the question was asked: that key press may be the
    // one that raised it.
    void LateUpdate() override;

    // On "confirmation-required": shows the question.
    void Open(std::string_view data);
    void YesClicked();
    void NoClicked();

    bool IsShown() const override;
    std::string Text() const override { return _text ? _text->text : std::string(); }

private:
    MediationController* _mediationController = nullptr;
    UiGroup* _uiGroup = nullptr;
    bool _openedThisFrame = false;
    UiText* _text = nullptr;
};

}  // namespace lumkin
