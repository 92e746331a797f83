#include "platform/sdl/SdlApp.h"

#include <SDL.h>

#include <iostream>

namespace lumkin {

// A plain window and event loop; drawing comes with the renderer.
int RunWindowed(Services& services, Scene& /*scene*/, int maxFrames, const std::function<void()>& start,
                const std::function<void(float)>& step) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "cannot open a window: " << SDL_GetError() << std::endl;
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Lumkin Isles", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          services.camera.screenWidth, services.camera.screenHeight,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::cerr << "cannot open a window: " << SDL_GetError() << std::endl;
        SDL_Quit();
        return 1;
    }
    services.headless = false;
    start();
    Uint64 last = SDL_GetPerformanceCounter();
    for (int frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) services.app.Quit();
        }
        if (services.app.quitRequested) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = float(double(now - last) / double(SDL_GetPerformanceFrequency()));
        last = now;
        step(dt > 0.1f ? 0.1f : dt);
        SDL_Delay(16);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

void AttachScreenshots(Services&, Scene&, std::function<bool(const std::filesystem::path&, std::string*)>&) {}

}  // namespace lumkin
