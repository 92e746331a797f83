#pragma once
// Whether a dialog is open, on the scene object "State". Touch input, the menus and the in-puzzle menu
// do nothing while it is. One flag, not a count: the last open or close event decides it. It also
// switches the dimming layer that lies behind dialogs and overlay menus.

#include "platform/Scene.h"

namespace lumkin {

class MediationController;

class DialogStateController : public Controller {
public:
    // The dimming layer; set by the scene, only switched on and off here.
    SceneObject* UiGlobalVolume = nullptr;

    void Start() override;

    bool IsDialogOpen() const { return _isDialogOpen; }

private:
    void _dialogOpened();
    void _dialogClosed();
    void _updateUIGlobalVolume();
    // An overlay menu (world, options, help) is shown. The overlays arrive with the main menu; until
    // then there are none.
    bool overlayShown() const;
    void setVolumeActive(bool active);

    MediationController* _mediationController = nullptr;
    bool _isDialogOpen = false;
};

}  // namespace lumkin
