#include "platform/sdl/SdlApp.h"

#include <SDL.h>

#include <memory>

#include "platform/Errors.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"

namespace lumkin {

namespace {

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    Window() = default;
    Window(const Window&) = delete;  // a copy would destroy the window twice
    Window& operator=(const Window&) = delete;
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

// The drawable's size in pixels and its ratio to window coordinates (above 1 on high-DPI screens).
PixelScale updateScreen(const Window& w, Camera& camera) {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(w.renderer, &pw, &ph);
    SDL_GetWindowSize(w.window, &ww, &wh);
    if (pw > 0 && ph > 0) camera.SetScreenSize(pw, ph);
    return {ww > 0 ? float(pw) / float(ww) : 1.0f, wh > 0 ? float(ph) / float(wh) : 1.0f};
}

}  // namespace

int RunWindowed(Services& services, Scene& scene, int maxFrames, const std::function<void()>& start,
                const std::function<void(float)>& step) {
    // Fingers arrive as touches and the mouse as the pointer; neither is copied into the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw StartupError(std::string("cannot open a window: ") + SDL_GetError());
    }
    std::string failure;
    {
        Window w;
        w.window = SDL_CreateWindow("Lumkin Isles", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    services.camera.screenWidth, services.camera.screenHeight,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (w.window) {
            w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!w.window || !w.renderer) {
            failure = std::string("cannot open a window: ") + SDL_GetError();
        } else {
            SDL_RendererInfo info;
            if (SDL_GetRendererInfo(w.renderer, &info) == 0) w.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
            PixelScale scale = updateScreen(w, services.camera);
            services.headless = false;
            services.audio = std::make_unique<SdlAudio>(services.resources);
            services.app.openUrl = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
            {
                SdlRenderer draw(w.renderer, services.resources);
                start();
                Uint64 last = SDL_GetPerformanceCounter();
                const double frequency = double(SDL_GetPerformanceFrequency());
                for (int frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
                    SDL_Event e;
                    while (SDL_PollEvent(&e)) {
                        if (e.type == SDL_QUIT) services.app.Quit();
                        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                            scale = updateScreen(w, services.camera);
                        }
                        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
                            const bool full = (SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                            SDL_SetWindowFullscreen(w.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                        }
                        ApplyInputEvent(e, services.input, scale, services.camera.screenWidth,
                                        services.camera.screenHeight);
                    }
                    if (services.app.quitRequested) break;
                    const Uint64 now = SDL_GetPerformanceCounter();
                    const float dt = float(double(now - last) / frequency);
                    last = now;
                    // A long stall (a dragged window, a breakpoint) counts as one slow frame.
                    step(dt > 0.1f ? 0.1f : dt);
                    draw.Draw(scene, services.camera, services.time.GameTime());
                    SDL_RenderPresent(w.renderer);
                    if (!w.vsync) {
                        const double spent = double(SDL_GetPerformanceCounter() - now) / frequency;
                        if (spent < 1.0 / 60.0) SDL_Delay(Uint32((1.0 / 60.0 - spent) * 1000.0));
                    }
                }
            }
            // Loops still held by the scene are stopped against a silent output once the mixer is gone.
            services.audio = std::make_unique<RecordingAudio>();
            services.app.openUrl = nullptr;
        }
    }
    SDL_Quit();
    if (!failure.empty()) throw StartupError(failure);
    return 0;
}

void AttachScreenshots(Services& services, Scene& scene,
                       std::function<bool(const std::filesystem::path&, std::string*)>& shot) {
    auto canvas = std::make_shared<std::unique_ptr<SoftwareCanvas>>();
    shot = [canvas, &services, &scene](const std::filesystem::path& path, std::string* error) {
        const Camera& camera = services.camera;
        auto& c = *canvas;
        if (!c || !c->Surface() || c->Surface()->w != camera.screenWidth || c->Surface()->h != camera.screenHeight) {
            c = std::make_unique<SoftwareCanvas>(camera.screenWidth, camera.screenHeight, services.resources);
        }
        if (!c->Ok()) {
            if (error) *error = SDL_GetError();
            return false;
        }
        c->Draw(scene, camera, services.time.GameTime());
        return c->SavePng(path.string(), error);
    };
}

}  // namespace lumkin
