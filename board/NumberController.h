#pragma once
// One number on the board, made from "Prefabs/Number" as a child of "Puzzle": its grid position, its
// value, its neighbours and the strands that end at it, fixed and tentative, by direction. Its view
// sends lumkins to trace the digit, fades the digit in once they have arrived, cross-fades to the
// satisfied sprite, shows the error mark and, after the puzzle, sends the lumkins off and goes too.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "board/Direction.h"
#include "platform/Palette.h"
#include "platform/Scene.h"
#include "platform/Views.h"

namespace lumkin {

class NumberCreature;
class PuzzleController;

enum class NumberStage : int32_t {
    Enter = 0,
    FadeIn = 1,
    Idle = 2,
    Exit = 3,
};

class NumberController : public Controller {
public:
    // Set by the board before the creation step.
    int32_t x = 0;
    int32_t y = 0;
    int32_t n = 0;
    // Nearest number in each direction, null where there is none; fixed for the whole puzzle.
    std::array<NumberController*, kDirectionCount> adjacentNumbers{};

    // How many creatures draw the number; the template may change it.
    float lumkinCount = 20.0f;
    // n equals the number's total of strands, fixed and tentative.
    bool isSatisfied = false;
    // The number belongs to a complete group cut off from the rest.
    bool Error = false;

    static constexpr Color COLOR = palette::WARM_LIGHT;
    static constexpr Color ERROR_COLOR = palette::ERROR_RED;

    // The visible area in world units, taken from the camera at the creation step.
    float cameraMinX = 0.0f;
    float cameraMaxX = 0.0f;
    float cameraMinY = 0.0f;
    float cameraMaxY = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

    NumberStage Stage() const { return _stage; }
    // The creatures still alive.
    int LumkinCount() const { return int(_lumkins.size()); }
    // The board was fitted again to a changed screen: world points kept for the way in move with it
    // and the screen's edges are taken anew.
    void BoardRefitted(const std::function<Vec3(Vec3)>& remap);

    // All strands that end here, fixed and tentative.
    int AdjacentLineCount() const;
    // Fixed plus tentative strands towards one neighbour.
    int GetAdjacentLineCount(Direction direction) const;
    int GetAdjacentFixedLineCount(Direction direction) const { return _adjacentLines[Index(direction)]; }
    int GetAdjacentTryLineCount(Direction direction) const { return _adjacentTryLines[Index(direction)]; }
    void SetAdjacentLineCount(Direction direction, int count);
    void SetAdjacentTryLineCount(Direction direction, int count);
    // Drops every tentative strand.
    void ClearTryLines();
    // Keeps every tentative strand as a fixed one; the total stays, so satisfaction is not recomputed.
    void FixTryLines();

private:
    void _checkSatisfied();
    Color _getColor(float alpha) const;
    void InitNumberWaypoints();
    // Spreads the creatures' targets evenly along the open path through the waypoints.
    void SetLumkinLocations();
    // The screen's edges in world units, where leaving lumkins are let go.
    void takeCameraBounds();
    void updateCrossFade(float dt);
    // The dark rims follow the digit's and the ring's fading, shown only while the number is an error.
    void updateRims();

    std::array<int32_t, kDirectionCount> _adjacentLines{};
    std::array<int32_t, kDirectionCount> _adjacentTryLines{};
    bool _wasError = false;
    PuzzleController* _puzzleController = nullptr;
    SpriteView* _digitSpriteView = nullptr;
    SpriteView* _satisfiedSpriteView = nullptr;
    SpriteView* _digitRimView = nullptr;
    SpriteView* _satisfiedRimView = nullptr;
    // Shown while the number is marked as an error: its mark beside the digit.
    SceneObject* _errorMark = nullptr;
    const Template* _lumkinTemplate = nullptr;
    std::vector<Vec3> _waypoints;
    const Template* _waypointsTemplate = nullptr;
    std::vector<NumberCreature*> _lumkins;
    NumberStage _stage = NumberStage::Enter;
    float _scale = 1.0f;
    float _digitAlpha = 0.0f;
};

}  // namespace lumkin
