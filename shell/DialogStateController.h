#pragma once
// Whether a dialog is open, on the scene object "State". Touch input, the menus and the in-puzzle menu
// do nothing while it is. Each kind of dialog (alert, confirmation, tutorial, level complete) is kept
// apart, so that answering one of two open dialogs leaves the other counted. It also switches the
// dimming layer that lies behind dialogs and overlay menus.

#include <array>

#include "platform/Scene.h"

namespace lumkin {

class MediationController;
class Navigation;

class DialogStateController : public Controller {
public:
    // The dimming layer; set by the scene, only switched on and off here.
    SceneObject* UiGlobalVolume = nullptr;

    void Start() override;

    bool IsDialogOpen() const { return _isDialogOpen; }

private:
    enum Kind { Alert, Confirmation, Tutorial, LevelComplete, KINDS };
    void _dialogOpened(Kind kind);
    void _dialogClosed(Kind kind);
    void _updateUIGlobalVolume();
    // An overlay menu (world, options, help) is shown.
    bool overlayShown() const;
    void setVolumeActive(bool active);

    MediationController* _mediationController = nullptr;
    bool _isDialogOpen = false;
    // Absent in a scene without the menus (the board's tests build one): no overlay is then shown.
    Navigation* _navigation = nullptr;
    std::array<bool, KINDS> _open{};
};

}  // namespace lumkin
