// The board's strands drawn by the software renderer and read in greyscale over a bright day sky and a
// dark night: each stroke stands out from the rim around it, and a plain, an error and a try-mode
// strand are told apart by their shape alone (a wave, a broken stroke), measured across the stroke.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/LineController.h"
#include "content/Scene.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Views.h"
#include "platform/sdl/SdlRenderer.h"
#include "shell/MediationController.h"

namespace lumkin {
namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;
// Grid units on screen: 48 pixels, as a large board on a phone.
constexpr float kBoardScale = 0.75f;

double linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double ratio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The picture as relative luminance, the grey a greyscale shot keeps.
struct Grey {
    int width = 0, height = 0;
    std::vector<double> l;
    double at(int x, int y) const { return l[size_t(y) * size_t(width) + size_t(x)]; }
};

Grey greyOf(SDL_Surface* surface) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    Grey g{c->w, c->h, {}};
    for (int y = 0; y < c->h; ++y) {
        for (int x = 0; x < c->w; ++x) {
            const Uint8* p = static_cast<const Uint8*>(c->pixels) + y * c->pitch + x * 4;
            g.l.push_back(0.2126 * linear(p[0] / 255.0) + 0.7152 * linear(p[1] / 255.0) +
                          0.0722 * linear(p[2] / 255.0));
        }
    }
    SDL_FreeSurface(c);
    return g;
}

// What the columns across a strand show.
struct Stroke {
    // Columns where the strand leaves a trace against the backdrop, of those looked at.
    double inked = 0;
    // The contrast between the middle of the stroke and the darkest pixel around it, in the median
    // column of those where the stroke is whole (not a dash's end).
    double coreToRim = 0;
    // How far the middle of the trace moves up and down along the strand, in pixels.
    double wander = 0;
};

Stroke measure(const Grey& g, double backdrop, int x0, int x1, int yMiddle, int reach) {
    struct Column {
        double weight, centre, contrast;
    };
    std::vector<Column> inked;
    for (int x = x0; x <= x1; ++x) {
        double rim = 1, weight = 0, centre = 0;
        for (int y = yMiddle - reach; y <= yMiddle + reach; ++y) {
            const double v = g.at(x, y);
            rim = std::min(rim, v);
            // Weighted by how far a pixel stands out from the backdrop, past a faint edge.
            const double w = std::max(0.0, ratio(v, backdrop) - 1.5);
            weight += w;
            centre += w * y;
        }
        if (weight <= 0) continue;
        centre /= weight;
        inked.push_back({weight, centre, ratio(g.at(x, int(std::lround(centre))), rim)});
    }
    Stroke s;
    s.inked = double(inked.size()) / double(x1 - x0 + 1);
    if (inked.empty()) return s;
    double most = 0;
    for (const Column& c : inked) most = std::max(most, c.weight);
    std::vector<double> contrasts;
    double lowest = 1e9, highest = -1e9;
    for (const Column& c : inked) {
        if (c.weight < most * 0.5) continue;
        contrasts.push_back(c.contrast);
        lowest = std::min(lowest, c.centre);
        highest = std::max(highest, c.centre);
    }
    std::nth_element(contrasts.begin(), contrasts.begin() + long(contrasts.size() / 2), contrasts.end());
    s.coreToRim = contrasts[contrasts.size() / 2];
    s.wander = highest - lowest;
    return s;
}

TEST(GreyscaleMarks, StrandsReadWithoutColourByDayAndByNight) {
    const struct {
        const char* name;
        Color sky;
    } backdrops[] = {{"day", {0.78f, 0.86f, 0.96f, 1.0f}}, {"night", {0.08f, 0.10f, 0.18f, 1.0f}}};
    for (const auto& backdrop : backdrops) {
        SCOPED_TRACE(backdrop.name);
        Services services;
        services.camera.SetScreenSize(kWidth, kHeight);
        Scene scene(services);
        auto& sky = scene.Create("Sky").Add<LineStripView>();
        sky.useWorldSpace = true;
        sky.points = {{-10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}};
        sky.width = 20.0f;
        sky.startColor = sky.endColor = backdrop.sky;
        sky.sorting = {SortingLayer::Background, 0};
        // The board's own line template, under a board object as the game makes it, with the bus and
        // the sound effects the board asks for.
        scene.Create("State").Add<MediationController>();
        scene.Create("Audio");
        BuildAudioContent(scene);
        SceneObject& board = scene.Create("Puzzle");
        board.transform.localScale = {kBoardScale, kBoardScale, 1.0f};
        BuildBoardContent(scene);
        struct Strand {
            const char* name;
            float y;
            bool error;
            int tryCount;
        };
        const Strand strands[] = {{"plain", 3.0f, false, 0}, {"error", 0.0f, true, 0}, {"try", -3.0f, false, 1}};
        for (const Strand& strand : strands) {
            auto* line = scene.Instantiate("Prefabs/Line", &board).Get<LineController>();
            ASSERT_NE(line, nullptr);
            line->From = {-3.0f, strand.y};
            line->To = {3.0f, strand.y};
            line->Count = 1 - strand.tryCount;
            line->TryCount = strand.tryCount;
            line->Error = strand.error;
        }
        scene.Start();
        scene.Frame(1.0f / 60.0f);
        SoftwareCanvas canvas(kWidth, kHeight, services.resources);
        ASSERT_TRUE(canvas.Ok()) << SDL_GetError();
        canvas.Draw(scene, services.camera, services.time.GameTime());
        const Grey grey = greyOf(canvas.Surface());

        const double skyGrey = grey.at(2, 2);
        const float unit = services.camera.PixelsPerUnit() * kBoardScale;
        auto column = [&](float gx) { return int(std::lround(kWidth * 0.5f + gx * unit)); };
        auto row = [&](float gy) { return int(std::lround(kHeight * 0.5f - gy * unit)); };
        std::vector<Stroke> seen;
        for (const Strand& strand : strands) {
            SCOPED_TRACE(strand.name);
            // Inside the part of the strand that stops short of the numbers.
            const Stroke s = measure(grey, skyGrey, column(-2.4f), column(2.4f), row(strand.y), int(unit * 0.3f));
            EXPECT_GE(s.coreToRim, 3.0);
            seen.push_back(s);
        }
        // A plain strand is whole and straight, an error strand whole and wavy, a try-mode one broken.
        EXPECT_GT(seen[0].inked, 0.99);
        EXPECT_LT(seen[0].wander, 1.0);
        EXPECT_GT(seen[1].inked, 0.99);
        EXPECT_GT(seen[1].wander, 3.0);
        EXPECT_GT(seen[2].inked, 0.3);
        EXPECT_LT(seen[2].inked, 0.85);
        EXPECT_LT(seen[2].wander, 1.0);
    }
}

}  // namespace
}  // namespace lumkin
