#pragma once
// The message dialog with one OK button, opened through "alert-dialog-opened" with the message as
// payload. OK or the back key closes it (not the key press of the frame it opened in). It also shows, one after the
// other and only while no other dialog is open, the messages the player must be told once (a damaged file set aside at
// start, a save that failed later).

#include <deque>
#include <string>
#include <string_view>

#include "platform/Scene.h"
#include "platform/Ui.h"
#include "shell/ShownDialog.h"

namespace lumkin {

class DialogStateController;
class MediationController;

class AlertDialogController : public Controller, public ShownDialog {
public:
    static constexpr std::string_view OBJECT_NAME = ShownDialog::ALERT_OBJECT;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void OkClicked();

    bool IsShown() const override;
    std::string Text() const override { return _text ? _text->text : std::string(); }

private:
    void _opened(std::string_view data);
    void showNextNotice();

    UiGroup* _uiGroup = nullptr;
    UiText* _text = nullptr;
    MediationController* _mediationController = nullptr;
    DialogStateController* _dialogState = nullptr;
    bool _openedThisFrame = false;
    // Notices still to show. They are taken in the per-frame step, once every dialog listener has
    // subscribed.
    std::deque<std::string> _notices;
};

}  // namespace lumkin
