// The caption under a hint: its own canvas above the bar's, a panel the controller places clear of the
// board's numbers, and one text in the body size. It never takes a press: the board stays playable
// under it.

#include "assist/HintCaptionController.h"
#include "content/Scene.h"
#include "content/UiLook.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"

namespace lumkin {

void BuildHintCaptionContent(Scene& scene) {
    SceneObject& root = scene.Create("Hint Caption");
    auto& canvas = root.Add<Canvas>();
    canvas.sortingOrder = UiOrder::BOARD;
    canvas.legibleFontSize = look::FontSize(look::Type::Caption);
    look::Stretch(root);
    auto& group = root.Add<UiGroup>();
    group.alpha = 0.0f;
    group.interactable = false;
    group.blocksRaycasts = false;
    root.Add<HintCaptionController>();

    SceneObject& safe = scene.Create("SafeArea", &root);
    look::Stretch(safe);
    safe.Add<SafeAreaFitter>();
    SceneObject& panel = look::Panel(scene, safe, "Hint Caption Panel");
    panel.Get<UiImage>()->raycastTarget = false;
    UiText& text = look::Text(scene, panel, "Hint Caption Text", "", look::Type::Body);
    // Inside the shadow's margin of 28 and as much again across (20 up and down), so that the words
    // keep off the rounded corners; the controller sizes the panel with the same margins.
    look::Place(text.Owner(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-2.0f * 56.0f, -2.0f * 48.0f});
    text.bold = false;
}

}  // namespace lumkin
