#pragma once
// A dialog is open on screen when its group is fully visible, interactable and blocks input, and
// closed when it is none of these. Both changes are immediate.

#include "platform/Ui.h"

namespace lumkin {

inline void SetDialogGroupOpen(UiGroup* group, bool open) {
    if (!group) return;
    group->alpha = open ? 1.0f : 0.0f;
    group->interactable = open;
    group->blocksRaycasts = open;
}

inline bool IsDialogGroupOpen(const UiGroup* group) {
    return group && group->alpha >= 1.0f && group->interactable && group->blocksRaycasts;
}

}  // namespace lumkin
