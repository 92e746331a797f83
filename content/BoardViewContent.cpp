#include "assist/HintLumkinController.h"
#include "assist/IntersectingLineHintController.h"
#include "assist/LineHintController.h"
#include "board/BoardZoomController.h"
#include "board/KeyboardController.h"
#include "board/TouchController.h"
#include "content/Scene.h"
#include "platform/Palette.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/Views.h"
#include "scenery/BackgroundController.h"

namespace lumkin {

void BuildBoardViewContent(Scene& scene) {
    const Camera& camera = scene.Svc().camera;
    const float worldHeight = 2.0f * camera.orthographicSize;

    // The world's landscape: the day picture in front of the night one, both behind everything else.
    auto& background = scene.Create("Background");
    auto& night = scene.Create("Night", &background).Add<SpriteView>();
    night.sorting = {SortingLayer::Background, 0};
    night.enabled = false;
    auto& day = scene.Create("Day", &background).Add<SpriteView>();
    day.sorting = {SortingLayer::Background, 1};
    // Soft landscapes: rasterised at 60 % and scaled up, a third of the cost with nothing lost.
    night.rasterScale = day.rasterScale = 0.6f;
    background.Add<BackgroundController>();

    auto& puzzleMenu = scene.Create("PuzzleMenu");
    const float canvasScale = worldHeight / CANVAS_REFERENCE_HEIGHT;
    puzzleMenu.transform.localScale = {canvasScale, canvasScale, canvasScale};
    BuildPuzzleMenuContent(scene, puzzleMenu);

    // Touch input sits beside the board, which BuildBoardContent has put on "Puzzle" already.
    scene.Find("Puzzle")->Add<TouchController>();
    scene.Find("Puzzle")->Add<KeyboardController>();
    scene.Find("Puzzle")->Add<BoardZoomController>();

    for (const char* name : {"SourceHighlight", "TargetHighlight"}) {
        auto& object = scene.Create(name);
        auto& light = object.Add<Light2D>();
        light.shape = Light2D::Shape::Point;
        light.color = palette::WARM_LIGHT;
        // Soft enough that the digit under it stays readable.
        light.intensity = 0.45f;
        light.radius = 0.5f;
        light.enabled = false;
    }

    // Placed at the world origin with unit scale: its shape points are world positions.
    scene.RegisterTemplate("Prefabs/LineHighlight", [](SceneObject& root) {
        auto& light = root.Add<Light2D>();
        light.shape = Light2D::Shape::Polygon;
        light.color = palette::WARM_LIGHT;
        light.intensity = 0.3f;
        light.falloff = 0.12f;
        light.shapePath.assign(4, Vec3{});
    });

    // Child of "Puzzle" at its origin with unit scale, so line points and the icon are grid positions.
    scene.RegisterTemplate("Prefabs/IntersectingLineHint", [](SceneObject& root) {
        auto& lineObject = root.GetScene().Create("Line", &root);
        auto& line = lineObject.Add<LineStripView>();
        line.points.assign(2, Vec3{});
        // Clear until the warning's first step has put line and icon in place: drawn in the frame it is
        // made, the icon would flash on the board's first island.
        line.startColor = palette::CROSSING_RED.WithAlpha(0.0f);
        line.endColor = palette::CROSSING_RED.WithAlpha(0.0f);
        line.width = 0.07f;
        line.useWorldSpace = false;
        line.sorting = {SortingLayer::Effects, 0};

        auto& iconObject = root.GetScene().Create("Icon", &root);
        auto& icon = iconObject.Add<SpriteView>();
        icon.sprite = "Images/crossing";
        icon.color = palette::CROSSING_RED.WithAlpha(0.0f);
        icon.size = {0.6f, 0.6f};
        icon.sorting = {SortingLayer::Effects, 1};

        root.Add<IntersectingLineHintController>();
    });

    // The hint creature: a large warm lumkin with a short trail. Its controller keeps its world size
    // at a tenth of the sprite's: half a world unit across.
    scene.RegisterTemplate("Prefabs/HintLumkin", [](SceneObject& root) {
        auto& sprite = root.Add<SpriteView>();
        sprite.sprite = "Images/lumkin";
        sprite.color = palette::WARM_LIGHT;
        sprite.size = {5.0f, 5.0f};
        sprite.sorting = {SortingLayer::Effects, 2};
        // It swells past the screen as it sets off; a glow needs no more pixels than this.
        sprite.maxRasterPx = 512;
        auto& trail = root.Add<TrailView>();
        trail.startColor = palette::WARM_LIGHT.WithAlpha(0.7f);
        trail.endColor = palette::WARM_LIGHT.WithAlpha(0.0f);
        trail.time = 0.25f;
        trail.width = 0.12f;
        trail.sorting = {SortingLayer::Effects, 1};
        root.Add<HintLumkinController>();
    });

    // The tutorial's line hint: a trail on the root, which slides from island to island, and the
    // marker on "Sprite". Child of "Puzzle" at its origin with unit scale: positions are grid points.
    scene.RegisterTemplate("Prefabs/Line Hint", [](SceneObject& root) {
        auto& trail = root.Add<TrailView>();
        trail.startColor = Color{1.0f, 1.0f, 1.0f, 150.0f / 255.0f};
        trail.endColor = Color{1.0f, 1.0f, 1.0f, 0.0f};
        // Long enough that the whole way from one island to the other shows as it is drawn.
        trail.time = 1.2f;
        trail.width = 0.1f;
        trail.sorting = {SortingLayer::Effects, 3};
        auto& marker = root.GetScene().Create("Sprite", &root).Add<SpriteView>();
        marker.sprite = "Images/line-hint-marker";
        marker.color = Color{1.0f, 1.0f, 1.0f, 0.0f};
        marker.size = {0.9f, 0.9f};
        marker.sorting = {SortingLayer::Effects, 4};
        root.Add<LineHintController>();
    });

    BuildHintCaptionContent(scene);
}

}  // namespace lumkin
