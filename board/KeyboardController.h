#pragma once
// Play on the board without a pointer. A cursor, a soft ring around one number, moves with the arrow
// keys to the nearest number in that direction; Shift with an arrow (or Space or Enter, then an
// arrow) lays a line to the neighbour that way through the board, as a drag does. The ring shows from
// the first key press and hides at the next touch or click. On "Puzzle", beside the board.

#include <memory>
#include <optional>
#include <vector>

#include "board/Direction.h"
#include "platform/Math.h"
#include "platform/Palette.h"
#include "platform/Scene.h"

namespace lumkin {

class DialogStateController;
class LineStripView;
class NumberController;
class PuzzleController;
class TouchController;

class KeyboardController : public Controller {
public:
    struct Point {
        int x = 0;
        int y = 0;
        bool operator==(const Point&) const = default;
    };

    // Radius of the cursor's ring and the width of its stroke, in grid units.
    static constexpr float RING_RADIUS = 0.5f;
    static constexpr float RING_WIDTH = 0.05f;
    // The warm light of the numbers, soft enough to leave the digit in front.
    static constexpr Color RING_COLOR = palette::WARM_LIGHT.WithAlpha(0.75f);
    // Armed for a line: the ring brightens and thickens, as the glow under a finger does.
    static constexpr Color ARMED_RING_COLOR = palette::WARM_LIGHT;

    void Start() override;
    void Update() override;

    // The number the cursor is on, none while it is hidden.
    std::optional<Point> Cursor() const;
    // Space or Enter was pressed: the next arrow lays a line.
    bool Armed() const { return _armed; }

    // Where the cursor goes from `from` in a direction among the numbers at `points`: the nearest one
    // ahead, the sideways offset counting twice (so the same row or column wins over a near diagonal),
    // first within 45 degrees of the direction and then anywhere ahead; none at the board's edge.
    static std::optional<Point> NextNumber(const std::vector<Point>& points, Point from, Direction direction);
    // Where the cursor shows first: the top row's leftmost number.
    static std::optional<Point> FirstNumber(const std::vector<Point>& points);

private:
    void show(NumberController* number);
    void hide();
    void move(Direction direction);
    void layLine(Direction direction);
    void placeRing();
    std::vector<Point> numberPoints() const;

    PuzzleController* _puzzleController = nullptr;
    DialogStateController* _dialogStateController = nullptr;
    TouchController* _touchController = nullptr;
    NumberController* _number = nullptr;
    // Expires when the number goes (the puzzle was closed or another laid).
    std::weak_ptr<void> _numberLife;
    bool _armed = false;
    SceneObject* _ring = nullptr;
    LineStripView* _ringView = nullptr;
};

}  // namespace lumkin
