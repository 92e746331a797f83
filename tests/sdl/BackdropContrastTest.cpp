// The night pictures lie behind the board: everywhere a number can stand, the board's warm digits and
// lines must keep a contrast of at least 4.5:1 against them, in portrait and in landscape crops.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board/NumberController.h"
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
