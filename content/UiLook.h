#pragma once
// The one look of every menu and dialog: deep blue rounded panels with a soft shadow, pill and round
// icon buttons, switches and sliders, all in the game's warm yellow, and a small type scale. Menus
// build their widgets through these so that a new screen looks like the others without effort.
//
// Each builder creates its object under `parent` with a centred RectTransform of the widget's natural
// size; callers move it with Place (or edit the RectTransform) afterwards.

#include <functional>
#include <string>

#include "platform/Palette.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"

namespace lumkin::look {

inline constexpr Color INK = palette::WARM_LIGHT;       // titles, captions, icons
inline constexpr Color INK_SOFT = palette::SOFT_LIGHT;  // body text
inline constexpr Color LINK = palette::LINK_BLUE;       // links in body text
inline constexpr float DIM_ALPHA = 0.55f;               // the layer behind overlays

// The type scale. Title, Label and Caption texts are one line each, drawn at their role's size (chosen
// so that the longest text of the role, in every language shipped, fits) and never shrunk on their own;
// Body texts wrap, and a message longer than its room gives up size as a whole.
enum class Type { Title, Label, Caption, Body };
float FontSize(Type type);

RectTransform& Stretch(SceneObject& object);
// Anchors, pivot, position and size in one call (reference units, y up).
RectTransform& Place(SceneObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size);

// Named points of a rectangle, x then y from its lower left corner.
inline constexpr Vec2 TOP{0.5f, 1.0f};
inline constexpr Vec2 BOTTOM{0.5f, 0.0f};
inline constexpr Vec2 CENTRE{0.5f, 0.5f};
inline constexpr Vec2 LEFT{0.0f, 0.5f};
inline constexpr Vec2 RIGHT{1.0f, 0.5f};
inline constexpr Vec2 TOP_LEFT{0.0f, 1.0f};
inline constexpr Vec2 TOP_RIGHT{1.0f, 1.0f};
inline constexpr Vec2 BOTTOM_LEFT{0.0f, 0.0f};
inline constexpr Vec2 BOTTOM_RIGHT{1.0f, 0.0f};
// A widget held by one point: that point of the widget sits `offset` from the same point of its parent,
// and the widget is `size` large. Most widgets are placed so:
//     look::Pin(title, {.at = look::TOP, .offset = {0.0f, -110.0f}, .size = {860.0f, 390.0f}});
struct Pinned {
    Vec2 at;
    Vec2 offset;
    Vec2 size;
};
RectTransform& Pin(SceneObject& object, const Pinned& pinned);

// A full-screen layer of black at `alpha` that takes the presses that reach it.
SceneObject& Dim(Scene& scene, SceneObject& parent, float alpha);
// A rounded panel; its rectangle includes the shadow's margin of about 28 units on each side.
SceneObject& Panel(Scene& scene, SceneObject& parent, std::string name);
UiText& Text(Scene& scene, SceneObject& parent, std::string name, std::string text, Type type);
UiRichText& Paragraph(Scene& scene, SceneObject& parent, std::string name, std::string markup, Type type);
// A pill without a caption (420 x 150), for buttons that lay out their own labels.
SceneObject& PillButton(Scene& scene, SceneObject& parent, std::string name, std::function<void()> onClick);
// A pill with a caption (420 x 150); the button object carries the UiButton.
SceneObject& TextButton(Scene& scene, SceneObject& parent, std::string name, std::string caption,
                        std::function<void()> onClick);
// A round button (150 x 150) showing the picture `icon` (white art, tinted in the ink colour).
SceneObject& IconButton(Scene& scene, SceneObject& parent, std::string name, std::string icon,
                        std::function<void()> onClick);
// A switch (176 x 96).
UiToggle& Toggle(Scene& scene, SceneObject& parent, std::string name);
// A horizontal slider (600 x 96) with its track, fill and knob.
UiSlider& Slider(Scene& scene, SceneObject& parent, std::string name);
// A clipped viewport (800 x 800) with an empty "Content" child to put the scrolled widgets in; the
// content's height is its RectTransform's sizeDelta.y.
UiScrollView& ScrollView(Scene& scene, SceneObject& parent, std::string name);

}  // namespace lumkin::look
