// One of each view and widget drawn by the software renderer and compared with the picture committed
// beside this test. LUMKIN_UPDATE_EXPECTED=1 rewrites the picture after a deliberate change.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/Game.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/Views.h"
#include "platform/sdl/SdlRenderer.h"
#include "tests/TestSupport.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 360;
constexpr int kHeight = 640;

// A content folder with the test's own images, a bitmap made here, and the build's fonts.
fs::path makeContent() {
    const fs::path dir = fs::path(LUMKIN_BINARY_DIR) / "test-sdl-content";
    fs::create_directories(dir / "Images");
    fs::create_directories(dir / "Fonts");
    for (const char* name : {"badge.svg", "arrow.svg"}) {
        fs::copy_file(fs::path(LUMKIN_SOURCE_DIR) / "tests/sdl/images" / name, dir / "Images" / name,
                      fs::copy_options::overwrite_existing);
    }
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        fs::copy_file(fs::path(LUMKIN_CONTENT_DIR) / "Fonts" / name, dir / "Fonts" / name,
                      fs::copy_options::overwrite_existing);
    }
    // A 4 x 4 checker bitmap, so the PNG path is drawn too.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) px[y * (s->pitch / 4) + x] = ((x + y) % 2) ? 0xFFE04040u : 0xFF40E0E0u;
    }
    IMG_SavePNG(s, (dir / "Images/checker.png").c_str());
    SDL_FreeSurface(s);
    return dir;
}

void buildScene(Scene& scene) {
    auto& background = scene.Create("Background");
    auto& bg = background.Add<SpriteView>();
    bg.sprite = "Images/checker";
    bg.size = {5.6f, 10.0f};
    bg.color = {0.25f, 0.25f, 0.3f, 1};
    bg.sorting = {SortingLayer::Background, 0};

    auto& badge = scene.Create("Badge");
    badge.transform.localPosition = {-1.2f, 3.0f, 0};
    badge.transform.localRotation = 20;
    auto& bv = badge.Add<SpriteView>();
    bv.sprite = "Images/badge";
    bv.size = {1.6f, 1.6f};
    bv.sorting = {SortingLayer::Numbers, 0};

    // Drawn before the badge although created later: a lower layer.
    auto& arrow = scene.Create("Arrow");
    arrow.transform.localPosition = {-0.8f, 3.0f, 0};
    auto& av = arrow.Add<SpriteView>();
    av.sprite = "Images/arrow";
    av.size = {2.4f, 1.2f};
    av.color = {0.4f, 0.6f, 1.0f, 0.8f};
    av.sorting = {SortingLayer::Board, 0};

    auto& hidden = scene.Create("Hidden");
    hidden.Add<SpriteView>().sprite = "Images/badge";
    hidden.SetActive(false);

    auto& board = scene.Create("Board");
    board.transform.localPosition = {-2.0f, 0.0f, 0};
    board.transform.localScale = {0.8f, 0.8f, 1};
    auto addLine = [&](const char* name, Vec3 a, Vec3 b, Vec4 frequency, Color c0, Color c1) {
        auto& o = scene.Create(name, &board);
        auto& l = o.Add<LineStripView>();
        l.points = {a, b};
        l.startColor = c0;
        l.endColor = c1;
        l.width = 0.12f;
        l.SetVector("_Frequency", frequency);
    };
    const Color yellow{1, 1, 0.39215687f, 1};
    addLine("Plain", {0.4f, 2.1f, 0}, {3.6f, 2.1f, 0}, {}, yellow, yellow);
    addLine("Tentative", {0.4f, 1.9f - 0.4f, 0}, {3.6f, 1.5f, 0}, {4, 0, 0, 0}, yellow, yellow);
    addLine("Vertical", {-0.1f, 1.0f, 0}, {-0.1f, -2.6f, 0}, {0, 4, 0, 0}, {1, 0, 0, 1}, {1, 0, 0, 1});
    addLine("Gradient", {0.4f, -0.5f, 0}, {3.6f, -0.5f, 0}, {}, {0, 1, 0, 1}, {0, 0, 1, 0.3f});

    auto& strip = scene.Create("WorldStrip");
    strip.transform.localPosition = {100, 100, 0};  // ignored: the points are in world space
    auto& ws = strip.Add<LineStripView>();
    ws.useWorldSpace = true;
    ws.points = {{0.2f, -1.0f, 0}, {1.2f, -2.2f, 0}, {2.2f, -1.0f, 0}};
    ws.startColor = {1, 0.5f, 0, 1};
    ws.endColor = {1, 0.5f, 0, 1};
    ws.width = 0.08f;

    auto& comet = scene.Create("Comet");
    auto& trail = comet.Add<TrailView>();
    trail.startColor = {0.6f, 0.9f, 1, 1};
    trail.endColor = {0.6f, 0.9f, 1, 0};
    trail.time = 0.5f;
    trail.width = 0.25f;
    auto& head = comet.Add<SpriteView>();
    head.sprite = "Images/badge";
    head.size = {0.3f, 0.3f};
    head.sorting = {SortingLayer::Creatures, 0};

    auto& glow = scene.Create("Glow");
    glow.transform.localPosition = {1.5f, 3.2f, 0};
    auto& pl = glow.Add<Light2D>();
    pl.color = {1, 1, 0.39215687f, 1};
    pl.intensity = 1.5f;
    pl.radius = 0.9f;

    auto& bar = scene.Create("Bar");
    auto& poly = bar.Add<Light2D>();
    poly.shape = Light2D::Shape::Polygon;
    poly.color = {0.5f, 0.8f, 1, 1};
    poly.intensity = 0.6f;
    poly.falloff = 0.25f;
    poly.shapePath = {{-2.0f, -3.3f, 0}, {2.0f, -3.3f, 0}, {2.0f, -3.0f, 0}, {-2.0f, -3.0f, 0}};

    auto& canvasObject = scene.Create("Canvas");
    canvasObject.Add<Canvas>();
    auto& panel = scene.Create("Panel", &canvasObject);
    auto& prt = panel.Add<RectTransform>();
    prt.anchorMin = {0, 0};
    prt.anchorMax = {1, 0};
    prt.pivot = {0.5f, 0};
    prt.sizeDelta = {-80, 300};
    prt.anchoredPosition = {0, 40};
    panel.Add<UiImage>().color = {0.1f, 0.1f, 0.15f, 0.85f};

    auto& title = scene.Create("Title", &panel);
    auto& trt = title.Add<RectTransform>();
    trt.anchorMin = {0, 1};
    trt.anchorMax = {1, 1};
    trt.pivot = {0.5f, 1};
    trt.sizeDelta = {-40, 90};
    auto& tt = title.Add<UiText>();
    tt.text = "Lumkin Isles";
    tt.fontSize = 64;
    tt.bold = true;

    auto& button = scene.Create("Button", &panel);
    auto& brt = button.Add<RectTransform>();
    brt.anchorMin = {0, 0};
    brt.anchorMax = {0, 0};
    brt.pivot = {0, 0};
    brt.anchoredPosition = {40, 30};
    brt.sizeDelta = {420, 130};
    button.Add<UiImage>().color = {0.3f, 0.6f, 0.3f, 1};
    button.Add<UiButton>().pressed = true;  // the pressed look
    auto& label = scene.Create("Label", &button);
    auto& lrt = label.Add<RectTransform>();
    lrt.anchorMin = {0, 0};
    lrt.anchorMax = {1, 1};
    lrt.sizeDelta = {0, 0};
    auto& lt = label.Add<UiText>();
    lt.text = "Continue";
    lt.fontSize = 48;

    auto& faded = scene.Create("Faded", &panel);
    faded.Add<UiGroup>().alpha = 0.5f;
    auto& frt = faded.Add<RectTransform>();
    frt.anchorMin = {1, 0};
    frt.anchorMax = {1, 0};
    frt.pivot = {1, 0};
    frt.anchoredPosition = {-40, 30};
    frt.sizeDelta = {130, 130};
    auto& icon = faded.Add<UiImage>();
    icon.sprite = "Images/arrow";
    icon.preserveAspect = true;
    icon.color = {1, 0.8f, 0.2f, 1};

    auto& left = scene.Create("Left", &faded);
    auto& lrt2 = left.Add<RectTransform>();
    lrt2.anchorMin = {0, 0};
    lrt2.anchorMax = {0, 0};
    lrt2.pivot = {1, 0};
    lrt2.anchoredPosition = {-20, 0};
    lrt2.sizeDelta = {400, 60};
    auto& lt2 = left.Add<UiText>();
    lt2.text = "right aligned";
    lt2.fontSize = 40;
    lt2.alignment = TextAlign::Right;

    // A masked view whose content sticks out: only the part inside is drawn.
    auto& view = scene.Create("View", &canvasObject);
    auto& vrt = view.Add<RectTransform>();
    vrt.anchorMin = {1, 1};
    vrt.anchorMax = {1, 1};
    vrt.pivot = {1, 1};
    vrt.anchoredPosition = {-40, -720};
    vrt.sizeDelta = {420, 140};
    view.Add<UiImage>().color = {0.2f, 0.1f, 0.3f, 0.9f};
    view.Add<UiMask>();
    auto& inner = scene.Create("Inner", &view);
    auto& irt = inner.Add<RectTransform>();
    irt.anchoredPosition = {-60, 40};
    irt.sizeDelta = {700, 140};
    auto& it = inner.Add<UiText>();
    it.text = "scrolled out of view";
    it.fontSize = 56;
    it.color = {1, 0.9f, 0.6f, 1};
}

struct Pixels {
    int width = 0, height = 0;
    std::vector<Uint32> argb;
};

Pixels readPixels(SDL_Surface* s) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    Pixels p{c->w, c->h, {}};
    for (int y = 0; y < c->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(c->pixels) + y * c->pitch);
        p.argb.insert(p.argb.end(), row, row + c->w);
    }
    SDL_FreeSurface(c);
    return p;
}

// Saves what the canvas drew beside the build and compares it with tests/sdl/expected/NAME.png.
// LUMKIN_UPDATE_EXPECTED=1 rewrites the expected picture.
void expectMatchesPicture(SoftwareCanvas& canvas, const std::string& name) {
    const fs::path actual = fs::path(LUMKIN_BINARY_DIR) / (name + "-actual.png");
    std::string error;
    ASSERT_TRUE(canvas.SavePng(actual.string(), &error)) << error;
    const fs::path expected = fs::path(LUMKIN_SOURCE_DIR) / "tests/sdl/expected" / (name + ".png");
    if (const char* update = std::getenv("LUMKIN_UPDATE_EXPECTED"); update && std::string(update) == "1") {
        fs::create_directories(expected.parent_path());
        fs::copy_file(actual, expected, fs::copy_options::overwrite_existing);
    }
    SDL_Surface* want = IMG_Load(expected.c_str());
    ASSERT_NE(want, nullptr) << "no expected picture at " << expected << "; the drawn one is " << actual;
    const Pixels a = readPixels(canvas.Surface());
    const Pixels b = readPixels(want);
    SDL_FreeSurface(want);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    constexpr int kTolerance = 4;  // per channel, out of 255
    int worst = 0;
    size_t off = 0;
    for (size_t i = 0; i < a.argb.size(); ++i) {
        int d = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            d = std::max(d, std::abs(int((a.argb[i] >> shift) & 0xFF) - int((b.argb[i] >> shift) & 0xFF)));
        }
        worst = std::max(worst, d);
        if (d > kTolerance) ++off;
    }
    EXPECT_EQ(off, 0u) << "pixels beyond the tolerance; worst channel difference " << worst << "; see " << actual;
}

TEST(VisualScene, MatchesTheCommittedPicture) {
    Services services;
    services.camera.SetScreenSize(kWidth, kHeight);
    services.resources.contentDir = makeContent();
    Scene scene(services);
    buildScene(scene);
    scene.Start();
    // The comet moves along an arc; the trail samples it every frame.
    SceneObject& comet = *scene.Find("Comet");
    for (int i = 0; i <= 30; ++i) {
        const float a = float(i) / 30.0f * 2.0f;
        comet.transform.localPosition = {1.8f * std::cos(a), 1.0f + 1.2f * std::sin(a), 0};
        scene.Frame(1.0f / 60.0f);
    }
    ASSERT_GE(comet.Get<TrailView>()->Samples().size(), 20u);

    SoftwareCanvas canvas(kWidth, kHeight, services.resources);
    ASSERT_TRUE(canvas.Ok()) << SDL_GetError();
    canvas.Draw(scene, services.camera, services.time.GameTime());
    // Every label was rendered once; drawing the same frame again renders no text.
    const uint64_t renders = canvas.Renderer().TextRenders();
    EXPECT_EQ(renders, 4u);
    canvas.Draw(scene, services.camera, services.time.GameTime());
    EXPECT_EQ(canvas.Renderer().TextRenders(), renders);
    expectMatchesPicture(canvas, "visual-scene");
}

// The menus' look: every widget of the gallery, a button held, one under the mouse, one switched off,
// both switch states, a slider, and a page of rich text with links in a clipped scroll view.
TEST(WidgetGallery, MatchesTheCommittedPicture) {
    testing::TempDir data("gallery-picture");
    GameOptions options = testing::ContentGameOptions(data.path());
    options.gallery = true;
    options.width = kWidth;
    options.height = kHeight;
    Game game(options);
    game.Start();
    for (int i = 0; i < 3; ++i) game.Step(1.0f / 60.0f);
    game.scene->Find("Gallery Back Button")->Get<UiButton>()->pressed = true;
    game.scene->Find("Gallery Close Button")->Get<UiButton>()->hovered = true;
    SoftwareCanvas canvas(kWidth, kHeight, game.services.resources);
    ASSERT_TRUE(canvas.Ok()) << SDL_GetError();
    canvas.Draw(*game.scene, game.services.camera, game.services.time.GameTime());
    expectMatchesPicture(canvas, "widget-gallery");
}

// What the software renderer keeps scaled (panels, upright sprites, the backdrops) and the copies it
// blends itself (tinted or fading sprites, pictures and labels, a backdrop fading over black or over
// another) are drawn as SDL draws them afresh: pixel for pixel, on the gallery's panels and the scene's
// sprites, on a surface with alpha and on one without, as a window's.
TEST(SoftwareDrawing, KeptScalingDrawsTheSamePixels) {
    auto drawBothWays = [](const Scene& scene, const Camera& camera, double now, const Resources& resources) {
        for (const bool withAlpha : {true, false}) {
            SCOPED_TRACE(withAlpha ? "ARGB8888" : "XRGB8888");
            SoftwareCanvas kept(camera.screenWidth, camera.screenHeight, resources, withAlpha);
            SoftwareCanvas fresh(camera.screenWidth, camera.screenHeight, resources, withAlpha);
            ASSERT_TRUE(kept.Ok() && fresh.Ok()) << SDL_GetError();
            fresh.Renderer().KeepScaledDrawing(false);
            // The second frame copies what the first one kept.
            for (int i = 0; i < 2; ++i) {
                kept.Draw(scene, camera, now);
                fresh.Draw(scene, camera, now);
            }
            EXPECT_GT(kept.Renderer().KeptScaledCount(), 0u);
            EXPECT_GT(kept.Renderer().OwnCopies(), 0u);
            EXPECT_EQ(fresh.Renderer().KeptScaledCount(), 0u);
            EXPECT_EQ(fresh.Renderer().OwnCopies(), 0u);
            // The fourth byte of an XRGB pixel is padding, which nothing shows; SDL's own blitters
            // leave different values there.
            const SDL_Surface* a = kept.Surface();
            const SDL_Surface* b = fresh.Surface();
            ASSERT_EQ(a->pitch, b->pitch);
            size_t differing = 0;
            for (int y = 0; y < a->h; ++y) {
                const auto* ra = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
                const auto* rb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
                for (int x = 0; x < a->w * 4; ++x) differing += (withAlpha || x % 4 != 3) && ra[x] != rb[x];
            }
            EXPECT_EQ(differing, 0u);
        }
    };
    {
        testing::TempDir data("kept-scaling");
        GameOptions options = testing::ContentGameOptions(data.path());
        options.gallery = true;
        options.width = kWidth;
        options.height = kHeight;
        Game game(options);
        game.Start();
        for (int i = 0; i < 3; ++i) game.Step(1.0f / 60.0f);
        drawBothWays(*game.scene, game.services.camera, game.services.time.GameTime(), game.services.resources);
        // The whole gallery fading, as a menu does when a puzzle opens: every picture, panel and label
        // see-through.
        int fading = 0;
        for (const auto& root : game.scene->Roots()) {
            if (!root->Get<Canvas>()) continue;
            UiGroup* group = root->Get<UiGroup>();
            (group ? *group : root->Add<UiGroup>()).alpha = 0.45f;
            ++fading;
        }
        ASSERT_GT(fading, 0);
        drawBothWays(*game.scene, game.services.camera, game.services.time.GameTime(), game.services.resources);
    }
    Services services;
    services.camera.SetScreenSize(kWidth, kHeight);
    services.resources.contentDir = makeContent();
    Scene scene(services);
    buildScene(scene);
    // The backdrop half faded in over the cleared screen, covering all of it (so it is kept and copied
    // darkened) and bright enough for every channel to show an error of one step in its darkening.
    SpriteView& backdrop = *scene.Find("Background")->Get<SpriteView>();
    backdrop.size = {6.0f, 10.5f};
    backdrop.color = {0.95f, 0.9f, 1.0f, 0.55f};
    scene.Start();
    scene.Frame(1.0f / 60.0f);
    drawBothWays(scene, services.camera, services.time.GameTime(), services.resources);
    // Tinted and see-through sprites kept at their size are blended by the renderer itself: the same
    // bytes as SDL's blend, over the backdrop and over each other.
    const Color tints[] = {{1, 1, 1, 0.5f}, {0.3f, 0.8f, 0.55f, 1}, {0.9f, 0.4f, 0.1f, 0.35f}, {1, 1, 1, 0.01f}};
    for (const Color& tint : tints) {
        SCOPED_TRACE(::testing::Message() << tint.r << " " << tint.g << " " << tint.b << " " << tint.a);
        scene.Find("Badge")->transform.localRotation = 0;  // upright, so kept, and over the arrow
        scene.Find("Badge")->Get<SpriteView>()->color = tint;
        scene.Find("Arrow")->Get<SpriteView>()->color = tint;
        drawBothWays(scene, services.camera, services.time.GameTime(), services.resources);
    }
    // A second backdrop fading over the first, as day and night do.
    auto& day = scene.Create("Day").Add<SpriteView>();
    day.sprite = "Images/checker";
    day.size = backdrop.size;
    day.color = {0.9f, 0.7f, 0.5f, 0.4f};
    day.sorting = {SortingLayer::Background, 1};
    for (const float under : {0.55f, 1.0f}) {
        SCOPED_TRACE(::testing::Message() << "under " << under);
        backdrop.color.a = under;
        drawBothWays(scene, services.camera, services.time.GameTime(), services.resources);
    }
}

}  // namespace
}  // namespace lumkin
