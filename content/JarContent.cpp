// The jar between puzzles: the glass, its lumkins' template, the count over it and the tap on it.

#include "content/Scene.h"
#include "content/UiLook.h"
#include "jar/JarController.h"
#include "jar/JarCountController.h"
#include "jar/JarLumkinController.h"
#include "jar/JarPlacementController.h"
#include "jar/JarTouchController.h"
#include "platform/Ui.h"
#include "platform/Views.h"
#include "platform/Widgets.h"

namespace lumkin {

namespace {

// The glass's picture spans these jar-local units: its walls stand a little outside the lumkins'
// bounds, so that a lumkin's glow pressed against a bound still shows inside the glass.
constexpr Vec2 kGlassSize{9.8f, 11.8f};
constexpr Color kLumkinLight{1.0f, 0.9f, 0.45f, 1.0f};

// A picture pixel (of the 1274 x 1570 glass) as a jar-local point.
Vec2 glassPoint(float px, float py) {
    return {px / 1274.0f * kGlassSize.x - kGlassSize.x * 0.5f, kGlassSize.y * 0.5f - py / 1570.0f * kGlassSize.y};
}

}  // namespace

void BuildJarContent(Scene& scene) {
    scene.RegisterTemplate("Prefabs/JarLumkin", [](SceneObject& root) {
        auto& sprite = root.Add<SpriteView>();
        sprite.sprite = "Images/jar-lumkin";
        // Half a jar unit across at the smallest size, nearly two at the largest.
        sprite.size = {5.0f, 5.0f};
        sprite.sorting = {SortingLayer::Jar, 0};
        auto& light = root.Add<Light2D>();
        light.color = kLumkinLight;
        light.intensity = 0.35f;
        // World units at the lumkin's own scale of 1; the lumkin scales it with its size.
        light.radius = 4.0f;
        light.sorting = {SortingLayer::Jar, 1};
        root.Add<JarLumkinController>();
    });

    SceneObject& jar = scene.Create("Jar");
    SceneObject& glass = scene.Create("Glass", &jar);
    auto& picture = glass.Add<SpriteView>();
    picture.sprite = "Images/jar";
    picture.size = kGlassSize;
    // In front of the lumkins: they are seen through the glass.
    picture.sorting = {SortingLayer::Jar, 2};

    SceneObject& touch = scene.Create("Jar Touch", &jar);
    auto& collider = touch.Add<Collider2D>();
    collider.shape = Collider2D::Shape::Polygon;
    collider.points = {glassPoint(292, 64),    glassPoint(982, 64),  glassPoint(944, 250), glassPoint(1244, 560),
                       glassPoint(1244, 1550), glassPoint(30, 1550), glassPoint(30, 560),  glassPoint(330, 250)};
    touch.Add<JarTouchController>();
    jar.Add<JarPlacementController>();
    jar.Add<JarController>();

    // Between the board's bar and the menus, so the menu's buttons stay on top of it.
    SceneObject& count = scene.Create("Jar Count Canvas");
    count.Add<Canvas>().sortingOrder = UiOrder::BOARD + 5;
    look::Stretch(count);
    auto& group = count.Add<UiGroup>();
    group.alpha = 0.0f;
    group.blocksRaycasts = false;
    group.interactable = false;
    SceneObject& pill = look::Panel(scene, count, "Jar Count Panel");
    look::Place(pill, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {360.0f, 190.0f});
    pill.Get<UiImage>()->raycastTarget = false;
    auto& follow = pill.Add<UiFollowWorld>();
    follow.target = &jar;
    follow.localOffset = {0.0f, -1.2f, 0.0f};
    UiText& label = look::Text(scene, pill, "Jar Count", "", look::Type::Title);
    look::Stretch(label.Owner());
    label.color = {1.0f, 1.0f, 1.0f, 0.0f};
    count.Add<JarCountController>();
}

}  // namespace lumkin
