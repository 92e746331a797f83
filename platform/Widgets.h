#pragma once
// The widgets menus place and bind: toggles, sliders, scroll views, rich text with links, localised
// text bindings and the safe-area fitter. Each follows the pointer through the UI input router, so
// a player's mouse, a finger and the headless runner's pointer events all work them the same way.

#include <functional>
#include <string>
#include <vector>

#include "platform/LocalizedString.h"
#include "platform/Palette.h"
#include "platform/Scene.h"
#include "platform/TextLayout.h"
#include "platform/Ui.h"
#include "platform/UiLayout.h"

namespace lumkin {

// An on/off switch. A click flips it when it (and every group above it) takes input.
class UiToggle final : public Component, public UiPointerHandler {
public:
    bool interactable = true;
    // Called with the new state whenever the state really changes, from a click or from code.
    std::function<void(bool)> onValueChanged;
    // Shown while the toggle is on, and while it is off; either may be null.
    SceneObject* onGraphic = nullptr;
    SceneObject* offGraphic = nullptr;

    bool IsOn() const { return _isOn; }
    // Setting the state it already has changes nothing and reports nothing.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(Vec2 screen) override;
    bool Interactable() const override { return interactable; }

private:
    void showState();
    bool _isOn = false;
};

// A horizontal slider: the knob ("handle") and the filled part ("fill") follow the value; a press on
// the track jumps there and a drag follows the pointer.
class UiSlider final : public Component, public UiPointerHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool interactable = true;
    // Reports every change of the value, also those made from code.
    std::function<void(float)> onValueChanged;
    // Children whose rect transforms follow the value: the fill spans the track up to it, the handle
    // sits on it. Either may be null.
    SceneObject* fill = nullptr;
    SceneObject* handle = nullptr;

    float Value() const { return _value; }
    // Clamped to the range; reports the change when the value moved.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value's place across the track, 0 at the minimum and 1 at the maximum.
    float NormalizedValue() const;
    // The screen point a press must land on to set this value (for scripts and tests).
    Vec2 ScreenPointFor(float value) const;

    void OnPointerDown(Vec2 screen) override;
    void OnDrag(Vec2 screen) override;
    bool Interactable() const override { return interactable; }

private:
    void followPointer(Vec2 screen);
    void showValue();
    float _value = 0.0f;
};

class UiRichText;

// A vertical scroll view: its own object is the viewport (clipped by a mask on it) and `content` a
// child laid out from the viewport's top, as tall as its rect says. Dragged by pointer or finger,
// scrolled by the wheel; a drag may pull a little past either end and settles back on release.
class UiScrollView final : public Controller, public UiPointerHandler {
public:
    SceneObject* content = nullptr;
    // Canvas units the wheel moves the content by per notch.
    float wheelStep = 120.0f;
    // How far past an end a drag may pull, as a share of the viewport's height.
    float overscroll = 0.15f;
    // A label in the content hanging from its top: the label and the content grow to the text's laid
    // out height (which depends on the screen and the language), with `fitPadding` below.
    UiRichText* fitTo = nullptr;
    float fitPadding = 60.0f;

    // How far the content is scrolled from its top, in canvas units: 0 at the top, MaxScroll() at the end.
    float ScrollPosition() const { return _position; }
    float MaxScroll() const;
    void SetScrollPosition(float position);
    bool Dragging() const { return _dragging; }

    void Update() override;
    void OnPointerDown(Vec2 screen) override;
    void OnDrag(Vec2 screen) override;
    void OnPointerUp(Vec2 screen) override;
    void OnScroll(Vec2 screen, float notches) override;
    bool TakesDragsFromChildren() const override { return true; }

private:
    float pixelsPerUnit() const;
    void place();
    float _position = 0.0f;
    bool _dragging = false;
    float _dragStartY = 0.0f;
    float _dragStartPosition = 0.0f;
};

// A label of rich text (see TextLayout.h) wrapped to its rectangle's width; its links are clicked
// (pressed and released on the same link), never opened by a press alone.
class UiRichText final : public Component, public UiPointerHandler {
public:
    float fontSize = 44.0f;  // reference units
    Color color;
    Color linkColor = palette::LINK_BLUE;  // links without a colour of their own
    TextAlign alignment = TextAlign::Left;
    bool enabled = true;
    // Called with the link's identifier as written in the markup.
    std::function<void(const std::string&)> onLinkClicked;

    const std::string& Markup() const { return _markup; }
    void SetMarkup(std::string markup);
    const RichText& Parsed() const { return _parsed; }

    // The text laid out for the rectangle the label has on the current screen, in screen pixels
    // relative to the rectangle's top left; cached until the size or the text changes.
    const TextLayout& Layout() const;
    // The pixel size the layout was made for.
    int LayoutPixelSize() const {
        Layout();
        return _layoutPx;
    }
    // The laid-out height in canvas units, for a scroll view's content to grow to.
    float LaidOutHeight() const;
    // The identifier of the link under a screen point, or empty.
    std::string LinkAt(Vec2 screen) const;
    // The screen point at the middle of the first piece of the link, for scripts and tests; false
    // when there is no such link on the screen.
    bool ScreenPointOfLink(const std::string& id, Vec2& out) const;

    void OnPointerDown(Vec2 screen) override;
    void OnPointerClick(Vec2 screen) override;

private:
    bool place(UiPlacement& p) const;
    std::string _markup;
    RichText _parsed;
    std::string _pressedLink;
    mutable TextLayout _layout;
    mutable int _layoutPx = -1;
    mutable float _layoutWidth = -1.0f;
};

// Fills the label on its own object from a string-table pattern and the controller's properties:
// "{0}", "{1}"... take the values `arguments` returns. Look-ups complete at once.
class UiTextBinding : public Controller {
public:
    LocalizedString pattern;
    std::function<std::vector<std::string>()> arguments;

    void Start() override { Refresh(); }
    // Formats the pattern again with the current values and shows it.
    void Refresh();
    const std::string& Text() const { return _text; }

private:
    std::string _text;
};

// Keeps its object's rectangle on the screen's safe area (the part no notch or rounded corner
// covers), fitted again after every change of screen size or safe area.
class SafeAreaFitter : public Controller {
public:
    void Start() override { fit(); }
    void Update() override { fit(); }

private:
    void fit();
    Camera::SafeArea _fitted{-1, -1, -1, -1};
    int _width = -1, _height = -1;
};

// Keeps its object's horizontal anchors around the parent's middle, spanning `share` of the parent's
// width but no more than `maxWidth` canvas units: a dialog as wide on a landscape screen as on a phone.
// Sizes set relative to the anchors keep their meaning.
class MaxWidthFitter : public Controller {
public:
    float share = 0.9f;
    float maxWidth = 1000.0f;
    // Where the middle sits, as a share of the parent's width, on a parent wider than tall: a panel
    // beside the board rather than over it.
    float wideCentre = 0.5f;
    void Start() override { fit(); }
    void Update() override { fit(); }

private:
    void fit();
};

// Lays its object's children out a second way on a rectangle wider than tall (a landscape screen): each
// entry names a child and its rectangle there; the rectangle the child was built with holds otherwise.
// A third way, `compact`, holds on a landscape rectangle lower than `compactBelow` canvas units: a phone
// turned on its side, whose canvas has given up height to keep its text readable. There the compact
// entries take their places and every other entry keeps its wide one.
class WideLayout : public Controller {
public:
    // A rect transform's placement: anchors, pivot, position, size and scale (reference units, y up).
    struct Place {
        Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, position, size, scale{1.0f, 1.0f};
    };
    struct Entry {
        SceneObject* object = nullptr;
        Place wide;
    };
    std::vector<Entry> entries;
    std::vector<Entry> compact;
    float compactBelow = 1800.0f;
    void Start() override { fit(); }
    void Update() override { fit(); }

private:
    void fit();
    enum class Shape { None, Tall, Wide, Compact };
    std::vector<Place> _tall;    // of entries, then of compact
    Shape _shape = Shape::None;  // the layout last applied
};

// Keeps its object's rectangle centred on the screen point of a spot in the world (a label over the
// jar), however the screen is shaped.
class UiFollowWorld : public Controller {
public:
    SceneObject* target = nullptr;
    Vec3 localOffset;  // in the target's local space
    void Start() override { follow(); }
    void Update() override { follow(); }

private:
    void follow();
};

// Where the UI of an overlay menu is drawn and hit: the overlay layer, above the main menu and the
// dimming behind it, below dialogs. The scene object "Overlay Camera" carries it.
class OverlayCamera : public Component {
public:
    int sortingOrder = UiOrder::OVERLAY;
    // The overlays' smallest reading text (Canvas::legibleFontSize).
    float legibleFontSize = 0.0f;
    // Gives the object a canvas of its own in the overlay layer, so that its UI draws and takes
    // input there.
    void Draw(SceneObject& object) const;
};

}  // namespace lumkin
