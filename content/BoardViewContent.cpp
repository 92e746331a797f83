#include "assist/IntersectingLineHintController.h"
#include "board/TouchController.h"
#include "content/Scene.h"
#include "platform/Services.h"
#include "platform/Views.h"
#include "scenery/BoardBackdropController.h"

namespace lumkin {

namespace {

constexpr Color kWarmLight{1.0f, 1.0f, 100.0f / 255.0f, 1.0f};
// The attempted line of a refused crossing and its icon: a soft red that reads as "not here".
constexpr Color kCrossingColor{1.0f, 0.32f, 0.25f, 1.0f};
// The in-puzzle menu bar is 100 of the canvas's 1920 reference units high; the board reserves
// 100 times this scale of world height for it.
constexpr float kCanvasReferenceHeight = 1920.0f;

}  // namespace

void BuildBoardViewContent(Scene& scene) {
    const Camera& camera = scene.Svc().camera;
    const float worldHeight = 2.0f * camera.orthographicSize;

    auto& backdrop = scene.Create("Backdrop");
    auto& sky = backdrop.Add<SpriteView>();
    sky.sprite = "Images/board-backdrop";
    sky.sorting = {SortingLayer::Background, 0};
    backdrop.Add<BoardBackdropController>();

    auto& puzzleMenu = scene.Create("PuzzleMenu");
    const float canvasScale = worldHeight / kCanvasReferenceHeight;
    puzzleMenu.transform.localScale = {canvasScale, canvasScale, canvasScale};

    // Touch input sits beside the board, which BuildBoardContent has put on "Puzzle" already.
    scene.Find("Puzzle")->Add<TouchController>();

    for (const char* name : {"SourceHighlight", "TargetHighlight"}) {
        auto& object = scene.Create(name);
        auto& light = object.Add<Light2D>();
        light.shape = Light2D::Shape::Point;
        light.color = kWarmLight;
        // Soft enough that the digit under it stays readable.
        light.intensity = 0.45f;
        light.radius = 0.5f;
        light.enabled = false;
    }

    // Placed at the world origin with unit scale: its shape points are world positions.
    scene.RegisterTemplate("Prefabs/LineHighlight", [](SceneObject& root) {
        auto& light = root.Add<Light2D>();
        light.shape = Light2D::Shape::Polygon;
        light.color = kWarmLight;
        light.intensity = 0.3f;
        light.falloff = 0.12f;
        light.shapePath.assign(4, Vec3{});
    });

    // Child of "Puzzle" at its origin with unit scale, so line points and the icon are grid positions.
    scene.RegisterTemplate("Prefabs/IntersectingLineHint", [](SceneObject& root) {
        auto& lineObject = root.GetScene().Create("Line", &root);
        auto& line = lineObject.Add<LineStripView>();
        line.points.assign(2, Vec3{});
        line.startColor = kCrossingColor;
        line.endColor = kCrossingColor;
        line.width = 0.07f;
        line.useWorldSpace = false;
        line.sorting = {SortingLayer::Effects, 0};

        auto& iconObject = root.GetScene().Create("Icon", &root);
        auto& icon = iconObject.Add<SpriteView>();
        icon.sprite = "Images/crossing";
        icon.color = kCrossingColor;
        icon.size = {0.6f, 0.6f};
        icon.sorting = {SortingLayer::Effects, 1};

        root.Add<IntersectingLineHintController>();
    });
}

}  // namespace lumkin
