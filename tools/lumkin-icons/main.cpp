// lumkin-icons --svg FILE --out DIR --sizes 16,24,...
// Rasterises the game's SVG icon into DIR/<size>x<size>/apps/<name>.png for each size, the layout of
// the hicolor icon theme. Exit status: 0, or 1 when the icon cannot be read or a file not written.

#include <CLI/CLI.hpp>
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    CLI::App app{"Rasterises the game's icon into the hicolor sizes."};
    std::string svg, out;
    std::vector<int> sizes;
    app.add_option("--svg", svg, "the icon")->required();
    app.add_option("--out", out, "the icon theme's folder")->required();
    app.add_option("--sizes", sizes, "pixel sizes")->required()->delimiter(',');
    CLI11_PARSE(app, argc, argv);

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
