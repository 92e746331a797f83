#pragma once
// The glass jar between puzzles, on "Jar": one lumkin for every solved puzzle, in four sizes that count
// like decimal digits (1, 10, 100, 1000). It fills from the progress at start, adds a lumkin that flies
// in for every first solve (trading nine of a size for one of the next), fades out while a puzzle is
// played and hands control back to the main menu when one ends.

#include <vector>

#include "platform/Math.h"
#include "platform/Scene.h"

namespace lumkin {

class JarLumkinController;
class MediationController;
class Navigation;
class ProgressController;
class SpriteView;

enum class JarControllerState : int32_t { SolveAnimation = 0, Visible = 1, Hidden = 2, ShowMenu = 3, Idle = 4 };

class JarController : public Controller {
public:
    static constexpr float SMALL_LUMKIN_SIZE = 0.1f;
    static constexpr float MEDIUM_LUMKIN_SIZE = 0.18f;
    static constexpr float LARGE_LUMKIN_SIZE = 0.25f;
    static constexpr float HUGE_LUMKIN_SIZE = 0.35f;
    static constexpr int32_t MEDIUM_LUMKIN_VALUE = 10;
    static constexpr int32_t LARGE_LUMKIN_VALUE = 100;
    static constexpr int32_t HUGE_LUMKIN_VALUE = 1000;
    // The inside of the glass, in the jar's local units.
    static constexpr float MIN_X = -4.3f;
    static constexpr float MAX_X = 4.3f;
    static constexpr float MIN_Y = -5.3f;
    static constexpr float MAX_Y = 2.3f;
    static constexpr float MARGIN = 0.5f;

    JarControllerState State = JarControllerState::Visible;

    void Start() override;
    void Update() override;

    // A random world position inside the glass.
    Vec3 GetRandomLocationInJar();

    // How many lumkins of each size a total of solved puzzles makes.
    struct Counts {
        int huge = 0, large = 0, medium = 0, small = 0;
        bool operator==(const Counts&) const = default;
    };
    static Counts Split(int total);
    // The resting lumkins now.
    Counts Resting() const;
    float Alpha() const { return _alpha; }

private:
    void PuzzleStarted();
    void PuzzleSolved();
    void PuzzleDestroyed();
    void ProgressReset();
    // Solves another copy of the game saved: the resting lumkins become the new total's, after any
    // solve animation of our own.
    void ProgressMerged();
    void AddLumkins();
    static int getHugeLumkinCount(int lumkinCount) { return lumkinCount / HUGE_LUMKIN_VALUE; }
    static int getLargeLumkinCount(int lumkinCount) { return lumkinCount % HUGE_LUMKIN_VALUE / LARGE_LUMKIN_VALUE; }
    static int getMediumLumkinCount(int lumkinCount) { return lumkinCount % LARGE_LUMKIN_VALUE / MEDIUM_LUMKIN_VALUE; }
    static int getSmallLumkinCount(int lumkinCount) { return lumkinCount % MEDIUM_LUMKIN_VALUE; }
    void _updateAlpha();
    JarLumkinController* _createLumkin(float size);
    void _exitLumkins(const std::vector<JarLumkinController*>& lumkinControllers);
    void _addLumkinWithAnimation();
    Vec3 _getLocationAtTopOfScreen();
    float _randomX();
    float _randomY();
    Vec3 mouth() const;
    void show();

    bool _mergePending = false;
    float _enterAnimationDelay = 0.0f;
    float _showMenuDelay = 0.0f;
    float _alpha = 1.0f;
    MediationController* _mediationController = nullptr;
    SpriteView* _glassSpriteView = nullptr;
    Navigation* _navigation = nullptr;
    ProgressController* _progressController = nullptr;
    SpriteView* _glassRenderer = nullptr;
    std::vector<JarLumkinController*> _hugeLumkins;
    std::vector<JarLumkinController*> _largeLumkins;
    std::vector<JarLumkinController*> _mediumLumkins;
    std::vector<JarLumkinController*> _smallLumkins;
    const Template* _lumkinTemplate = nullptr;
};

}  // namespace lumkin
