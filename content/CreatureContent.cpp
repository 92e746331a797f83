#include <fmt/format.h>

#include "assist/LumkinController.h"
#include "content/DigitPaths.h"
#include "content/Scene.h"
#include "platform/Views.h"

namespace lumkin {

namespace {

// The number multiplies each waypoint by 1.5 grid units; dividing here puts the waypoints exactly on
// the digit image's stroke.
constexpr float kWaypointFactor = 1.5f;

}  // namespace

void BuildCreatureContent(Scene& scene) {
    scene.RegisterTemplate("Prefabs/Lumkin", [](SceneObject& root) {
        auto& sprite = root.Add<SpriteView>();
        sprite.sprite = "Images/lumkin";
        sprite.color = LumkinController::COLOR.WithAlpha(0.0f);
        // The number scales the creature to 0.1: a glow 0.32 grid units wide around a bright core, so
        // twenty of them along a stroke read as the digit they trace.
        sprite.size = {3.2f, 3.2f};
        sprite.sorting = {SortingLayer::Creatures, 0};
        root.Add<LumkinController>();
    });

    for (int digit = 1; digit <= 8; ++digit) {
        scene.RegisterTemplate(fmt::format("Prefabs/Waypoints-{}", digit), [digit](SceneObject& root) {
            const auto& stroke = DigitStroke(digit);
            for (size_t i = 0; i < stroke.size(); ++i) {
                auto& point = root.GetScene().Create(fmt::format("Waypoint {}", i), &root);
                const Vec2 local = DigitPointToLocal(stroke[i]);
                point.transform.localPosition = {local.x / kWaypointFactor, local.y / kWaypointFactor, 0.0f};
            }
        });
    }
}

}  // namespace lumkin
