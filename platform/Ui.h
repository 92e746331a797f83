#pragma once
// User-interface widgets, laid out on a canvas of 1080 x 1920 reference units scaled to fit the window.
// Like the views they are plain data; the backend lays them out, draws them after the world and routes
// clicks to buttons.

#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/Scene.h"

namespace lumkin {

// Every canvas's reference size: the units the widgets are laid out in, and what the world's menus scale
// from (a canvas fitted to the screen's height has this many units over it).
inline constexpr float CANVAS_REFERENCE_WIDTH = 1080.0f;
inline constexpr float CANVAS_REFERENCE_HEIGHT = 1920.0f;
// The smallest reading text a canvas that asks for it shows, in points (CSS pixels on the page).
inline constexpr float MIN_TEXT_POINTS = 14.0f;

// The root of a UI tree. Its children are laid out in reference units.
class Canvas final : public Component {
public:
    float referenceWidth = CANVAS_REFERENCE_WIDTH;
    float referenceHeight = CANVAS_REFERENCE_HEIGHT;
    int sortingOrder = 0;  // higher canvases draw later
    // A modal canvas (a dialog) that is shown takes every press: nothing drawn below it gets input.
    bool modal = false;
    // A canvas below another one is normally part of it; with this set it is drawn and hit on its own,
    // in its own sorting order (an overlay menu under the menu's object).
    bool overrideSorting = false;
    // The size of the smallest reading text below this canvas, in reference units; 0 when it has
    // none. On a screen wider than tall the canvas is never scaled down so far that this text shows
    // under MIN_TEXT_POINTS: on a phone turned on its side it has fewer units than its reference
    // height, and its layouts take the short shape (WideLayout). It never gets narrower than its
    // reference width, so a portrait phone keeps the layout it was made for.
    float legibleFontSize = 0.0f;
};

// Drawing and input order of the game's canvases, lowest first. Overlay menus lie above the main
// menu and the dimming layer behind them; dialogs, with a dimming of their own, above everything.
namespace UiOrder {
inline constexpr int BOARD = 0;
inline constexpr int MENU = 10;
inline constexpr int VOLUME = 90;
inline constexpr int OVERLAY = 100;
inline constexpr int DIALOG = 200;
}  // namespace UiOrder

// Position and size of a widget inside its parent's rectangle, as anchors, pivot and offsets.
class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;           // pivot's offset from the anchor point, reference units, y up
    Vec2 sizeDelta{100.0f, 100.0f};  // size beyond the anchors' span
    Vec2 scale{1.0f, 1.0f};
};

// Alpha that multiplies down the tree; interactable and blocksRaycasts apply to everything below.
class UiGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// How a sprite fills its rectangle: stretched to it, fitted inside it, or covering it (cut at the
// sides), the last two keeping the picture's shape.
enum class ImageFit { Stretch, Fit, Cover };

class UiImage final : public Component {
public:
    std::string sprite;  // resource name; empty draws a plain rectangle in the colour
    Color color;
    bool enabled = true;
    bool raycastTarget = true;
    bool preserveAspect = false;  // the same as fit = Fit
    ImageFit fit = ImageFit::Stretch;
    // Nine-slice border in reference units: the corners keep their size and shape, the edges stretch
    // along one axis and the middle along both. 0 stretches the whole picture.
    float sliceBorder = 0.0f;
    ImageFit Fit() const { return preserveAspect ? ImageFit::Fit : fit; }
};

enum class TextAlign { Left, Center, Right };

class UiText final : public Component {
public:
    std::string text;
    float fontSize = 48.0f;  // reference units
    Color color;
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
    bool enabled = true;
    bool raycastTarget = false;
    // A text whose length is not known in advance (a message, a translation) gives up font size, down
    // to half, until its wrapped lines fit the rectangle's height.
    bool shrinkToFit = false;
    // One line whatever its length: a text too long for the rectangle is cut and ends with an ellipsis.
    bool ellipsis = false;
};

// A button: calls onClick when clicked while it and every group above it are interactable.
class UiButton final : public Component {
public:
    std::function<void()> onClick;
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color hoverColor{0.95f, 0.95f, 0.95f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool hovered = false;  // set by the backend
    bool pressed = false;  // set by the backend
};

// A widget that follows the pointer itself (toggles, sliders, scroll views, text with links), beside
// its component base. The router hands it the presses that land on it or on an object below it without
// a handler of its own, the drags while that press lasts, the release, and a click when the release
// lands on it too; the mouse wheel goes to the handler under the pointer. Positions are screen pixels,
// origin top left; PlaceUi and ScreenToCanvas turn them into canvas units.
class UiPointerHandler {
public:
    virtual ~UiPointerHandler() = default;
    virtual void OnPointerDown(Vec2 /*screen*/) {}
    virtual void OnDrag(Vec2 /*screen*/) {}
    virtual void OnPointerUp(Vec2 /*screen*/) {}
    virtual void OnPointerClick(Vec2 /*screen*/) {}
    // Wheel notches, positive away from the player (content moves down).
    virtual void OnScroll(Vec2 /*screen*/, float /*notches*/) {}
    // A handler that is switched off takes no press, as a button that is not interactable.
    virtual bool Interactable() const { return true; }
    // A scroll view: a press on a button or link inside it that turns into a vertical drag becomes
    // its drag, and the button is not pressed.
    virtual bool TakesDragsFromChildren() const { return false; }
};

// Clips everything below its object (itself included) to its rectangle, for drawing and for hits.
class UiMask final : public Component {
public:
    bool enabled = true;
};

// True when the object is active in the hierarchy, its button is interactable and no group above it
// (itself included) turns interaction or input off.
bool IsInteractable(const SceneObject& object);
// Alpha of all groups from the object up to its canvas, multiplied.
float EffectiveGroupAlpha(const SceneObject& object);
// Clicks the button on the object as a player would; returns false when it takes no input.
bool PressButton(SceneObject& object);

}  // namespace lumkin
