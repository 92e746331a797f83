#include "platform/UiLayout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "tests/platform/UiFixture.h"

namespace lumkin {
namespace {

struct RectCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UiRect expected;  // canvas units on a 1080 x 1920 canvas
};

void expectRect(const UiRect& r, const UiRect& e, const char* name) {
    EXPECT_NEAR(r.x, e.x, 1e-3f) << name;
    EXPECT_NEAR(r.y, e.y, 1e-3f) << name;
    EXPECT_NEAR(r.width, e.width, 1e-3f) << name;
    EXPECT_NEAR(r.height, e.height, 1e-3f) << name;
}

TEST_F(UiFixture, RectanglesFollowAnchorsPivotAndOffsets) {
    const RectCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {490, 910, 100, 100}},
        {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {40, 30}, {420, 130}, {40, 30, 420, 130}},
        {"top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 50}, {870, 1850, 200, 50}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-80, 300}, {40, 40, 1000, 300}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
    };
    for (const auto& c : cases) {
        auto& o = widget(c.name, nullptr, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
        expectRect(rectOf(o), c.expected, c.name);
    }
}

TEST_F(UiFixture, ChildrenLayOutInTheirParentAndScaleWithIt) {
    auto& parent = widget("Parent", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 300});
    parent.Get<RectTransform>()->scale = {2, 2};
    auto& child = widget("Child", &parent, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 40});
    // The parent spans 100..900 x 200..800 once scaled about its pivot; the child hangs from its top right.
    expectRect(rectOf(child), {800, 720, 100, 80}, "child");
    auto& plain = scene.Create("NoRect", &parent);
    expectRect(rectOf(plain), {100, 200, 800, 600}, "object without a rect transform");
}

TEST_F(UiFixture, TheCanvasFitsTheReferenceAndStretchesToTheScreen) {
    auto& bar = widget("Bar", nullptr, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    // A landscape window: the height limits the scale and the canvas grows sideways.
    services.camera.SetScreenSize(1000, 960);
    UiPlacement p;
    ASSERT_TRUE(PlaceUi(bar, services.camera, p));
    EXPECT_FLOAT_EQ(p.canvasScale, 0.5f);
    const UiRect s = ScreenRectOf(p);
    EXPECT_NEAR(s.x, 0, 1e-3f);
    EXPECT_NEAR(s.y, 0, 1e-3f);
    EXPECT_NEAR(s.width, 1000, 1e-3f);
    EXPECT_NEAR(s.height, 50, 1e-3f);
    EXPECT_FALSE(PlaceUi(scene.Create("World"), services.camera, p));
}

TEST_F(UiFixture, ACanvasWithReadingTextKeepsItReadableOnAShortScreenOnly) {
    struct Case {
        const char* name;
        int width, height;
        float ratio, legible, scale;
    };
    const Case cases[] = {
        {"an upright phone at 3x already shows 14 points", 1080, 1920, 3.0f, 42.0f, 1.0f},
        {"a phone on its side at 2x gives up height", 1688, 780, 2.0f, 42.0f, 2.0f * 14.0f / 42.0f},
        {"the same without reading text fits the height", 1688, 780, 2.0f, 0.0f, 780.0f / 1920.0f},
        {"the desktop's window is large enough", 1280, 720, 1.0f, 42.0f, 720.0f / 1920.0f},
        {"a narrow phone keeps the reference width", 640, 1136, 2.0f, 42.0f, 640.0f / 1080.0f},
        {"a ratio that makes no sense is ignored", 1688, 780, std::nanf(""), 42.0f, 780.0f / 1920.0f},
    };
    for (const auto& c : cases) {
        services.camera.SetScreenSize(c.width, c.height);
        services.camera.pixelRatio = c.ratio;
        canvasObject->Get<Canvas>()->legibleFontSize = c.legible;
        EXPECT_NEAR(CanvasScale(*canvasObject->Get<Canvas>(), services.camera), c.scale, 1e-4f) << c.name;
        // The whole screen is the canvas, in its own units.
        const UiRect r = rectOf(*canvasObject);
        EXPECT_NEAR(r.height, float(c.height) / c.scale, 0.5f) << c.name;
    }
}

TEST_F(UiFixture, HitTestFindsTheTopmostTargetThatTakesInput) {
    auto& panel = box("Panel", nullptr, {0, 0}, {600, 600});
    auto& button = box("Button", &panel, {0, 0}, {200, 100});
    auto& over = box("Over", nullptr, {250, 0}, {200, 200});  // a later sibling overlapping the panel's edge
    const Vec2 centre = screen(540, 960);
    const Vec2 edge = screen(540 + 280, 960);
    EXPECT_EQ(UiHitTest(scene, services.camera, centre), &button);
    EXPECT_EQ(UiHitTest(scene, services.camera, screen(540, 960 + 200)), &panel);
    EXPECT_EQ(UiHitTest(scene, services.camera, edge), &over);
    EXPECT_EQ(UiHitTest(scene, services.camera, screen(10, 10)), nullptr);

    // Groups that let input through, fully transparent ones and inactive objects are not hit.
    auto& group = over.Add<UiGroup>();
    group.blocksRaycasts = false;
    EXPECT_EQ(UiHitTest(scene, services.camera, edge), &panel);
    group.blocksRaycasts = true;
    group.alpha = 0;
    EXPECT_EQ(UiHitTest(scene, services.camera, edge), &panel);
    button.SetActive(false);
    EXPECT_EQ(UiHitTest(scene, services.camera, centre), &panel);
    button.Get<UiImage>()->raycastTarget = false;
    button.SetActive(true);
    EXPECT_EQ(UiHitTest(scene, services.camera, centre), &panel);

    // Canvases are hit in reverse drawing order: sorting order first, creation order second.
    auto& top = scene.Create("TopCanvas");
    top.Add<Canvas>().sortingOrder = -1;
    box("Low", &top, {0, 0}, {100, 100});
    EXPECT_EQ(UiHitTest(scene, services.camera, centre), &panel);
    top.Get<Canvas>()->sortingOrder = 5;
    EXPECT_EQ(UiHitTest(scene, services.camera, centre)->Name(), "Low");

    EXPECT_TRUE(IsOverBlockingUi(scene, services.camera, centre));
    EXPECT_FALSE(IsOverBlockingUi(scene, services.camera, screen(10, 10)));
}

TEST_F(UiFixture, ClicksNeedPressAndReleaseOnTheSameInteractableButton) {
    auto& a = box("A", nullptr, {0, 300}, {300, 150});
    auto& b = box("B", nullptr, {0, -300}, {300, 150});
    box("Label", &a, {0, 0}, {100, 50});  // clicks on a button's child reach the button
    int clicksA = 0, clicksB = 0;
    a.Add<UiButton>().onClick = [&] { ++clicksA; };
    b.Add<UiButton>().onClick = [&] { ++clicksB; };
    const Vec2 onA = screen(540, 960 + 300), onB = screen(540, 960 - 300), onLabel = screen(540, 960 + 300);
    UiInputRouter router;
    Input& input = services.input;
    auto frame = [&] {
        router.Route(scene, input, services.camera);
        input.EndFrame();
    };
    auto down = [&](Vec2 p) {
        input.pointerPosition = p;
        input.pointerHeld = input.pointerPressed = true;
    };
    auto up = [&](Vec2 p) {
        input.pointerPosition = p;
        input.pointerHeld = false;
        input.pointerReleased = true;
    };

    down(onLabel);
    frame();
    EXPECT_TRUE(a.Get<UiButton>()->pressed);
    up(onA);
    frame();
    EXPECT_EQ(clicksA, 1);
    EXPECT_FALSE(a.Get<UiButton>()->pressed);
    EXPECT_TRUE(a.Get<UiButton>()->hovered);
    input.pointerInWindow = false;  // the mouse left the window over the button
    frame();
    EXPECT_FALSE(a.Get<UiButton>()->hovered);
    input.pointerInWindow = true;

    down(onA);  // dragged off before release
    frame();
    up(onB);
    frame();
    down(screen(10, 10));  // pressed on nothing, released on a button
    frame();
    up(onB);
    frame();
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);

    down(onB);  // press and release in one frame, as the headless runner may do
    up(onB);
    frame();
    EXPECT_EQ(clicksB, 1);

    b.Add<UiGroup>().interactable = false;
    down(onB);
    frame();
    up(onB);
    frame();
    EXPECT_EQ(clicksB, 1);

    // A finger counts like the pointer.
    input.touches = {{7, TouchPhase::Began, onA}};
    frame();
    input.touches = {{7, TouchPhase::Ended, onA}};
    frame();
    EXPECT_EQ(clicksA, 2);
    input.touches = {{8, TouchPhase::Began, onA}};
    frame();
    input.touches = {{8, TouchPhase::Cancelled, onA}};
    frame();
    EXPECT_EQ(clicksA, 2);
}

// Frames without input still follow what comes and goes under a pointer held still over the window.
TEST_F(UiFixture, HoverFollowsWhatMovesUnderAStillPointer) {
    auto& a = box("A", nullptr, {0, 300}, {300, 150});
    auto& aButton = a.Add<UiButton>();
    const Vec2 onA = screen(540, 960 + 300);
    move(onA);
    EXPECT_TRUE(aButton.hovered);
    route();  // nothing happens: it stays hovered
    EXPECT_TRUE(aButton.hovered);
    a.Get<RectTransform>()->anchoredPosition = {0, -300};  // slides away from under the pointer
    route();
    EXPECT_FALSE(aButton.hovered);
    auto& b = box("B", nullptr, {0, 300}, {300, 150});  // and another button appears there
    auto& bButton = b.Add<UiButton>();
    route();
    EXPECT_TRUE(bButton.hovered);
    EXPECT_FALSE(aButton.hovered);
    scene.Destroy(b);
    route();
    a.Get<RectTransform>()->anchoredPosition = {0, 300};
    route();
    EXPECT_TRUE(aButton.hovered);

    // A press that ends without a release (the mouse let go outside the window) leaves nothing pressed.
    down(onA);
    EXPECT_TRUE(aButton.pressed);
    services.input.pointerHeld = false;
    route();
    EXPECT_FALSE(aButton.pressed);
    services.input.pointerInWindow = false;
    route();
    EXPECT_FALSE(aButton.hovered);
}

TEST_F(UiFixture, AButtonDestroyedWhilePressedIsNeverClicked) {
    auto& a = box("A", nullptr, {0, 0}, {300, 150});
    int clicks = 0;
    a.Add<UiButton>().onClick = [&] { ++clicks; };
    UiInputRouter router;
    Input& input = services.input;
    input.pointerPosition = screen(540, 960);
    input.pointerHeld = input.pointerPressed = true;
    router.Route(scene, input, services.camera);
    input.EndFrame();
    scene.Destroy(a);
    scene.Frame(0.016f);
    auto& again = box("A", nullptr, {0, 0}, {300, 150});
    again.Add<UiButton>().onClick = [&] { ++clicks; };
    input.pointerHeld = false;
    input.pointerReleased = true;
    router.Route(scene, input, services.camera);
    EXPECT_EQ(clicks, 0);
}

// Records what the router hands a slider-like widget.
class RecordingHandler : public Component, public UiPointerHandler {
public:
    std::vector<std::string> events;
    void OnPointerDown(Vec2 p) override { events.push_back("down " + std::to_string(int(p.x))); }
    void OnDrag(Vec2 p) override { events.push_back("drag " + std::to_string(int(p.x))); }
    void OnPointerUp(Vec2 p) override { events.push_back("up " + std::to_string(int(p.x))); }
    void OnPointerClick(Vec2 p) override { events.push_back("click " + std::to_string(int(p.x))); }
};

TEST_F(UiFixture, PointerHandlersGetPressDragReleaseAndClick) {
    auto& slider = widget("Slider", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 100});
    auto& handler = slider.Add<RecordingHandler>();
    box("Knob", &slider, {0, 0}, {100, 100});  // the hit lands on the knob; the slider takes it
    UiInputRouter router;
    Input& input = services.input;
    auto step = [&](float x, bool down, bool up) {
        input.pointerPosition = {x, 480};
        if (down) input.pointerHeld = input.pointerPressed = true;
        if (up) {
            input.pointerHeld = false;
            input.pointerReleased = true;
        }
        router.Route(scene, input, services.camera);
        input.EndFrame();
    };
    step(270, true, false);
    step(280, false, false);
    step(280, false, false);  // no movement, no drag
    step(500, false, false);  // dragged off the knob: still the slider's drag
    step(500, false, true);
    EXPECT_EQ(handler.events, (std::vector<std::string>{"down 270", "drag 280", "drag 500", "up 500"}));
    handler.events.clear();
    step(270, true, false);
    step(270, false, true);
    EXPECT_EQ(handler.events, (std::vector<std::string>{"down 270", "up 270", "click 270"}));
}

TEST_F(UiFixture, TheCanvasObjectIsHitLikeItsWidgetsAndItsGroupRulesThemAll) {
    auto& below = scene.Create("BelowCanvas");
    below.Add<Canvas>().sortingOrder = -1;
    auto& under = box("Under", &below, {0, 0}, {1080, 1920});
    auto& button = box("Button", nullptr, {0, 0}, {200, 100});
    const Vec2 centre = screen(540, 960), corner = screen(10, 10);
    EXPECT_EQ(UiHitTest(scene, services.camera, corner), &under);

    // A target on the canvas's own object covers the whole screen, below its widgets.
    canvasObject->Add<UiImage>();
    EXPECT_EQ(UiHitTest(scene, services.camera, corner), canvasObject);
    EXPECT_EQ(UiHitTest(scene, services.camera, centre), &button);

    // A group there that lets input through, or hides everything, passes the hit to the canvas below.
    auto& group = canvasObject->Add<UiGroup>();
    group.blocksRaycasts = false;
    EXPECT_EQ(UiHitTest(scene, services.camera, centre), &under);
    group.blocksRaycasts = true;
    group.alpha = 0;
    EXPECT_EQ(UiHitTest(scene, services.camera, centre), &under);
    group.alpha = 0.5f;
    EXPECT_EQ(UiHitTest(scene, services.camera, centre), &button);
}

TEST_F(UiFixture, MasksClipHitsToTheirRectangle) {
    auto& view = box("View", nullptr, {0, 0}, {400, 400});
    view.Add<UiMask>();
    auto& content = box("Content", &view, {0, 300}, {400, 400});  // half of it sticks out above the view
    const Vec2 inside = screen(540, 960 + 150), outside = screen(540, 960 + 350);
    EXPECT_EQ(UiHitTest(scene, services.camera, inside), &content);
    EXPECT_EQ(UiHitTest(scene, services.camera, outside), nullptr);
    UiPlacement p;
    ASSERT_TRUE(PlaceUi(content, services.camera, p));
    ASSERT_TRUE(p.clipped);
    expectRect(p.clip, {340, 760, 400, 400}, "clip");
    view.Get<UiMask>()->enabled = false;
    EXPECT_EQ(UiHitTest(scene, services.camera, outside), &content);
}

}  // namespace
}  // namespace lumkin
