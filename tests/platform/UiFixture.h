#pragma once
// A scene with one canvas on a 540 x 960 screen (half the reference size), and helpers to place widgets
// on it, for the layout and widget tests.

#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/UiLayout.h"

namespace lumkin {

class UiFixture : public ::testing::Test {
public:
    UiFixture() : scene(services) {
        services.camera.SetScreenSize(540, 960);
        canvasObject = &scene.Create("Canvas");
        canvasObject->Add<Canvas>();
    }

    SceneObject& widget(const char* name, SceneObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos,
                        Vec2 size) {
        auto& o = scene.Create(name, parent ? parent : canvasObject);
        auto& rt = o.Add<RectTransform>();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.pivot = pivot;
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        return o;
    }
    // A raycast image of `size` centred at `pos` (canvas units from the centre).
    SceneObject& box(const char* name, SceneObject* parent, Vec2 pos, Vec2 size) {
        auto& o = widget(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        o.Add<UiImage>();
        return o;
    }
    UiRect rectOf(const SceneObject& o) {
        UiPlacement p;
        EXPECT_TRUE(PlaceUi(o, services.camera, p));
        return p.rect;
    }
    // Screen pixels of a canvas point on the 540 x 960 screen (scale 0.5, y down).
    static Vec2 screen(float cx, float cy) { return {cx * 0.5f, 960.0f - cy * 0.5f}; }

    // The pointer as a player moves it, one routed frame per call.
    void down(Vec2 p) {
        services.input.pointerPosition = p;
        services.input.pointerHeld = services.input.pointerPressed = true;
        route();
    }
    void move(Vec2 p) {
        services.input.pointerPosition = p;
        route();
    }
    void up(Vec2 p) {
        services.input.pointerPosition = p;
        services.input.pointerHeld = false;
        services.input.pointerReleased = true;
        route();
    }
    void route() {
        router.Route(scene, services.input, services.camera);
        scene.Frame(1.0f / 60.0f);
        services.input.EndFrame();
    }

    Services services;
    Scene scene;
    UiInputRouter router;
    SceneObject* canvasObject = nullptr;
};

}  // namespace lumkin
