// The tutorial on "Puzzle" and its five dialogs: a picture of our own beside a few words each.

#include <string>

#include "assist/TutorialController.h"
#include "assist/TutorialDialogController.h"
#include "content/Scene.h"
#include "content/UiLook.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"

namespace lumkin {

namespace {

void buildDialog(SceneObject& root, int lesson) {
    Scene& scene = root.GetScene();
    const Localization& strings = scene.Svc().strings;
    const std::string n = std::to_string(lesson);
    // Its own modal canvas above the game: it brings its screen-space UI with it.
    auto& canvas = root.Add<Canvas>();
    canvas.sortingOrder = UiOrder::DIALOG;
    canvas.modal = true;
    canvas.legibleFontSize = look::FontSize(look::Type::Caption);
    look::Stretch(root);
    root.Add<UiGroup>().alpha = 0.0f;
    look::Dim(scene, root, 0.45f);

    SceneObject& panel = look::Panel(scene, root, "Overlay");
    look::Place(panel, {0.06f, 0.5f}, {0.94f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 1080.0f});
    auto& limit = panel.Add<MaxWidthFitter>();
    limit.share = 0.88f;
    limit.maxWidth = 960.0f;

    SceneObject& picture = scene.Create("Picture", &panel);
    look::Pin(picture, {.at = look::TOP, .offset = {0.0f, -70.0f}, .size = {760.0f, 430.0f}});
    auto& art = picture.Add<UiImage>();
    art.sprite = "Images/tutorial-" + n;
    art.fit = ImageFit::Fit;
    art.raycastTarget = false;

    UiText& title = look::Text(scene, panel, "Title", strings.Get("Tutorial", "Title" + n), look::Type::Title);
    look::Place(title.Owner(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -510.0f}, {-140.0f, 110.0f});
    UiText& body = look::Text(scene, panel, "Text", strings.Get("Tutorial", "Body" + n), look::Type::Body);
    look::Place(body.Owner(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -630.0f}, {-160.0f, 240.0f});
    UiText& tap = look::Text(scene, panel, "Tap", strings.Get("Tutorial", "TapToContinue"), look::Type::Caption);
    look::Place(tap.Owner(), {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 70.0f}, {-160.0f, 70.0f});
    tap.color = look::INK_SOFT.WithAlpha(0.55f);
    tap.bold = false;

    // On a phone on its side the picture stands beside the words, in a panel as wide as two. The panel's
    // width is the fitter's span plus its size.
    auto& wide = root.Add<WideLayout>();
    auto compact = [&wide](SceneObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
        wide.compact.push_back({&object, {anchorMin, anchorMax, pivot, position, size, {1.0f, 1.0f}}});
    };
    compact(panel, {0.06f, 0.5f}, {0.94f, 0.5f}, look::CENTRE, {0.0f, 0.0f}, {740.0f, 640.0f});
    compact(picture, look::LEFT, look::LEFT, look::LEFT, {70.0f, 0.0f}, {700.0f, 460.0f});
    compact(title.Owner(), {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-70.0f, -80.0f}, {-850.0f, 110.0f});
    compact(body.Owner(), {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-70.0f, -210.0f}, {-850.0f, 270.0f});
    compact(tap.Owner(), {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {-70.0f, 60.0f}, {-850.0f, 70.0f});

    root.Add<TutorialDialogController>();
}

}  // namespace

void BuildTutorialContent(Scene& scene) {
    for (int lesson = 1; lesson <= 5; ++lesson) {
        scene.RegisterTemplate("Prefabs/Tutorial " + std::to_string(lesson),
                               [lesson](SceneObject& root) { buildDialog(root, lesson); });
    }
    scene.Find("Puzzle")->Add<TutorialController>();
}

}  // namespace lumkin
