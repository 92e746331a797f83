#pragma once
// Each world's landscape behind the board and the menus: by day in the menus, by night in play. When
// a puzzle starts the day turns to night over five seconds (the day picture fading out in the first
// half, the night one in over the second, so no sky object is seen twice); when it ends, day comes
// back the same way. A change of the selected world swaps both pictures at once.

#include <map>
#include <string>

#include "platform/Scene.h"

namespace lumkin {

class ProgressController;
class PuzzleState;
class SpriteView;

class BackgroundController : public Controller {
public:
    static constexpr float FADE_SECONDS = 5.0f;
    // Day and night picture by world.
    static const std::map<std::string, std::pair<std::string, std::string>, std::less<>> PICTURES;

    void Start() override;
    void Update() override;

    float DayAlpha() const { return _alpha; }
    const std::string& World() const { return _selectedWorld; }

private:
    void UpdateImage();
    // Both pictures cover the view without distortion, at the day picture's scale.
    void cover();
    // The two pictures' colours for the fade's progress `_alpha` (1 day, 0 night).
    void showAlpha();

    std::string _selectedWorld;
    ProgressController* _progressController = nullptr;
    PuzzleState* _puzzleState = nullptr;
    SpriteView* _dayRenderer = nullptr;
    SpriteView* _nightRenderer = nullptr;
    float _alpha = 1.0f;
    float _coveredAspect = 0.0f;
};

}  // namespace lumkin
