// The widget gallery: every widget of the menus in each of its states on one screen, for looking at
// the game's look in the window and in screenshots, and for scripting the widgets end to end.

#include <memory>
#include <string>

#include "content/Scene.h"
#include "content/UiLook.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"

namespace lumkin {

namespace {

// The ids in the two link tags, rules and credits, are what onLinkClicked receives below and what
// the status line then shows.
constexpr const char* kScrollText =
    "<b>Bold words</b>, <i>italic words</i> and <color=#8fd8ff>coloured words</color> wrap to the "
    "width of their label. A link opens on a click: <link=\"rules\">how to play</link>. A press that "
    "slides off it opens nothing, and a drag that starts on it scrolls this page instead. Here is a "
    "second link near the end of a line so that it wraps: <link=\"credits\">the people and libraries "
    "behind the game</link>.\n\nThe button below lies inside the page as well; dragging from it scrolls "
    "and never presses it. The page settles back when it is pulled past either end.";

// What the status line shows besides the widgets' own values. The callbacks share it through a
// shared_ptr, because they run long after BuildWidgetGallery has returned; link starts as a dash
// so that the line has something to show before the first click.
struct GalleryState {
    int presses = 0;
    std::string link = "-";
};

// Makes a parentless object with its own Canvas, so that the backdrop, the menu, the overlay and
// the dialog are layered by order alone and can be shown or hidden independently.
SceneObject& canvas(Scene& scene, const char* name, int order) {
    SceneObject& root = scene.Create(name);
    root.Add<Canvas>().sortingOrder = order;
    look::Stretch(root);
    return root;
}

}  // namespace

// Builds the screen from back to front. The order matters in two places: the status binding has to
// exist before the callbacks that refresh it, and the overlay and the dialog are filled first and
// switched off afterwards.
void BuildWidgetGallery(Scene& scene) {
    auto state = std::make_shared<GalleryState>();
    const Localization& strings = scene.Svc().strings;

    SceneObject& back = canvas(scene, "Gallery Backdrop", UiOrder::BOARD);
    auto& backdrop = back.Add<UiImage>();
    backdrop.sprite = "Images/Environments/meadow-night";
    backdrop.fit = ImageFit::Cover;
    backdrop.raycastTarget = false;

    SceneObject& menu = canvas(scene, "Gallery", UiOrder::MENU);
    SceneObject& safe = scene.Create("SafeArea", &menu);
    look::Stretch(safe);
    safe.Add<SafeAreaFitter>();

    UiText& title = look::Text(scene, safe, "Gallery Title", strings.Get("Gallery", "Title"), look::Type::Title);
    look::Pin(title.Owner(), {.at = look::TOP, .offset = {0.0f, -40.0f}, .size = {900.0f, 130.0f}});

    SceneObject& panel = look::Panel(scene, safe, "Gallery Panel");
    look::Pin(panel, {.at = look::TOP, .offset = {0.0f, -170.0f}, .size = {1000.0f, 760.0f}});

    // Row 1: text buttons, one taking input and one switched off.
    SceneObject& button = look::TextButton(scene, panel, "Gallery Button", "Press me", nullptr);
    look::Pin(button, {.at = look::TOP, .offset = {-240.0f, -60.0f}, .size = {460.0f, 150.0f}});
    SceneObject& off = look::TextButton(scene, panel, "Gallery Disabled Button", "Switched off", [] {});
    look::Pin(off, {.at = look::TOP, .offset = {240.0f, -60.0f}, .size = {460.0f, 150.0f}});
    off.Get<UiButton>()->interactable = false;

    // Row 2: round icon buttons and the two switch states.
    SceneObject& backButton = look::IconButton(scene, panel, "Gallery Back Button", "Images/ui-icon-back", nullptr);
    look::Pin(backButton, {.at = look::TOP, .offset = {-330.0f, -240.0f}, .size = {150.0f, 150.0f}});
    SceneObject& close = look::IconButton(scene, panel, "Gallery Close Button", "Images/ui-icon-close", nullptr);
    look::Pin(close, {.at = look::TOP, .offset = {-150.0f, -240.0f}, .size = {150.0f, 150.0f}});
    UiToggle& toggle = look::Toggle(scene, panel, "Gallery Toggle");
    // The switches hang 27 lower than the icon buttons so that the row shares one middle line: 240
    // + 150 / 2 and 267 + 96 / 2 are both 315 below the panel's top.
    look::Pin(toggle.Owner(), {.at = look::TOP, .offset = {110.0f, -267.0f}, .size = {176.0f, 96.0f}});
    UiToggle& toggleOn = look::Toggle(scene, panel, "Gallery Toggle On");
    look::Pin(toggleOn.Owner(), {.at = look::TOP, .offset = {320.0f, -267.0f}, .size = {176.0f, 96.0f}});
    toggleOn.SetIsOnWithoutNotify(true);

    // Row 3: a slider, and a line bound to what the widgets hold.
    UiSlider& slider = look::Slider(scene, panel, "Gallery Slider");
    look::Pin(slider.Owner(), {.at = look::TOP, .offset = {0.0f, -430.0f}, .size = {820.0f, 96.0f}});
    slider.SetValueWithoutNotify(0.4f);

    UiText& status = look::Text(scene, panel, "Gallery Status", "", look::Type::Body);
    look::Pin(status.Owner(), {.at = look::TOP, .offset = {0.0f, -560.0f}, .size = {880.0f, 110.0f}});
    auto& binding = status.Owner().Add<UiTextBinding>();
    binding.pattern = {"Gallery", "Status"};
    // Gives the pattern its values in a fixed order: the first switch, the slider in per cent, the
    // press count and the last link. The widgets are captured by reference and read at each
    // refresh, so nothing here has to be kept in step with them.
    binding.arguments = [state, &toggle, &slider] {
        return std::vector<std::string>{toggle.IsOn() ? "on" : "off",
                                        std::to_string(int(slider.Value() * 100.0f + 0.5f)),
                                        std::to_string(state->presses), state->link};
    };
    toggle.onValueChanged = [&binding](bool) { binding.Refresh(); };
    toggleOn.onValueChanged = [&binding](bool) { binding.Refresh(); };
    slider.onValueChanged = [&binding](float) { binding.Refresh(); };
    // One handler for the three buttons above and the one inside the page. It counts first and
    // refreshes second, so that the line shows the new count.
    auto pressed = [&binding, state] {
        ++state->presses;
        binding.Refresh();
    };
    // These buttons were created with a null handler because the handler needs the binding, which
    // is made after them.
    for (SceneObject* b : {&button, &backButton, &close}) b->Get<UiButton>()->onClick = pressed;

    // A scrolled page of rich text with links and a button inside it.
    SceneObject& page = look::Panel(scene, safe, "Gallery Page");
    look::Pin(page, {.at = look::TOP, .offset = {0.0f, -950.0f}, .size = {1000.0f, 700.0f}});
    UiScrollView& scroll = look::ScrollView(scene, page, "Gallery Scroll");
    // Relative to the stretched page, this leaves a view of 880 by 590 in the panel of 1000 by
    // 700.
    look::Stretch(scroll.Owner()).sizeDelta = {-120.0f, -110.0f};
    UiRichText& text = look::Paragraph(scene, *scroll.content, "Gallery Text", kScrollText, look::Type::Body);
    look::Place(text.Owner(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -10.0f}, {0.0f, 900.0f});
    text.onLinkClicked = [&binding, state](const std::string& id) {
        state->link = id;
        binding.Refresh();
    };
    SceneObject& inner = look::TextButton(scene, *scroll.content, "Gallery Scroll Button", "Inside the page", pressed);
    look::Pin(inner, {.at = look::TOP, .offset = {0.0f, -930.0f}, .size = {460.0f, 150.0f}});
    // Tall enough for what is placed by hand: the text reaches down to 910, the button runs from
    // 930 to 1080, and 40 remain below it. Change this along with either of those sizes.
    scroll.content->Get<RectTransform>()->sizeDelta.y = 1120.0f;

    // An overlay menu above the gallery, with a modal dialog above that.
    SceneObject& overlay = canvas(scene, "Gallery Overlay", UiOrder::OVERLAY);
    look::Dim(scene, overlay, look::DIM_ALPHA);
    SceneObject& sheet = look::Panel(scene, overlay, "Gallery Overlay Panel");
    look::Pin(sheet, {.at = look::CENTRE, .offset = {0.0f, 420.0f}, .size = {900.0f, 600.0f}});
    look::Text(scene, sheet, "Gallery Overlay Title", "An overlay", look::Type::Title)
        .Owner()
        .Get<RectTransform>()
        ->anchoredPosition = {0.0f, 150.0f};
    // A root canvas of its own and not a child of the overlay, so its visibility is switched
    // separately.
    SceneObject& dialog = canvas(scene, "Gallery Dialog", UiOrder::DIALOG);
    dialog.Get<Canvas>()->modal = true;
    look::Dim(scene, dialog, 0.3f);
    SceneObject& box = look::Panel(scene, dialog, "Gallery Dialog Panel");
    look::Place(box, {0.06f, 0.5f}, {0.94f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 620.0f});
    UiText& question = look::Text(scene, box, "Gallery Dialog Text", "A dialog takes every press until it is answered.",
                                  look::Type::Label);
    // The text takes 330 of the box's 620 and sits 80 above the middle, from 225 to 555 above the
    // bottom, just clear of the OK button, which ends at 220.
    look::Place(question.Owner(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 80.0f}, {-160.0f, -290.0f});
    SceneObject& ok = look::TextButton(scene, box, "Gallery Dialog OK", "OK", [&dialog] { dialog.SetActive(false); });
    look::Pin(ok, {.at = look::BOTTOM, .offset = {0.0f, 70.0f}, .size = {360.0f, 150.0f}});
    // Hidden, not destroyed: the buttons switch the same object on and off, and their handlers
    // hold references to it.
    dialog.SetActive(false);
    SceneObject& openDialog =
        look::TextButton(scene, sheet, "Gallery Open Dialog", "Open a dialog", [&dialog] { dialog.SetActive(true); });
    look::Pin(openDialog, {.at = look::BOTTOM, .offset = {-120.0f, 70.0f}, .size = {460.0f, 150.0f}});
    SceneObject& shut = look::IconButton(scene, sheet, "Gallery Overlay Back", "Images/ui-icon-back",
                                         [&overlay] { overlay.SetActive(false); });
    look::Pin(shut, {.at = look::BOTTOM, .offset = {260.0f, 70.0f}, .size = {150.0f, 150.0f}});
    overlay.SetActive(false);

    SceneObject& openOverlay = look::TextButton(scene, safe, "Gallery Open Overlay", "Open an overlay",
                                                [&overlay] { overlay.SetActive(true); });
    look::Pin(openOverlay, {.at = look::BOTTOM, .offset = {0.0f, 40.0f}, .size = {580.0f, 150.0f}});
}

}  // namespace lumkin
