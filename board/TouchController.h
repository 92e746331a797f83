#pragma once
// Turns drags on the board into lines. A drag starts on a number (or beside one), picks one of its
// neighbours by the direction the finger moves and asks the board for that line on release. Three
// lights show what a release would do: the start number, the chosen neighbour and a bar between them.
// On "Puzzle", beside the board.

#include <cstdint>
#include <memory>
#include <vector>

#include "board/Direction.h"
#include "platform/Math.h"
#include "platform/Scene.h"

namespace lumkin {

class DialogStateController;
class Light2D;
class NumberController;
class PuzzleController;

class TouchController : public Controller {
public:
    // Within this much game time of the touch-down, a small flick picks the direction.
    static constexpr float FLICK_TIME = 0.2f;
    // Dead-zone half-widths in world units: around the touch-down point during the flick time, and
    // around the start number's centre afterwards.
    static constexpr float FLICK_DEAD_ZONE = 0.1f;
    static constexpr float DRAG_DEAD_ZONE = 0.5f;

    // Unscaled time of the last input event seen on the board; the tutorial times its hints by it.
    float LastInputTime = 0.0f;

    // The directions in which the current drag's start number has a neighbour.
    std::vector<Direction> possibleDirections;

    void Start() override;
    void Update() override;

    // Lights the start number at a world position.
    void ShowTouchSource(Vec3 position);
    // Lights the target number and the bar between two world positions.
    void ShowTouchTarget(Vec3 from, Vec3 to);

    bool IsDragging() const { return _isDragging; }
    NumberController* EndNumber() const { return _endNumberController; }

    // The direction a pointer offset (world units) picks, given the dead-zone half-width and the
    // directions that have a neighbour; false when none is picked.
    static bool ChooseDirection(float dx, float dy, float deadZone, const std::vector<Direction>& possible,
                                Direction& chosen);

private:
    // The device a drag belongs to: only its own moves and its own release act on it.
    enum class Device { None, Pointer, Touch };

    bool followGesture();
    bool startGesture();
    bool began(Vec2 screen, Device device, int64_t touchId);
    void moved(Vec2 screen);
    void ended();
    void followStartNumber();
    void cancelDrag();
    void DestroyLineHighlight();
    Vec3 pointerWorld(Vec2 screen) const;

    PuzzleController* _puzzleController = nullptr;
    DialogStateController* _dialogStateController = nullptr;
    NumberController* _startNumberController = nullptr;
    // Expires when the start number goes (the puzzle was closed while a finger stayed down).
    std::weak_ptr<void> _startNumberLife;
    NumberController* _endNumberController = nullptr;
    bool _isDragging = false;
    Device _device = Device::None;
    int64_t _touchId = 0;
    float _touchStartTime = 0.0f;
    Vec3 _touchStart;
    Vec3 _touchStartNumber;
    Light2D* _sourceHighlight = nullptr;
    Light2D* _targetHighlight = nullptr;
    const Template* _lineHighlightTemplate = nullptr;
    SceneObject* _lineHighlight = nullptr;
};

}  // namespace lumkin
