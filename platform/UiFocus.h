#pragma once
// Menus and dialogs by keyboard: Tab (and, on a menu or dialog, the arrow keys) moves a visible ring
// across the buttons, toggles, sliders and links that a finger could press now on what is on top;
// Enter or Space presses the one with the ring; Left and Right move a slider's knob. A dialog that
// opens takes the ring; when it closes, the ring goes back to where it was. The ring shows while the
// keyboard is used and hides at the next touch or click. Menus only place widgets: what takes the
// ring is found on the screen each frame.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Scene.h"
#include "platform/Services.h"

namespace lumkin {

class Canvas;

// Marks the ring's object, so that the ring is known to be gone with a widget destroyed meanwhile.
class FocusRing : public Controller {};

class UiFocus {
public:
    // The thickness of the ring in canvas units and its gap around the widget.
    static constexpr float kRingWidth = 6.0f;
    static constexpr float kRingGap = 8.0f;
    // The ring's pictures: the game's warm light between two dark rims.
    static constexpr const char* ROUND_SPRITE = "Images/ui-focus-ring";
    static constexpr const char* FRAME_SPRITE = "Images/ui-focus-frame";
    // A slider's knob moves by this share of its range for one arrow key.
    static constexpr float kSliderStep = 0.1f;

    // Call once per frame before the input router: takes the keys it uses out of the frame's input.
    // boardTakesArrows: a puzzle is in play under no dialog, so the arrows are the board's.
    void Update(Scene& scene, Input& input, const Camera& camera, bool boardTakesArrows, bool typing = false);

    // The name of the widget with the ring, or empty while the ring is hidden.
    std::string FocusedName() const;

    // What can take the ring now, in order, on the topmost canvas that has any.
    static std::vector<SceneObject*> Focusables(const Scene& scene, const Camera& camera, const Canvas** on = nullptr);

private:
    // Widgets are remembered by their object's serial, so one destroyed meanwhile is never touched.
    void focus(SceneObject* object);
    void placeRing(Scene& scene, SceneObject* on);
    // The ring keeps its gap around the widget where the screen has room for it; at the screen's edge
    // (the bar's corner buttons) it comes in as far as it must to stay whole, keeping its shape.
    void fitRing(const Camera& camera);
    static void press(SceneObject& object);

    bool _shown = false;
    // The last input was a key: a dialog that opens takes the ring.
    bool _keyboard = false;
    uint64_t _focused = 0;
    const Canvas* _canvas = nullptr;
    // Where the ring was on each canvas, so that it goes back there when a dialog above closes.
    std::map<const Canvas*, uint64_t> _lastOn;
    std::string _focusedName;
    FocusRing* _ring = nullptr;
    std::weak_ptr<void> _ringLife;
};

}  // namespace lumkin
