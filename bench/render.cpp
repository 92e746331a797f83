// Drawing one frame of a full board with the software renderer (the headless screenshot path, and a
// floor for the window), and the per-frame UI input routing over many buttons.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/UiLayout.h"
#include "platform/Views.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

namespace fs = std::filesystem;
using namespace lumkin;

// Builds a small content directory with just the image and font the board uses. The process id in
// its name keeps parallel runs apart, and overwriting lets a later call in the same process reuse
// it. A missing source file throws. The caller removes the directory.
fs::path benchContent() {
    const fs::path dir = fs::temp_directory_path() / ("lumkin-bench-render-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Images");
    fs::create_directories(dir / "Fonts");
    fs::copy_file(fs::path(LUMKIN_SOURCE_DIR) / "tests/sdl/images/badge.svg", dir / "Images/badge.svg",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(fs::path(LUMKIN_CONTENT_DIR) / "Fonts/DejaVuSans.ttf", dir / "Fonts/DejaVuSans.ttf",
                  fs::copy_options::overwrite_existing);
    return dir;
}

// A 7 x 7 board: 25 numbers with two sprites each, 40 lines of two strands (a quarter tentative),
// three lights, five trails and a menu bar of ten labelled buttons. Rimmed: every strand on a dark rim,
// as the game draws them.
void buildBoard(Scene& scene, bool rimmed = false) {
    auto& board = scene.Create("Puzzle");
    // Numbers span 0 to 6 in local units; scaled by 0.8 that is 4.8, so the offset of -2.4 centres
    // the board on the origin.
    board.transform.localPosition = {-2.4f, -2.4f, 0};
    board.transform.localScale = {0.8f, 0.8f, 1};
    for (int i = 0; i < 25; ++i) {
        auto& n = scene.Create("Number", &board);
        // Five columns and five rows, 1.5 apart: number 7 is in column 2, row 1, at (3, 1.5).
        n.transform.localPosition = {float(i % 5) * 1.5f, float(i / 5) * 1.5f, 0};
        for (int k = 0; k < 2; ++k) {
            auto& s = n.Add<SpriteView>();
            s.sprite = "Images/badge";
            s.size = {0.9f, 0.9f};
        }
    }
    for (int i = 0; i < 40; ++i) {
        auto& line = scene.Create("Line", &board);
        for (int k = 0; k < 2; ++k) {
            auto& strand = scene.Create(k ? "Line2" : "Line1", &line).Add<LineStripView>();
            // Only five heights exist, so the 40 lines lie eight deep on each row and are drawn
            // over one another. The two strands of a line sit 0.1 above and below the row.
            const float y = float(i % 5) * 1.5f + (k ? -0.1f : 0.1f);
            strand.points = {{0.4f, y, 0}, {5.6f, y, 0}};
            strand.width = 0.08f;
            // The rim is the only difference between the two variants, so their timings can be
            // compared directly.
            if (rimmed) {
                strand.haloColor = {0.02f, 0.016f, 0.06f, 0.9f};
                strand.haloWidth = 0.02f;
            }
            if (i % 4 == 0) strand.SetVector("_Frequency", {4, 0, 0, 0});
        }
    }
    for (int i = 0; i < 3; ++i) {
        auto& light = scene.Create("Light").Add<Light2D>();
        light.radius = 0.8f;
    }
    auto& bar = scene.Create("LineHighlight").Add<Light2D>();
    bar.shape = Light2D::Shape::Polygon;
    bar.shapePath = {{-2, -0.1f, 0}, {2, -0.1f, 0}, {2, 0.1f, 0}, {-2, 0.1f, 0}};
    // A trail needs movement to have a shape; drawBoard provides it before timing starts.
    for (int i = 0; i < 5; ++i) {
        auto& trail = scene.Create("Trail").Add<TrailView>();
        trail.time = 0.5f;
    }
    auto& canvas = scene.Create("Canvas");
    canvas.Add<Canvas>();
    for (int i = 0; i < 10; ++i) {
        auto& b = scene.Create("Button", &canvas);
        auto& rt = b.Add<RectTransform>();
        // Two rows of five: button 7 has x = 2 * 200 - 400 = 0 and y = 800 - 150 = 650. The
        // division i / 5 is on integers and gives the row.
        rt.anchoredPosition = {float(i % 5) * 200 - 400, 800 - float(i / 5) * 150};
        rt.sizeDelta = {180, 120};
        b.Add<UiImage>().color = {0.2f, 0.2f, 0.3f, 0.8f};
        b.Add<UiButton>();
        b.Add<UiText>().text = "Button " + std::to_string(i);
    }
}

void drawBoard(benchmark::State& state, bool rimmed) {
    Services services;
    services.camera.SetScreenSize(540, 960);
    services.resources.contentDir = benchContent();
    Scene scene(services);
    buildBoard(scene, rimmed);
    scene.Start();
    // Thirty frames of 1/60 second make up the trails' half second, so they are laid out along a
    // zigzag before the first timed draw. The trails are moved before each frame so that the frame
    // sees the new position.
    for (int i = 0; i < 30; ++i) {
        for (const auto& o : scene.Roots()) {
            if (o->Name() == "Trail") o->transform.localPosition = {float(i) * 0.1f, float(i % 7) * 0.2f, 0};
        }
        scene.Frame(1.0f / 60.0f);
    }
    // The canvas has the same size as the camera's screen and is made once, outside the loop, so
    // its setup is not timed. The scene does not advance between draws: each iteration draws the
    // same moment.
    SoftwareCanvas canvas(540, 960, services.resources);
    for (auto _ : state) {
        canvas.Draw(scene, services.camera, services.time.GameTime());
        // Makes the compiler treat the drawn pixels as used, so that it cannot drop the writes.
        benchmark::ClobberMemory();
    }
    state.counters["sprite textures"] = double(canvas.Renderer().SpriteTextureCount());
    state.counters["text renders"] = double(canvas.Renderer().TextRenders());
    // Removed only after the last draw, since the canvas was given the resources that point at
    // this directory.
    fs::remove_all(services.resources.contentDir);
}

void BM_DrawBoardSoftware(benchmark::State& state) {
    drawBoard(state, false);
}
BENCHMARK(BM_DrawBoardSoftware)->Unit(benchmark::kMillisecond);

// The same board with its 80 strands each drawn twice, over a dark rim first.
void BM_DrawBoardSoftwareRimmed(benchmark::State& state) {
    drawBoard(state, true);
}
BENCHMARK(BM_DrawBoardSoftwareRimmed)->Unit(benchmark::kMillisecond);

// Times the routing alone: no canvas is made and no content directory is needed. The pointer rests
// at the centre of the 540 x 960 screen and nothing here presses it, so this is the cost of a
// frame without a click.
void BM_RouteUiInput(benchmark::State& state) {
    Services services;
    services.camera.SetScreenSize(540, 960);
    Scene scene(services);
    buildBoard(scene);
    scene.Start();
    UiInputRouter router;
    services.input.pointerPosition = {270, 480};
    for (auto _ : state) router.Route(scene, services.input, services.camera);
}
BENCHMARK(BM_RouteUiInput)->Unit(benchmark::kMicrosecond);

}  // namespace
