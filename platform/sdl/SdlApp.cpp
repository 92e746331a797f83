#include "platform/sdl/SdlApp.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "platform/Errors.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"

namespace lumkin {

namespace {

#ifndef __EMSCRIPTEN__
// Frames of an unchanged picture before the window waits for events, and the longest wait.
constexpr int kStillFrames = 30;
constexpr int kStillWaitMs = 100;
#endif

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
#ifndef __EMSCRIPTEN__
// True when the renderer draws through OpenGL rasterised on the processor (Mesa's llvmpipe or softpipe,
// a machine or virtual display without a GPU). SDL's own software renderer then draws the same scene in
// a fraction of the time: a full-screen picture is copied row by row instead of run through a shader
// per pixel, and the frame goes to the window without a texture upload.
bool drawsOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    const std::string name = info.name;
    if (name != "opengl" && name != "opengles2" && name != "opengles") return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    if (!text) return false;
    const std::string gl = reinterpret_cast<const char*>(text);
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (gl.find(software) != std::string::npos) return true;
    }
    return false;
}
#endif

PixelScale updateScreen(const Window& w, Camera& camera) {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(w.renderer, &pw, &ph);
    SDL_GetWindowSize(w.window, &ww, &wh);
    if (pw > 0 && ph > 0) camera.SetScreenSize(pw, ph);
    const PixelScale scale{ww > 0 ? float(pw) / float(ww) : 1.0f, wh > 0 ? float(ph) / float(wh) : 1.0f};
    // The window's display scale: a window coordinate is the desktop's point.
    camera.pixelRatio = std::max(1.0f, scale.y);
    return scale;
}

}  // namespace

struct GameWindow::Impl {
    Services& services;
    Scene& scene;
    Window w;
    std::unique_ptr<SdlRenderer> draw;
    PixelScale scale;
    double frequency = double(SDL_GetPerformanceFrequency());
    Uint64 last = 0;
    double interval = 1.0 / 60.0;
    uint64_t shown = 0;  // fingerprint of the picture on screen
    bool redraw = true;  // the window lost its picture (first frame, resize, exposure)
    bool hand = false;   // the pointing hand is shown (over a link)
    SDL_Cursor* handCursor = nullptr;
    int still = 0;   // frames in a row with the picture unchanged and no event
    Uint64 due = 0;  // when the next frame is to begin (performance counter; 0: no schedule yet)

    Impl(Services& s, Scene& sc) : services(s), scene(sc) {}
};

GameWindow::GameWindow(Services& services, Scene& scene) : _impl(std::make_unique<Impl>(services, scene)) {
    // Fingers arrive as touches and the mouse as the pointer; neither is copied into the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw StartupError(Notice{"The game window could not be opened.", {}, SDL_GetError()});
    }
    // Where no display answers, SDL falls back to drivers that draw nowhere: the game would run with no
    // window until killed. Only a run that asks for one by name (SDL_VIDEODRIVER) gets it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (!asked || !*asked)) {
        _impl.reset();
        SDL_Quit();
        throw StartupError(Notice{"The game window could not be opened.",
                                  {},
                                  "no display answered: DISPLAY and WAYLAND_DISPLAY are unset or unreachable, and SDL "
                                  "fell back to its " +
                                      driver + " driver"});
    }
    Window& w = _impl->w;
    // A window asked larger than the display opens fitted to it, keeping its shape.
    int width = services.camera.screenWidth, height = services.camera.screenHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (width > usable.w || height > usable.h)) {
        const double k = std::min(double(usable.w) / width, double(usable.h) / height);
        width = std::max(16, int(width * k));
        height = std::max(16, int(height * k));
    }
    w.window = SDL_CreateWindow("Lumkin Isles", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w.window) {
        w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
#ifndef __EMSCRIPTEN__
        // A renderer asked for by name (SDL_RENDER_DRIVER) is kept whatever it runs on.
        const char* chosen = SDL_getenv("SDL_RENDER_DRIVER");
        if (w.renderer && (!chosen || !*chosen) && drawsOnTheProcessor(w.renderer)) {
            SDL_DestroyRenderer(w.renderer);
            // The window's pixels are written to it directly, not uploaded through OpenGL once more.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
            if (!w.renderer) {
                SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
                w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            }
        }
#endif
        if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w.window || !w.renderer) {
        const std::string failure = SDL_GetError();
        _impl.reset();
        SDL_Quit();
        throw StartupError(Notice{"The game window could not be opened.", {}, failure});
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w.renderer, &info) == 0) w.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // With vsync the display's own rate is the limit; without it (or where the driver ignores it) 60.
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(w.window);
    if (w.vsync && display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 30) {
        _impl->interval = 1.0 / double(mode.refresh_rate);
    }
    _impl->scale = updateScreen(w, services.camera);
    services.headless = false;
    services.audio = std::make_unique<SdlAudio>(services.resources);
    services.app.openUrl = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
    services.app.copyText = [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; };
    services.app.pasteText = [] {
        char* text = SDL_GetClipboardText();
        std::string pasted = text ? text : "";
        SDL_free(text);
        return pasted;
    };
    services.app.wantText = [](bool on) {
        if (on) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    };
    _impl->draw = std::make_unique<SdlRenderer>(w.renderer, services.resources);
    _impl->last = SDL_GetPerformanceCounter();
}

GameWindow::~GameWindow() {
    if (!_impl) return;
    // Loops still held by the scene are stopped against a silent output once the mixer is gone.
    _impl->draw.reset();
    if (_impl->handCursor) SDL_FreeCursor(_impl->handCursor);
    _impl->services.audio = std::make_unique<RecordingAudio>();
    _impl->services.app.openUrl = nullptr;
    _impl->services.app.copyText = nullptr;
    _impl->services.app.pasteText = nullptr;
    _impl->services.app.wantText = nullptr;
    _impl.reset();
    SDL_Quit();
}

void GameWindow::FitTo(int width, int height) {
    if (width < 16 || height < 16) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(_impl->w.window, &w, &h);
    if (w == width && h == height) return;
    SDL_SetWindowSize(_impl->w.window, width, height);
    _impl->scale = updateScreen(_impl->w, _impl->services.camera);
    _impl->redraw = true;
}

void GameWindow::Frame(const std::function<void(float)>& step, float fixedStep) {
    Impl& m = *_impl;
    Services& services = m.services;
    const Uint64 begun = SDL_GetPerformanceCounter();
    SDL_Event e;
    bool events = false;
    while (SDL_PollEvent(&e)) {
        events = true;
        if (e.type == SDL_QUIT) {
            services.app.Leave();
            services.app.Quit();
        }
        if (e.type == SDL_WINDOWEVENT) {
            const auto ev = e.window.event;
            // The player may switch away and never come back (a killed session, a flat battery).
            if (ev == SDL_WINDOWEVENT_FOCUS_LOST || ev == SDL_WINDOWEVENT_CLOSE) services.app.Leave();
            if (ev == SDL_WINDOWEVENT_FOCUS_GAINED) services.app.Return();
            if (ev == SDL_WINDOWEVENT_SIZE_CHANGED) m.scale = updateScreen(m.w, services.camera);
            if (ev == SDL_WINDOWEVENT_SIZE_CHANGED || ev == SDL_WINDOWEVENT_EXPOSED || ev == SDL_WINDOWEVENT_SHOWN ||
                ev == SDL_WINDOWEVENT_RESTORED) {
                m.redraw = true;
            }
        }
        if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
            m.redraw = true;
            m.draw->ForgetKeptDrawing();
        }
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
            const bool full = (SDL_GetWindowFlags(m.w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(m.w.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        ApplyInputEvent(e, services.input, m.scale, services.camera.screenWidth, services.camera.screenHeight);
    }
    if (services.app.quitRequested) return;
    const double dt = double(begun - m.last) / m.frequency;
    m.last = begun;
    // A long stall (a dragged window, a breakpoint) counts as one slow frame.
    step(fixedStep > 0.0f ? fixedStep : float(std::min(dt, 0.1)));
    if (services.app.pointerOverLink != m.hand) {
        m.hand = services.app.pointerOverLink;
        if (m.hand && !m.handCursor) m.handCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        SDL_SetCursor(m.hand && m.handCursor ? m.handCursor : SDL_GetDefaultCursor());
    }
    const double now = services.time.GameTime();
    const uint64_t picture = SdlRenderer::Fingerprint(m.scene, services.camera, now);
    if (m.redraw || picture != m.shown) {
        m.draw->Draw(m.scene, services.camera, now);
        SDL_RenderPresent(m.w.renderer);
        m.shown = picture;
        m.redraw = false;
        ++_drawn;
        m.still = 0;
    } else {
        ++_skipped;
        m.still = events ? 0 : m.still + 1;
    }
#ifndef __EMSCRIPTEN__
    // Vsync may hold the present back; what it does not wait for, the delay does. In a browser the
    // animation callback paces the frames, and a delay would only block the page.
    const double spent = double(SDL_GetPerformanceCounter() - begun) / m.frequency;
    if (fixedStep <= 0.0f && m.still >= kStillFrames) {
        // Nothing has moved for a while and nothing came in: the game sleeps until an event arrives
        // or a tenth of a second has passed (the longest step the game takes, so its clock keeps
        // time), or when the game's next timed change is due. A step of fixed length keeps its pace.
        // Never shorter than a frame, so that a change due now is not waited for in a busy loop.
        const double due = std::max(m.interval - spent, services.time.NextWakeIn() - spent) * 1000.0;
        SDL_WaitEventTimeout(nullptr, due < double(kStillWaitMs) ? std::max(1, int(std::ceil(due))) : kStillWaitMs);
        m.due = 0;
    } else {
        // Frames begin on a schedule one interval apart, so that a sleep rounded to milliseconds, or
        // one that overshoots, is made up on the next frame instead of slowing every frame (without
        // vsync, 60 a second would come out as 57). A frame late by more than an interval starts it anew.
        const Uint64 period = Uint64(m.interval * m.frequency);
        m.due = m.due == 0 || begun > m.due + period ? begun + period : m.due + period;
        const Uint64 at = SDL_GetPerformanceCounter();
        if (m.due > at) SDL_Delay(Uint32(double(m.due - at) * 1000.0 / m.frequency));
    }
#endif
}

int RunWindowed(Services& services, Scene& scene, int maxFrames, const std::function<void()>& start,
                const std::function<void(float)>& step) {
    GameWindow window(services, scene);
    start();
    for (int frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
        window.Frame(step);
        if (services.app.quitRequested) break;
    }
    return 0;
}

#ifdef __EMSCRIPTEN__
namespace {

struct BrowserLoop {
    Services& services;
    std::unique_ptr<GameWindow> window;
    std::function<void(float)> step;
    bool firstFrameMarked = false;
};

// The page's size in CSS pixels: the canvas fills it.
void pageSize(int& width, int& height) {
    width = EM_ASM_INT({ return window.innerWidth; });
    height = EM_ASM_INT({ return window.innerHeight; });
}

void browserFrame(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    // The canvas follows the page (a resized window, a turned phone): the page's size becomes the
    // window's, and SDL scales the drawable by the device's pixel ratio.
    int width = 0, height = 0;
    pageSize(width, height);
    loop->window->FitTo(width, height);
    // A notch or rounded corners: the page measures env(safe-area-inset-*) in CSS pixels (top, right,
    // bottom, left) and the game keeps its buttons out of them.
    Camera& camera = loop->services.camera;
    const double ratio = width > 0 ? double(camera.screenWidth) / width : 1.0;
    // The page's devicePixelRatio as it reaches the drawing: pixels per CSS pixel, which is what the
    // menus keep their text readable in.
    if (ratio > 0.0) camera.pixelRatio = float(ratio);
    const double top = EM_ASM_DOUBLE({ return (Module.safeInsets || [0])[0] || 0; }) * ratio;
    const double right = EM_ASM_DOUBLE({ return (Module.safeInsets || [])[1] || 0; }) * ratio;
    const double bottom = EM_ASM_DOUBLE({ return (Module.safeInsets || [])[2] || 0; }) * ratio;
    const double left = EM_ASM_DOUBLE({ return (Module.safeInsets || [])[3] || 0; }) * ratio;
    const Camera::SafeArea safe{float(left), float(bottom), float(std::max(1.0, camera.screenWidth - left - right)),
                                float(std::max(1.0, camera.screenHeight - top - bottom))};
    if (!(camera.safeArea == safe)) camera.safeArea = safe;
    loop->window->Frame(loop->step);
    // The moment the first picture is on the canvas, on the page's own clock (from navigation), for
    // whoever measures how quickly the page comes up.
    if (!loop->firstFrameMarked && loop->window->FramesDrawn() > 0) {
        loop->firstFrameMarked = true;
        EM_ASM({ performance.mark("lumkin-first-frame"); });
    }
}

}  // namespace

void RunInBrowser(Services& services, Scene& scene, const std::function<void()>& start,
                  std::function<void(float)> step) {
    int width = 0, height = 0;
    pageSize(width, height);
    if (width >= 16 && height >= 16) services.camera.SetScreenSize(width, height);
    // A page has nothing to quit to: closing the tab is the way out.
    services.app.canQuit = false;
    // The first frame does not wait for every puzzle to be checked.
    services.app.checkPuzzlesLater = true;
    // Lives as long as the page: the browser calls every frame from here on.
    auto* loop = new BrowserLoop{services, std::make_unique<GameWindow>(services, scene), std::move(step)};
    // An address ending in #p=CODE opens that puzzle; only letters, digits and dashes are taken from it.
    services.app.startCode = emscripten_run_script_string(
        "(String(window.location.hash).match(/^#p=([0-9A-Za-z-]{1,400})$/) || ['', ''])[1]");
    // The browser's own share sheet where it has one (a phone), the clipboard otherwise.
    services.app.copyText = [](const std::string& text) {
        EM_ASM(
            {
                var text = UTF8ToString($0);
                if (navigator.share) {
                    navigator.share({text : text}).catch(function(){});
                } else if (navigator.clipboard) {
                    navigator.clipboard.writeText(text).catch(function(){});
                }
            },
            text.c_str());
        return true;
    };
    // The browser's clipboard answers later (and may ask the player first): its text arrives as typing.
    services.app.pasteText = [] {
        EM_ASM({
            if (!navigator.clipboard || !navigator.clipboard.readText) return;
            navigator.clipboard.readText()
                .then(function(text) {
                    if (text && window.lumkinReady) Module.ccall("lumkin_type_text", null, ["string"], [text]);
                })
                .catch(function(){});
        });
        return std::string();
    };
    // SDL's text input alone raises no keyboard on a phone: the page's hidden text field takes the focus
    // while the game wants typing, and hands what is typed to the game (index.html).
    services.app.wantText = [](bool on) {
        if (on) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
        EM_ASM(
            {
                if (window.lumkinWantText) window.lumkinWantText(!!$0);
            },
            on ? 1 : 0);
    };
    start();
    // 0 frames a second: one frame per animation callback, the display's own rate.
    emscripten_set_main_loop_arg(browserFrame, loop, 0, 0);
}
#endif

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

void ShowStartupFailure(const std::string& text) {
    // Works without SDL set up; where there is no display it fails, and stderr has the line anyway.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Lumkin Isles", text.c_str(), nullptr);
}

}  // namespace lumkin
