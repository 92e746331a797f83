/*
 * Input and fading are settled by walking from a widget up through its parents, and a press made
 * from code passes the same test.
 */
#include "platform/Ui.h"

namespace lumkin {

bool IsInteractable(const SceneObject& object) {
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return false;
    if (auto* button = object.Get<UiButton>(); button && !button->interactable) return false;
    if (auto* handler = object.Get<UiPointerHandler>(); handler && !handler->Interactable()) return false;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        // One group that is off decides it; a nested group left on cannot undo that.
        if (auto* group = o->Get<UiGroup>(); group && (!group->interactable || !group->blocksRaycasts)) {
            return false;
        }
    }
    return true;
}

float EffectiveGroupAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        // Groups of 0.5 and 0.5 give 0.25; without groups the result stays 1.
        if (auto* group = o->Get<UiGroup>()) alpha *= group->alpha;
    }
    return alpha;
}

bool PressButton(SceneObject& object) {
    auto* button = object.Get<UiButton>();
    if (!button || !IsInteractable(object)) return false;
    // The handler may destroy the button's object; take a copy first.
    auto handler = button->onClick;
    // An empty handler still counts as a press, so callers get true.
    if (handler) handler();
    return true;
}

}  // namespace lumkin
