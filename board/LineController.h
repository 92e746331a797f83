#pragma once
// One line between two neighbouring numbers, made from "Prefabs/Line" as a child of "Puzzle": its end
// points in grid units and its fixed and tentative strands. The board writes these fields; the line's
// view reads them and lays the strands out again only when they change.

#include <cstdint>

#include "platform/Math.h"
#include "platform/Palette.h"
#include "platform/Scene.h"
#include "platform/Views.h"

namespace lumkin {

class PuzzleController;

// Pulls both ends 0.4 grid units towards each other along the segment's axis, so that a line drawn
// between two numbers stops short of them.
void StopShortOfNumbers(Vec2& from, Vec2& to);

// What the strands were last laid out for.
struct CalculatedState {
    Vec2 from;
    Vec2 to;
    int32_t count = 0;
    int32_t tryCount = 0;
};

class LineController : public Controller {
public:
    // Grid position of the number where the line was first drawn from, and of the other end.
    Vec2 From;
    Vec2 To;
    // Fixed strands, 0 to 2.
    int32_t Count = 0;
    // Tentative strands of try mode; Count + TryCount never exceeds 2.
    int32_t TryCount = 0;
    // Drawn in the error colour.
    bool Error = false;

    static constexpr Color COLOR = palette::WARM_LIGHT;
    static constexpr Color ERROR_COLOR = palette::ERROR_RED;
    // A dark rim under every strand (and the board's other marks), so that the light and the red
    // stand out on a bright day sky as well as at night.
    static constexpr Color HALO_COLOR{0.02f, 0.016f, 0.06f, 0.9f};
    static constexpr float HALO_WIDTH = 0.02f;
    // The error strand's wave, in grid units: amplitude, wavelength.
    static constexpr Vec4 ERROR_WAVE{0.06f, 0.3f, 0.0f, 0.0f};

    void Awake() override;
    // Hides the second strand and draws the line in its first frame.
    void Start() override;
    void Update() override;

private:
    void layOut();

    PuzzleController* _puzzleController = nullptr;
    bool _wasError = false;
    LineStripView* _lineStripView1 = nullptr;
    LineStripView* _lineStripView2 = nullptr;
    CalculatedState _calculatedState;
};

}  // namespace lumkin
