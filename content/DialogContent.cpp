#include <functional>

#include "content/Scene.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "shell/AlertDialogController.h"
#include "shell/ConfirmationController.h"
#include "shell/DialogGroup.h"
#include "shell/DialogStateController.h"
#include "shell/LevelCompleteDialogController.h"

namespace lumkin {

namespace {

// Canvas orders: the dimming layer lies above the board and the main menu; overlay menus draw above it
// (between the two orders) and dialogs above everything.
constexpr int kVolumeOrder = 90;
constexpr int kDialogOrder = 200;

constexpr Color kLight{1.0f, 1.0f, 100.0f / 255.0f, 1.0f};
constexpr Color kPanel{0.06f, 0.09f, 0.14f, 0.96f};
constexpr Color kButton{0.16f, 0.22f, 0.30f, 1.0f};

RectTransform& stretch(SceneObject& object) {
    auto& rect = object.Add<RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    return rect;
}

// A full-screen dialog root, closed, on a canvas of its own above the game.
SceneObject& dialogRoot(Scene& scene, std::string_view name) {
    SceneObject& root = scene.Create(std::string(name));
    root.Add<Canvas>().sortingOrder = kDialogOrder;
    stretch(root);
    SetDialogGroupOpen(&root.Add<UiGroup>(), false);
    return root;
}

// The panel in the middle of the screen, spanning most of its width.
SceneObject& panel(Scene& scene, SceneObject& parent, float height) {
    SceneObject& overlay = scene.Create("Overlay", &parent);
    auto& rect = overlay.Add<RectTransform>();
    rect.anchorMin = {0.08f, 0.5f};
    rect.anchorMax = {0.92f, 0.5f};
    rect.sizeDelta = {0.0f, height};
    overlay.Add<UiImage>().color = kPanel;
    return overlay;
}

UiText& label(Scene& scene, SceneObject& parent, const char* name, std::string text, float fontSize) {
    SceneObject& object = scene.Create(name, &parent);
    auto& rect = object.Add<RectTransform>();
    rect.anchorMin = {0.0f, 0.35f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {-80.0f, -40.0f};
    auto& ui = object.Add<UiText>();
    ui.text = std::move(text);
    ui.fontSize = fontSize;
    ui.color = kLight;
    ui.shrinkToFit = true;
    return ui;
}

// A button at the panel's bottom; anchorX places its centre across the panel's width.
void button(Scene& scene, SceneObject& parent, std::string name, float anchorX, std::string caption,
            std::function<void()> onClick) {
    SceneObject& object = scene.Create(std::move(name), &parent);
    auto& rect = object.Add<RectTransform>();
    rect.anchorMin = {anchorX, 0.0f};
    rect.anchorMax = {anchorX, 0.0f};
    rect.pivot = {0.5f, 0.0f};
    rect.anchoredPosition = {0.0f, 50.0f};
    rect.sizeDelta = {320.0f, 130.0f};
    object.Add<UiImage>().color = kButton;
    object.Add<UiButton>().onClick = std::move(onClick);

    SceneObject& text = scene.Create("Label", &object);
    stretch(text);
    auto& ui = text.Add<UiText>();
    ui.text = std::move(caption);
    ui.fontSize = 56.0f;
    ui.color = kLight;
    ui.bold = true;
    ui.shrinkToFit = true;
}

}  // namespace

void BuildDialogContent(Scene& scene) {
    const Localization& strings = scene.Svc().strings;

    SceneObject& volume = scene.Create("UiGlobalVolume");
    volume.Add<Canvas>().sortingOrder = kVolumeOrder;
    stretch(volume);
    auto& dim = volume.Add<UiImage>();
    dim.color = {0.0f, 0.0f, 0.0f, 0.6f};
    volume.SetActive(false);
    scene.Find("State")->Add<DialogStateController>().UiGlobalVolume = &volume;

    {
        SceneObject& root = dialogRoot(scene, ConfirmationController::OBJECT_NAME);
        auto& confirmation = root.Add<ConfirmationController>();
        SceneObject& overlay = panel(scene, root, 560.0f);
        label(scene, overlay, "Text", "", 52.0f);
        button(scene, overlay, "Confirmation No", 0.28f, strings.Get("Dialogs", "No"),
               [&confirmation] { confirmation.NoClicked(); });
        button(scene, overlay, "Confirmation Yes", 0.72f, strings.Get("Dialogs", "Yes"),
               [&confirmation] { confirmation.YesClicked(); });
    }
    {
        SceneObject& root = dialogRoot(scene, AlertDialogController::OBJECT_NAME);
        auto& alert = root.Add<AlertDialogController>();
        SceneObject& overlay = panel(scene, root, 560.0f);
        label(scene, overlay, "Message", "", 48.0f);
        button(scene, overlay, "Alert OK", 0.5f, strings.Get("Dialogs", "OK"), [&alert] { alert.OkClicked(); });
    }
    {
        SceneObject& root = dialogRoot(scene, LevelCompleteDialogController::OBJECT_NAME);
        auto& complete = root.Add<LevelCompleteDialogController>();
        // The panel starts flat; opening the dialog gives it its full height with the contents.
        SceneObject& overlay = panel(scene, root, 0.0f);
        SceneObject& contents = scene.Create("Contents", &overlay);
        stretch(contents);
        SetDialogGroupOpen(&contents.Add<UiGroup>(), false);
        label(scene, contents, "Text", strings.Get("Dialogs", "LevelComplete"), 64.0f).bold = true;
        button(scene, contents, "Level Complete OK", 0.5f, strings.Get("Dialogs", "Continue"),
               [&complete] { complete.OkClicked(); });
    }
}

}  // namespace lumkin
