// lumkin-icons --svg FILE --out DIR --sizes 16,24,...
// lumkin-icons --svg FILE --web DIR
// Rasterises the game's SVG icon into DIR/<size>x<size>/apps/<name>.png for each size, the layout of
// the hicolor icon theme; with --web, the web page's icons instead: icon-192.png and icon-512.png,
// icon-maskable-512.png and apple-touch-icon.png on the page's colour (those are cut to any shape, or
// shown on black), and favicon.ico. Exit status: 0, or 1 when the icon cannot be read or a file not
// written.

#include <SDL.h>
#include <SDL_image.h>
#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

SDL_Surface* rasterise(const std::string& svg, int size) {
    SDL_RWops* rw = SDL_RWFromFile(svg.c_str(), "rb");
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surface) std::cerr << "lumkin-icons: cannot read " << svg << ": " << SDL_GetError() << std::endl;
    return surface;
}

bool save(SDL_Surface* surface, const std::filesystem::path& file) {
    const bool saved = surface && IMG_SavePNG(surface, file.c_str()) == 0;
    if (surface && !saved) std::cerr << "lumkin-icons: cannot write " << file << ": " << SDL_GetError() << std::endl;
    SDL_FreeSurface(surface);
    return saved;
}

// The icon at `share` of a square of `size` on the page's deep blue, centred.
SDL_Surface* onBackground(const std::string& svg, int size, double share) {
    const int inner = int(size * share + 0.5);
    SDL_Surface* icon = rasterise(svg, inner);
    if (!icon) return nullptr;
    SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (square) {
        SDL_FillRect(square, nullptr, SDL_MapRGBA(square->format, 0x0b, 0x16, 0x30, 0xff));
        SDL_Rect at{(size - inner) / 2, (size - inner) / 2, inner, inner};
        SDL_SetSurfaceBlendMode(icon, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(icon, nullptr, square, &at);
    }
    SDL_FreeSurface(icon);
    return square;
}

// An .ico holding one PNG, as every current browser reads it.
bool writeIco(const std::string& svg, int size, const std::filesystem::path& file) {
    const auto png = file.string() + ".png";
    if (!save(rasterise(svg, size), png)) return false;
    std::ifstream in(png, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    std::filesystem::remove(png);
    std::string ico;
    auto u16 = [&ico](uint32_t v) { ico += char(v & 0xff), ico += char(v >> 8 & 0xff); };
    auto u32 = [&u16](uint32_t v) { u16(v & 0xffff), u16(v >> 16); };
    u16(0), u16(1), u16(1);                              // an icon file with one image
    ico += char(size & 0xff), ico += char(size & 0xff);  // its width and height (256 is 0)
    ico += char(0), ico += char(0), u16(1), u16(32);     // no palette, one plane, 32 bits
    u32(uint32_t(bytes.size())), u32(6 + 16);            // its bytes and where they start
    ico += bytes;
    std::ofstream out(file, std::ios::binary);
    out.write(ico.data(), std::streamsize(ico.size()));
    if (!out) std::cerr << "lumkin-icons: cannot write " << file << std::endl;
    return bool(out);
}

int webIcons(const std::string& svg, const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The maskable icon keeps its islands inside the circle every launcher leaves whole.
    const bool ok =
        save(rasterise(svg, 192), dir / "icon-192.png") && save(rasterise(svg, 512), dir / "icon-512.png") &&
        save(onBackground(svg, 512, 0.72), dir / "icon-maskable-512.png") &&
        save(onBackground(svg, 180, 0.9), dir / "apple-touch-icon.png") && writeIco(svg, 32, dir / "favicon.ico");
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Rasterises the game's icon into the hicolor sizes."};
    std::string svg, out;
    std::string web;
    std::vector<int> sizes;
    app.add_option("--svg", svg, "the icon")->required();
    auto* theme = app.add_option("--out", out, "the icon theme's folder");
    app.add_option("--sizes", sizes, "pixel sizes")->delimiter(',')->needs(theme);
    app.add_option("--web", web, "the web page's folder for its icons")->excludes(theme);
    CLI11_PARSE(app, argc, argv);
    if (!web.empty()) return webIcons(svg, web);
    if (out.empty() || sizes.empty()) {
        std::cerr << "lumkin-icons: --out and --sizes, or --web" << std::endl;
        return 2;
    }

    const std::string name = std::filesystem::path(svg).stem().string();
    for (int size : sizes) {
        SDL_RWops* rw = SDL_RWFromFile(svg.c_str(), "rb");
        SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!surface) {
            std::cerr << "lumkin-icons: cannot read " << svg << ": " << SDL_GetError() << std::endl;
            return 1;
        }
        const auto dir = std::filesystem::path(out) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const auto file = dir / (name + ".png");
        const int saved = IMG_SavePNG(surface, file.c_str());
        SDL_FreeSurface(surface);
        if (saved != 0) {
            std::cerr << "lumkin-icons: cannot write " << file << ": " << SDL_GetError() << std::endl;
            return 1;
        }
    }
    return 0;
}
