// The night pictures lie behind the board: everywhere a number can stand, the board's warm digits and
// lines must keep a contrast of at least 4.5:1 against them, in portrait and in landscape crops. The
// marks that carry a meaning keep at least 3:1 against what is around them by day and by night.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "board/KeyboardController.h"
#include "board/LineController.h"
#include "board/NumberController.h"
#include "platform/UiFocus.h"
#include "scenery/BackgroundController.h"

namespace lumkin {
namespace {

double linear(double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(double r, double g, double b) {
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// Straight (not premultiplied) sRGB channels from 0 to 1, as the renderer blends them.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgba over(const Rgba& top, const Rgba& below) {
    return {top.r * top.a + below.r * (1 - top.a), top.g * top.a + below.g * (1 - top.a),
            top.b * top.a + below.b * (1 - top.a), 1};
}

double contrast(const Rgba& x, const Rgba& y) {
    const double lx = luminance(x.r * 255, x.g * 255, x.b * 255), ly = luminance(y.r * 255, y.g * 255, y.b * 255);
    return (std::max(lx, ly) + 0.05) / (std::min(lx, ly) + 0.05);
}

Rgba rgba(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

SDL_Surface* loadPicture(const std::string& name, int w, int h) {
    const std::string path = std::string(LUMKIN_CONTENT_DIR) + "/" + name + ".svg";
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return s;
}

Rgba pixel(const SDL_Surface* s, int x, int y) {
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
}

// Every pixel of a 500 x 500 crop of the picture where the board or a menu can lie.
void forEachBehindBoard(const SDL_Surface* s, const std::function<void(const Rgba&)>& visit) {
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            const bool portrait = x >= s->w * 0.22 && x <= s->w * 0.78 && y >= s->h * 0.1;
            const bool landscape = y >= s->h * 0.22 && y <= s->h * 0.78;
            if (portrait || landscape) visit(pixel(s, x, y));
        }
    }
}

// A mark drawn over its own rim: the colour of its stroke and of the rim right around it.
struct Mark {
    const char* name;
    Rgba stroke;
    Rgba rim;
};

// A number that marks an error, as drawn: its red digit or ring over its dark rim, both rasterised at
// the smallest and the largest size a board shows them. Each pixel right beside the stroke's solid
// core, as (the sprite's alpha, the rim's alpha) there.
struct ErrorSprite {
    std::string name;
    std::vector<std::pair<double, double>> around;
};

std::vector<ErrorSprite> errorSprites() {
    std::vector<ErrorSprite> sprites;
    std::vector<std::pair<std::string, std::string>> pictures;
    for (int digit = 1; digit <= 8; ++digit) {
        pictures.emplace_back("Images/number-" + std::to_string(digit),
                              "Images/number-" + std::to_string(digit) + "-rim");
    }
    pictures.emplace_back("Images/number-satisfied", "Images/number-satisfied-rim");
    // An 11 x 16 board on a 540 x 960 screen, and a 7 x 10 one on 1080 x 1920.
    for (const int size : {36, 108}) {
        for (const auto& [sprite, rim] : pictures) {
            SDL_Surface* s = loadPicture(sprite, size, size);
            SDL_Surface* r = loadPicture(rim, size, size);
            EXPECT_NE(s, nullptr) << sprite;
            EXPECT_NE(r, nullptr) << rim;
            if (!s || !r) continue;
            ErrorSprite e{sprite + " at " + std::to_string(size) + " px", {}};
            // The stroke as drawn (more than half covered; the faint glow is not), and around it each
            // pixel outside it beside one of its pixels.
            const auto drawn = [&](int x, int y) {
                return x >= 0 && y >= 0 && x < size && y < size && pixel(s, x, y).a >= 0.3;
            };
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    if (!drawn(x, y) && (drawn(x - 1, y) || drawn(x + 1, y) || drawn(x, y - 1) || drawn(x, y + 1))) {
                        e.around.emplace_back(pixel(s, x, y).a, pixel(r, x, y).a);
                    }
                }
            }
            EXPECT_FALSE(e.around.empty()) << e.name << ": no solid core";
            sprites.push_back(std::move(e));
            SDL_FreeSurface(s);
            SDL_FreeSurface(r);
        }
    }
    return sprites;
}

TEST(BackdropContrast, MarksStandOutByDayAndByNight) {
    const Rgba halo = rgba(LineController::HALO_COLOR);
    std::vector<Mark> marks = {
        {"line and try-mode strand", rgba(LineController::COLOR), halo},
        {"error strand", rgba(LineController::ERROR_COLOR), halo},
        {"error cross", rgba(NumberController::ERROR_COLOR), halo},
        {"cursor ring", rgba(KeyboardController::RING_COLOR), halo},
        {"armed cursor ring", rgba(KeyboardController::ARMED_RING_COLOR), halo},
    };
    // The focus rings as drawn: across their middle row, the light stroke and the dark rims either side.
    const struct {
        const char* name;
        int size, rimOut, light, rimIn;
    } rings[] = {{UiFocus::ROUND_SPRITE, 256, 2, 9, 16}, {UiFocus::FRAME_SPRITE, 64, 1, 5, 8}};
    for (const auto& ring : rings) {
        SDL_Surface* s = loadPicture(ring.name, ring.size, ring.size);
        ASSERT_NE(s, nullptr) << ring.name;
        const int y = ring.size / 2;
        marks.push_back({ring.name, pixel(s, ring.light, y), pixel(s, ring.rimOut, y)});
        marks.push_back({ring.name, pixel(s, ring.light, y), pixel(s, ring.rimIn, y)});
        EXPECT_GT(pixel(s, ring.light, y).a, 0.9) << ring.name << ": the light stroke is not where it is looked for";
        SDL_FreeSurface(s);
    }
    const std::vector<ErrorSprite> sprites = errorSprites();
    for (const auto& [world, pictures] : BackgroundController::PICTURES) {
        for (const std::string& picture : {pictures.first, pictures.second}) {
            SCOPED_TRACE(picture);
            SDL_Surface* s = loadPicture(picture, 500, 500);
            ASSERT_NE(s, nullptr);
            std::vector<double> worst(marks.size(), 1e9);
            // Each channel at its brightest anywhere behind the board: no pixel there is brighter in any
            // channel, so a dark rim over it is the lightest it can be beside the red.
            Rgba brightest{0, 0, 0, 1};
            forEachBehindBoard(s, [&](const Rgba& backdrop) {
                for (size_t i = 0; i < marks.size(); ++i) {
                    const Rgba rim = over(marks[i].rim, backdrop);
                    worst[i] = std::min(worst[i], contrast(over(marks[i].stroke, rim), rim));
                }
                brightest = {std::max(brightest.r, backdrop.r), std::max(brightest.g, backdrop.g),
                             std::max(brightest.b, backdrop.b), 1};
            });
            SDL_FreeSurface(s);
            for (size_t i = 0; i < marks.size(); ++i) EXPECT_GE(worst[i], 3.0) << marks[i].name;
            // The red digit and ring of an error, their core against each pixel beside it.
            const Rgba red = rgba(NumberController::ERROR_COLOR);
            for (const ErrorSprite& sprite : sprites) {
                double least = 1e9;
                for (const auto& [spriteAlpha, rimAlpha] : sprite.around) {
                    const Rgba rim = over({halo.r, halo.g, halo.b, halo.a * rimAlpha}, brightest);
                    least = std::min(least, contrast(red, over({red.r, red.g, red.b, spriteAlpha}, rim)));
                }
                EXPECT_GE(least, 3.0) << sprite.name;
            }
        }
    }
}

TEST(BackdropContrast, TheBoardReadsOnEveryNight) {
    const Color ink = NumberController::COLOR;
    const double inkL = luminance(ink.r * 255.0, ink.g * 255.0, ink.b * 255.0);
    constexpr int kSize = 500;
    for (const auto& [world, pictures] : BackgroundController::PICTURES) {
        SCOPED_TRACE(world);
        const std::string path = std::string(LUMKIN_CONTENT_DIR) + "/" + pictures.second + ".svg";
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        ASSERT_NE(rw, nullptr) << path;
        SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, kSize, kSize);
        SDL_RWclose(rw);
        ASSERT_NE(raw, nullptr);
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        double worst = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // A 9:16 screen shows the middle 56 % of the width below the bar; a 16:9 one the
                // middle 56 % of the height.
                const bool portrait = x >= kSize * 0.22 && x <= kSize * 0.78 && y >= kSize * 0.1;
                const bool landscape = y >= kSize * 0.22 && y <= kSize * 0.78;
                if (!portrait && !landscape) continue;
                const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
                worst = std::max(worst, luminance(p[0], p[1], p[2]));
            }
        }
        SDL_FreeSurface(s);
        EXPECT_GE((inkL + 0.05) / (worst + 0.05), 4.5);
    }
}

}  // namespace
}  // namespace lumkin
