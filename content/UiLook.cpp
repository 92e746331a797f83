/*
 * Assembles menu widgets from scene objects, images and text, so that screens share one set of
 * sizes, colours and sprites. Apart from Dim, which fills its parent, a widget builder creates its
 * object through child, centred at a natural size, then adds its art, text or input component and
 * returns something the caller can adjust. All layout is written by Place, with Stretch and Pin as
 * shorthands for it. Images made by art ignore presses until a builder turns them back on, so each
 * widget decides which rectangle is its target.
 */
#include "content/UiLook.h"

namespace lumkin::look {

namespace {

// Buttons brighten under the mouse and darken while held; a button that takes no input fades.
void styleButton(UiButton& button) {
    button.normalColor = {0.92f, 0.92f, 0.92f, 1.0f};
    button.hoverColor = {1.0f, 1.0f, 1.0f, 1.0f};
    button.pressedColor = {0.68f, 0.68f, 0.72f, 1.0f};
    button.disabledColor = {0.7f, 0.7f, 0.7f, 0.45f};
}

// An invisible rectangle that still takes presses: the whole widget is the target, not only its art.
void hitArea(SceneObject& object) {
    object.Add<UiImage>().color = {0.0f, 0.0f, 0.0f, 0.0f};
}

SceneObject& child(Scene& scene, SceneObject& parent, std::string name, Vec2 size) {
    SceneObject& object = scene.Create(std::move(name), &parent);
    Place(object, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    return object;
}

// Pictures start out deaf to presses, so that decoration cannot take a press meant for the widget
// around it. Callers whose art is itself the target, such as Panel and PillButton, set
// raycastTarget again on the returned image.
UiImage& art(SceneObject& object, std::string sprite, float sliceBorder = 0.0f) {
    auto& image = object.Add<UiImage>();
    image.sprite = std::move(sprite);
    image.sliceBorder = sliceBorder;
    image.raycastTarget = false;
    return image;
}

}  // namespace

float FontSize(Type type) {
    switch (type) {
        case Type::Title:
            return 72.0f;
        case Type::Label:
            return 52.0f;
        case Type::Caption:
            return 42.0f;
        case Type::Body:
            return 44.0f;
    }
    // Reached only by a value outside the enumerators; it falls back to the Body size.
    return 44.0f;
}

RectTransform& Stretch(SceneObject& object) {
    return Place(object, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
}

RectTransform& Place(SceneObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    // Reuses the transform if there is one, so an object can be placed again: builders centre
    // their widget first and callers then move it. All five values are overwritten, so a second
    // call keeps nothing of the first one's layout.
    auto* existing = object.Get<RectTransform>();
    auto& rect = existing ? *existing : object.Add<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

RectTransform& Pin(SceneObject& object, const Pinned& pinned) {
    // One point serves as both anchors and as the pivot. With TOP, offset -70 and height 430, the
    // widget's top edge lies 70 units below its parent's top and its bottom edge 500 below.
    return Place(object, pinned.at, pinned.at, pinned.at, pinned.offset, pinned.size);
}

SceneObject& Dim(Scene& scene, SceneObject& parent, float alpha) {
    SceneObject& dim = scene.Create("Dim", &parent);
    // The layer covers its parent and no more, so the parent has to be stretched itself for the
    // whole screen to darken.
    Stretch(dim);
    // One flat colour: a gradient this dark would band on eight-bit screens.
    dim.Add<UiImage>().color = {0.0f, 0.01f, 0.03f, alpha};
    return dim;
}

SceneObject& Panel(Scene& scene, SceneObject& parent, std::string name) {
    SceneObject& panel = child(scene, parent, std::move(name), {900.0f, 700.0f});
    // The panel takes presses, so that a tap beside its buttons does not fall through to the board.
    art(panel, "Images/ui-panel", 64.0f).raycastTarget = true;
    return panel;
}

UiText& Text(Scene& scene, SceneObject& parent, std::string name, std::string text, Type type) {
    // The height follows the type: 72 * 1.6 = 115.2 units for a Title, 70.4 for Body. That is
    // about one line, so wrapped Body text needs a taller rectangle from the caller.
    SceneObject& object = child(scene, parent, std::move(name), {800.0f, FontSize(type) * 1.6f});
    auto& label = object.Add<UiText>();
    label.text = std::move(text);
    label.fontSize = FontSize(type);
    label.color = type == Type::Body ? INK_SOFT : INK;
    label.bold = type != Type::Body;
    // Shrinking and the ellipsis exclude each other: Body gives up size to fit, the other types
    // keep their size and are cut short.
    label.shrinkToFit = type == Type::Body;
    label.ellipsis = type != Type::Body;
    return label;
}

UiRichText& Paragraph(Scene& scene, SceneObject& parent, std::string name, std::string markup, Type type) {
    SceneObject& object = child(scene, parent, std::move(name), {800.0f, 400.0f});
    auto& label = object.Add<UiRichText>();
    label.fontSize = FontSize(type);
    label.color = type == Type::Body ? INK_SOFT : INK;
    label.linkColor = LINK;
    label.SetMarkup(std::move(markup));
    return label;
}

SceneObject& PillButton(Scene& scene, SceneObject& parent, std::string name, std::function<void()> onClick) {
    SceneObject& object = child(scene, parent, std::move(name), {420.0f, 150.0f});
    // The pill's own image is the press target, so it must take presses again after art turned
    // them off.
    art(object, "Images/ui-button", 60.0f).raycastTarget = true;
    auto& button = object.Add<UiButton>();
    styleButton(button);
    button.onClick = std::move(onClick);
    return object;
}

SceneObject& TextButton(Scene& scene, SceneObject& parent, std::string name, std::string caption,
                        std::function<void()> onClick) {
    SceneObject& object = PillButton(scene, parent, std::move(name), std::move(onClick));

    // The caption is a child stretched over the pill, so it follows when a caller resizes the
    // button. At the natural 420 x 150 it has 330 x 100 units to itself.
    SceneObject& text = scene.Create("Label", &object);
    // Inside the pill's rounded ends, and lifted to its face's middle over the drop below it.
    Place(text, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 4.0f}, {-90.0f, -50.0f});
    auto& label = text.Add<UiText>();
    label.text = std::move(caption);
    label.fontSize = FontSize(Type::Label);
    label.color = INK;
    label.bold = true;
    label.ellipsis = true;
    return object;
}

SceneObject& IconButton(Scene& scene, SceneObject& parent, std::string name, std::string icon,
                        std::function<void()> onClick) {
    SceneObject& object = child(scene, parent, std::move(name), {150.0f, 150.0f});
    art(object, "Images/ui-round-button").raycastTarget = true;
    auto& button = object.Add<UiButton>();
    styleButton(button);
    button.onClick = std::move(onClick);

    SceneObject& picture = scene.Create("Image", &object);
    Pin(picture, {.at = CENTRE, .offset = {0.0f, 6.0f}, .size = {72.0f, 72.0f}});
    art(picture, std::move(icon)).color = INK;
    return object;
}

UiToggle& Toggle(Scene& scene, SceneObject& parent, std::string name) {
    SceneObject& object = child(scene, parent, std::move(name), {176.0f, 96.0f});
    // The On and Off pictures ignore presses, so this clear image on the parent is what receives
    // them, whichever picture is showing.
    hitArea(object);
    auto& toggle = object.Add<UiToggle>();
    SceneObject& on = scene.Create("On", &object);
    Stretch(on);
    art(on, "Images/ui-toggle-on");
    SceneObject& off = scene.Create("Off", &object);
    Stretch(off);
    art(off, "Images/ui-toggle-off");
    toggle.onGraphic = &on;
    toggle.offGraphic = &off;
    // Starts switched off without a change notice; callers set the real state afterwards.
    toggle.SetIsOnWithoutNotify(false);
    return toggle;
}

UiSlider& Slider(Scene& scene, SceneObject& parent, std::string name) {
    SceneObject& object = child(scene, parent, std::move(name), {600.0f, 96.0f});
    hitArea(object);
    SceneObject& track = scene.Create("Track", &object);
    // The thin track across the middle of the taller touch area.
    Place(track, {0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 32.0f});
    art(track, "Images/ui-slider-track", 16.0f);
    SceneObject& fill = scene.Create("Fill", &object);
    // Starts with no width at the left edge. Its height is the slider's less 64, so 96 - 64 = 32,
    // the same as the track's; a slider of another height would make the two differ.
    Place(fill, {0.0f, 0.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, -64.0f});
    art(fill, "Images/ui-slider-fill", 16.0f);
    SceneObject& handle = scene.Create("Handle", &object);
    // The knob's centre sits on the left edge, so half of its 96 units hang outside the slider's
    // rectangle there.
    Place(handle, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {96.0f, 96.0f});
    art(handle, "Images/ui-slider-knob");
    auto& slider = object.Add<UiSlider>();
    slider.fill = &fill;
    slider.handle = &handle;
    // The fill and the handle are assigned before the first value is set, so that they are already
    // in place for it.
    slider.SetValueWithoutNotify(0.0f);
    return slider;
}

UiScrollView& ScrollView(Scene& scene, SceneObject& parent, std::string name) {
    SceneObject& object = child(scene, parent, std::move(name), {800.0f, 800.0f});
    hitArea(object);
    object.Add<UiMask>();
    SceneObject& content = scene.Create("Content", &object);
    // Anchored along the viewport's top edge with its pivot there: a larger sizeDelta.y extends
    // the content downwards while its top stays put. The initial 800 equals the viewport's natural
    // height.
    Place(content, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 800.0f});
    auto& view = object.Add<UiScrollView>();
    view.content = &content;
    return view;
}

}  // namespace lumkin::look
