#include <functional>

#include "content/Scene.h"
#include "content/UiLook.h"
#include "menus/AlertDialogController.h"
#include "menus/ConfirmationController.h"
#include "menus/DialogGroup.h"
#include "menus/LevelCompleteDialogController.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"
#include "shell/DialogStateController.h"

namespace lumkin {

namespace {

// A full-screen dialog root, closed, on a modal canvas of its own above everything: while it is open
// nothing outside its panel takes input. Its own light dimming sets it apart from an overlay menu
// behind it.
SceneObject& dialogRoot(Scene& scene, std::string_view name, float dim = 0.3f) {
    SceneObject& root = scene.Create(std::string(name));
    auto& canvas = root.Add<Canvas>();
    canvas.sortingOrder = UiOrder::DIALOG;
    canvas.modal = true;
    canvas.legibleFontSize = look::FontSize(look::Type::Caption);
    look::Stretch(root);
    SetDialogGroupOpen(&root.Add<UiGroup>(), false);
    look::Dim(scene, root, dim);
    return root;
}

// The panel in the middle of the screen: most of a phone's width, and no wider on a landscape screen.
SceneObject& panel(Scene& scene, SceneObject& parent, float height) {
    SceneObject& overlay = look::Panel(scene, parent, "Overlay");
    look::Place(overlay, {0.06f, 0.5f}, {0.94f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, height});
    auto& limit = overlay.Add<MaxWidthFitter>();
    limit.share = 0.88f;
    limit.maxWidth = 960.0f;
    return overlay;
}

// The message above the buttons, inside the panel's shadow margin.
UiText& label(Scene& scene, SceneObject& parent, const char* name, std::string text, look::Type type) {
    UiText& ui = look::Text(scene, parent, name, std::move(text), type);
    // Clear of the panel's top and of the buttons below by as much.
    look::Place(ui.Owner(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 96.0f}, {-160.0f, -320.0f});
    // Messages in the ink colour too: they are the dialog's point, not small print.
    ui.bold = type == look::Type::Title;
    ui.color = look::INK;
    return ui;
}

// A button at the panel's bottom; anchorX places its centre across the panel's width.
void button(Scene& scene, SceneObject& parent, std::string name, float anchorX, std::string caption,
            std::function<void()> onClick) {
    SceneObject& object = look::TextButton(scene, parent, std::move(name), std::move(caption), std::move(onClick));
    look::Place(object, {anchorX, 0.0f}, {anchorX, 0.0f}, {0.5f, 0.0f}, {0.0f, 70.0f}, {360.0f, 150.0f});
}

}  // namespace

void BuildDialogContent(Scene& scene) {
    const Localization& strings = scene.Svc().strings;

    SceneObject& volume = scene.Create("UiGlobalVolume");
    // The dimming behind overlay menus and dialogs: one flat colour, which cannot band.
    volume.Add<Canvas>().sortingOrder = UiOrder::VOLUME;
    look::Stretch(volume);
    volume.Add<UiImage>().color = {0.0f, 0.01f, 0.03f, look::DIM_ALPHA};
    volume.SetActive(false);
    scene.Find("State")->Add<DialogStateController>().UiGlobalVolume = &volume;
    // Overlay menus are drawn and hit through it, above the dimming and below the dialogs.
    scene.Create("Overlay Camera").Add<OverlayCamera>().legibleFontSize = look::FontSize(look::Type::Caption);

    {
        SceneObject& root = dialogRoot(scene, ConfirmationController::OBJECT_NAME);
        auto& confirmation = root.Add<ConfirmationController>();
        SceneObject& overlay = panel(scene, root, 620.0f);
        label(scene, overlay, "Text", "", look::Type::Body);
        button(scene, overlay, "Confirmation No", 0.28f, strings.Get("Dialogs", "No"),
               [&confirmation] { confirmation.NoClicked(); });
        button(scene, overlay, "Confirmation Yes", 0.72f, strings.Get("Dialogs", "Yes"),
               [&confirmation] { confirmation.YesClicked(); });
    }
    {
        SceneObject& root = dialogRoot(scene, AlertDialogController::OBJECT_NAME);
        auto& alert = root.Add<AlertDialogController>();
        SceneObject& overlay = panel(scene, root, 620.0f);
        label(scene, overlay, "Message", "", look::Type::Body);
        button(scene, overlay, "Alert OK", 0.5f, strings.Get("Dialogs", "OK"), [&alert] { alert.OkClicked(); });
    }
    {
        // No dimming and the panel at the bottom (beside the board on a wide screen): the finished
        // board stays in sight.
        SceneObject& root = dialogRoot(scene, LevelCompleteDialogController::OBJECT_NAME, 0.0f);
        auto& complete = root.Add<LevelCompleteDialogController>();
        // The panel starts flat; opening the dialog gives it its full height with the contents.
        SceneObject& overlay = panel(scene, root, 0.0f);
        look::Place(overlay, {0.06f, 0.0f}, {0.94f, 0.0f}, {0.5f, 0.0f}, {0.0f, 40.0f}, {0.0f, 0.0f});
        overlay.Get<MaxWidthFitter>()->wideCentre = 0.84f;
        SceneObject& contents = scene.Create("Contents", &overlay);
        look::Stretch(contents);
        SetDialogGroupOpen(&contents.Add<UiGroup>(), false);
        // Three lines across the panel, the button under them.
        auto line = [&](const char* name, look::Type type, float top, float height) {
            UiText& text = look::Text(scene, contents, name, "", type);
            look::Place(text.Owner(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, top}, {-160.0f, height});
            text.color = look::INK;
            return &text;
        };
        line("Text", look::Type::Label, -44.0f, 72.0f);
        line("Puzzle", look::Type::Caption, -114.0f, 56.0f);
        line("Count", look::Type::Body, -168.0f, 90.0f);
        SceneObject& ok = look::TextButton(scene, contents, "Level Complete OK", strings.Get("Dialogs", "Continue"),
                                           [&complete] { complete.OkClicked(); });
        look::Pin(ok, {.at = look::BOTTOM, .offset = {0.0f, 46.0f}, .size = {390.0f, 140.0f}});
    }
}

}  // namespace lumkin
