#pragma once
// Zoom and pan for big boards. Two fingers pinch the board larger or smaller and drag it along; a
// double tap on water zooms in around the tap, or back to the fit; in the window, the wheel with Ctrl
// zooms around the pointer and the middle button drags the board. At zoom 1 the board sits where the
// fit put it; it zooms in up to the size of the smallest boards' islands, and every fit (a new puzzle,
// a turned screen) starts again from zoom 1. On "Puzzle", beside the board.

#include <cstdint>

#include "platform/Math.h"
#include "platform/Scene.h"

namespace lumkin {

class DialogStateController;
class PuzzleController;

class BoardZoomController : public Controller {
public:
    // The smallest boards the worlds ship: the zoom stops where a bigger board's islands are as far
    // apart as theirs.
    static constexpr int SMALLEST_WIDTH = 7;
    static constexpr int SMALLEST_HEIGHT = 10;
    // One wheel notch with Ctrl zooms by this factor.
    static constexpr float WHEEL_STEP = 1.15f;
    // Two taps within this time and distance (screen pixels) are a double tap.
    static constexpr float DOUBLE_TAP_TIME = 0.35f;
    static constexpr float DOUBLE_TAP_DISTANCE = 40.0f;

    // Room kept between an island's middle and the edge of the area below the bar, in grid units: its
    // ring and digit stay whole.
    static constexpr float EDGE_ROOM = 0.6f;

    void Start() override;
    void Update() override;

    // 1 at the fit.
    float Zoom() const { return _zoom; }
    // The largest zoom for the board in play; 1 when the board is as small as the smallest.
    float MaxZoom() const;

    // Zooms by a factor around a screen point (which stays under the finger), then pans by a screen
    // offset; both kept within the clamps.
    void ZoomAround(Vec2 screen, float factor);
    void PanBy(Vec2 screenDelta);
    void ResetZoom();
    // Pans the least that shows the island at a grid point whole below the bar (the keyboard's cursor).
    void Reveal(Vec2 grid);

private:
    void followPinch();
    void followDoubleTap();
    void apply();
    Vec3 screenToWorld(Vec2 screen) const;

    PuzzleController* _puzzleController = nullptr;
    DialogStateController* _dialogStateController = nullptr;
    int _fitCount = -1;
    float _zoom = 1.0f;
    // The board's world position at the current zoom.
    Vec3 _position;
    // The two fingers of a pinch, and where they were last frame.
    bool _pinching = false;
    int64_t _fingerA = 0, _fingerB = 0;
    Vec2 _lastA, _lastB;
    bool _middleDragging = false;
    Vec2 _lastMiddle;
    // The last tap on water: when and where, to tell a double tap.
    double _lastTapTime = -1e9;
    Vec2 _lastTapAt;
    bool _tapCandidate = false;
    double _tapStartTime = 0.0;
    Vec2 _tapStart;
};

}  // namespace lumkin
