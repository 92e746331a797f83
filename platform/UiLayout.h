#pragma once
// Layout, hit testing and click routing for the UI widgets, independent of any backend, so that the
// headless runner and the tests see the same rectangles and the same clicks as the window.
//
// Canvas units: reference units with y up and the origin at the canvas's bottom left. The canvas is
// scaled so that 1080 x 1920 fits the screen (or larger, see Canvas::legibleFontSize) and then
// stretched to fill it, so edge anchors reach the screen's edges whatever the aspect.

#include <functional>
#include <vector>

#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Ui.h"

namespace lumkin {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;  // canvas units, y up
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// Reference units to pixels for a canvas on the camera's screen: the reference size fitted to it, or
// more where the canvas's reading text would show too small otherwise.
float CanvasScale(const Canvas& canvas, const Camera& camera);
// The reference size fitted to the camera's screen, whatever the canvas's reading text.
float CanvasFitScale(const Canvas& canvas, const Camera& camera);

// An object's rectangle in its canvas's units and the canvas that holds it; false when the object is
// not below a canvas. Objects without a rect transform take their parent's rectangle.
struct UiPlacement {
    const Canvas* canvas = nullptr;
    UiRect rect;
    Vec2 scale{1, 1};  // accumulated rect transform scale (affects text size)
    float canvasScale = 1;
    int screenHeight = 0;
    bool clipped = false;  // a mask above (or on) the object limits it to `clip`, canvas units
    UiRect clip;
};
bool PlaceUi(const SceneObject& object, const Camera& camera, UiPlacement& out);

// Canvas units to screen pixels (origin top left) and back.
Vec2 CanvasToScreen(const UiPlacement& placement, Vec2 canvasPoint);
Vec2 ScreenToCanvas(const UiPlacement& placement, Vec2 screen);
// The object's rectangle (or another one in canvas units) in screen pixels: x, y top left, width, height.
UiRect ScreenRectOf(const UiPlacement& placement);
UiRect ScreenRectOf(const UiPlacement& placement, const UiRect& canvasRect);
// The world point under the centre of the object's rectangle, as seen by the main camera.
Vec3 UiWorldPosition(const SceneObject& object, const Camera& camera);

// Canvases on active objects, in drawing order (sorting order, then creation order).
std::vector<const Canvas*> CanvasesInDrawOrder(const Scene& scene);

// Visits the canvas's active objects in drawing order (parents before children, siblings in order)
// with their placement and the alpha of every group above them multiplied.
void ForEachUiObject(const Canvas& canvas, const Camera& camera,
                     const std::function<void(const SceneObject&, const UiPlacement&, float alpha)>& visit);

// The topmost raycast target (an enabled image or text marked as a target) under the screen point, on
// an active object whose groups all block raycasts and are not fully transparent; null when none.
SceneObject* UiHitTest(const Scene& scene, const Camera& camera, Vec2 screen);
// True when the screen point is over UI that keeps input from the board.
bool IsOverBlockingUi(const Scene& scene, const Camera& camera, Vec2 screen);
// The same through the scene's own camera: what the board asks before taking a touch.
bool IsOverBlockingUi(const Scene& scene, Vec2 screen);
// The button that receives clicks on the object: its own or its nearest ancestor's.
UiButton* ButtonFor(SceneObject* object);
// The object that takes the pointer for a hit on this one: the nearest one, itself or above, with a
// button or a pointer handler.
SceneObject* ReceiverFor(SceneObject* object);

// Routes the frame's pointer and single-touch input to buttons and pointer handlers: hover and press
// looks, drags while a press lasts, and a click when the press and the release land on the same
// interactable receiver. Call once per frame, before the controllers' per-frame steps.
class UiInputRouter {
public:
    // Screen pixels a press inside a scroll view must travel up or down before it is a scroll.
    static constexpr float kScrollSlop = 10.0f;

    void Route(Scene& scene, const Input& input, const Camera& camera);
    // The mouse rests on a link a click would open: the backend shows the pointing hand there.
    bool PointerOverLink() const { return _overLink; }

private:
    bool _overLink = false;
    // Buttons are remembered by their object's serial, so a button destroyed meanwhile is never touched.
    uint64_t _pressedSerial = 0;
    uint64_t _scrollSerial = 0;
    Vec2 _pressPosition;
    int64_t _touchId = -1;
    Vec2 _lastPosition;
    // The one button the last routing left hovered (0: none); kSeveral when it left one pressed.
    static constexpr uint64_t kSeveral = ~uint64_t(0);
    uint64_t _flaggedSerial = 0;
};

}  // namespace lumkin
