#include "board/LineController.h"
#include "board/NumberController.h"
#include "board/PuzzleController.h"
#include "content/DigitPaths.h"
#include "content/Scene.h"
#include "platform/Views.h"

namespace lumkin {

namespace {

void buildNumber(SceneObject& root) {
    root.Add<NumberController>();
    Scene& scene = root.GetScene();

    // Under the digit and the ring of a number that marks an error, dark rims of their shapes that
    // keep the red readable on a bright sky; the number shows them only then, as its sprites fade.
    for (const auto& [name, order] : {std::pair{"Digit Rim", -2}, std::pair{"Satisfied Rim", -1}}) {
        auto& rim = scene.Create(name, &root).Add<SpriteView>();
        rim.color = LineController::HALO_COLOR.WithAlpha(0.0f);
        rim.size = {kDigitSpriteSize, kDigitSpriteSize};
        rim.enabled = false;
        rim.sorting = {SortingLayer::Numbers, order};
    }

    // The digit starts fully transparent; the number fades it in once its creatures have arrived.
    auto& digit = scene.Create("Digit", &root).Add<SpriteView>();
    digit.color = NumberController::COLOR.WithAlpha(0.0f);
    // The lumkins' waypoints are laid out on the same square, so they trace this very image.
    digit.size = {kDigitSpriteSize, kDigitSpriteSize};
    digit.sorting = {SortingLayer::Numbers, 0};

    // Transparent until the cross-fade: a number satisfied while its digit is still fading in shows
    // the digit first.
    auto& satisfied = scene.Create("Satisfied", &root).Add<SpriteView>();
    satisfied.sprite = "Images/number-satisfied";
    satisfied.color = NumberController::COLOR.WithAlpha(0.0f);
    satisfied.size = {kDigitSpriteSize, kDigitSpriteSize};
    satisfied.enabled = false;
    satisfied.sorting = {SortingLayer::Numbers, 1};

    // An error is told by more than red: a small cross at the digit's upper right, hidden until then.
    auto& mark = scene.Create("Error Mark", &root);
    mark.transform.localPosition = {0.4f, 0.32f, 0.0f};
    for (const float slope : {1.0f, -1.0f}) {
        auto& stroke = scene.Create("Stroke", &mark).Add<LineStripView>();
        stroke.points = {{-0.09f, -0.09f * slope, 0.0f}, {0.09f, 0.09f * slope, 0.0f}};
        stroke.startColor = stroke.endColor = NumberController::ERROR_COLOR;
        stroke.width = 0.06f;
        stroke.haloColor = LineController::HALO_COLOR;
        stroke.haloWidth = LineController::HALO_WIDTH;
        stroke.useWorldSpace = false;
        stroke.sorting = {SortingLayer::Numbers, 2};
    }
    mark.SetActive(false);
}

void buildLine(SceneObject& root) {
    root.Add<LineController>();
    Scene& scene = root.GetScene();
    for (const char* name : {"Line1", "Line2"}) {
        auto& strand = scene.Create(name, &root).Add<LineStripView>();
        strand.startColor = LineController::COLOR;
        strand.endColor = LineController::COLOR;
        // Narrow enough that the two strands of a double line, 0.2 apart, stay clearly two.
        strand.width = 0.07f;
        strand.haloColor = LineController::HALO_COLOR;
        strand.haloWidth = LineController::HALO_WIDTH;
        strand.useWorldSpace = false;
        strand.sorting = {SortingLayer::Lines, 0};
    }
}

}  // namespace

void BuildBoardContent(Scene& scene) {
    scene.RegisterTemplate("Prefabs/Number", buildNumber);
    scene.RegisterTemplate("Prefabs/Line", buildLine);

    auto& board = scene.Find("Puzzle")->Add<PuzzleController>();
    board.HintUnavailableInTryModeString = {"Hints", "UnavailableInTryMode"};
    board.HintUnavailableErrorInPuzzleString = {"Hints", "ErrorInPuzzle"};
    board.HintUnavailableCouldNotFindString = {"Hints", "CouldNotFind"};
}

}  // namespace lumkin
