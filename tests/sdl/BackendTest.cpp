// The SDL backend's pieces that need no window: sound on the dummy driver, the size buckets of the
// sprite cache, and the headless runner's screenshot command.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/Ui.h"
#include "platform/UiLayout.h"
#include "platform/Views.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "tests/TestSupport.h"
#include "tests/app/GameTestSupport.h"
#include "tests/sdl/SdlEvents.h"

namespace lumkin {
namespace {

namespace fs = std::filesystem;
using lumkin::testing::finger;
using lumkin::testing::mouse;

// Two seconds of a quiet 440 Hz tone, 16-bit mono.
void writeTone(const fs::path& path) {
    const int rate = 22050, samples = rate * 2;
    std::string data;
    for (int i = 0; i < samples; ++i) {
        const auto v = int16_t(std::sin(2 * kPi * 440.0f * float(i) / float(rate)) * 2000);
        data.push_back(char(v & 0xFF));
        data.push_back(char((v >> 8) & 0xFF));
    }
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::ofstream out(path, std::ios::binary);
    out << "RIFF" << u32(36 + uint32_t(data.size())) << "WAVE"
        << "fmt " << u32(16) << u16(1) << u16(1) << u32(rate) << u32(rate * 2) << u16(2) << u16(16) << "data"
        << u32(uint32_t(data.size())) << data;
}

TEST(SdlAudio, OneShotsOverlapAndLoopsKeepTheirOwnVolume) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path dir = fs::path(LUMKIN_BINARY_DIR) / "test-sdl-audio";
    fs::create_directories(dir / "Sounds");
    writeTone(dir / "Sounds/tone.wav");
    Resources resources;
    resources.contentDir = dir;
    SdlAudio audio(resources);
    ASSERT_TRUE(audio.Open());

    audio.PlayOnce("Sounds/tone.wav", 1.0f);
    audio.PlayOnce("Sounds/tone.wav", 0.5f);
    EXPECT_EQ(Mix_Playing(-1), 2) << "a quick repeat takes a second channel";

    const int loop = audio.StartLoop("Sounds/tone.wav", 0.5f);
    const int channel = audio.LoopChannel(loop);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    audio.SetLoopVolume(loop, 0.25f);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4);
    audio.SetLoopVolume(loop, 3.0f);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);

    // One-shots never take the loop's channel, even when every other channel is busy.
    for (int i = 0; i < SdlAudio::kChannels + 4; ++i) audio.PlayOnce("Sounds/tone.wav", 0.1f);
    EXPECT_EQ(Mix_Playing(-1), SdlAudio::kChannels);
    EXPECT_EQ(audio.LoopChannel(loop), channel);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);

    audio.StopLoop(loop);
    EXPECT_EQ(audio.LoopChannel(loop), -1);
    EXPECT_FALSE(Mix_Playing(channel));
    audio.StopLoop(loop);  // twice is harmless
    audio.SetLoopVolume(loop, 0.5f);

    // A clip that does not exist is silence, not a failure.
    const int missing = audio.StartLoop("Sounds/none.wav", 1.0f);
    EXPECT_NE(missing, 0);
    EXPECT_EQ(audio.LoopChannel(missing), -1);
    audio.PlayOnce("Sounds/none.wav", 1.0f);
}

TEST(SdlRenderer, SizeBucketsCoverEverySizeWithFewRasterisations) {
    int previous = 0, distinct = 0;
    for (int px = 1; px <= 2048; ++px) {
        const int b = SdlRenderer::SizeBucket(px);
        ASSERT_GE(b, px);
        ASSERT_LE(b, px + px / 8 + 1) << "a bucket stays within an eighth of the drawn size";
        ASSERT_GE(b, previous);
        if (b != previous) ++distinct;
        previous = b;
    }
    EXPECT_LT(distinct, 100);
}

// A square picture of thin vertical stripes drawn four times wider than high: rasterised at the
// drawn height only and then stretched, its stripe edges would smear over several pixels.
TEST(SdlRenderer, StretchedSvgSpritesStaySharpAlongBothAxes) {
    const fs::path dir = fs::path(LUMKIN_BINARY_DIR) / "test-sdl-stretch";
    fs::create_directories(dir / "Images");
    {
        std::ofstream svg(dir / "Images/stripes.svg");
        svg << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>"
            << "<rect width='100' height='100' fill='#000'/>";
        for (int x = 0; x < 100; x += 4) svg << "<rect x='" << x << "' width='2' height='100' fill='#fff'/>";
        svg << "</svg>";
    }
    Services services;
    services.camera.SetScreenSize(400, 100);
    services.resources.contentDir = dir;
    Scene scene(services);
    auto& view = scene.Create("Stripes").Add<SpriteView>();
    view.sprite = "Images/stripes";
    view.size = {40, 10};  // 10 pixels a unit: the whole 400 x 100 screen
    SoftwareCanvas canvas(400, 100, services.resources);
    ASSERT_TRUE(canvas.Ok()) << SDL_GetError();
    canvas.Draw(scene, services.camera, 0);

    SDL_Surface* s = canvas.Surface();
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + 50 * s->pitch);
    int grey = 0;
    for (int x = 0; x < 400; ++x) {
        const int level = int(row[x] & 0xFF);
        if (level > 40 && level < 215) ++grey;
    }
    // 50 stripe edges: a sharp picture has at most about one blended pixel at each.
    EXPECT_LE(grey, 60);
    fs::remove_all(dir);
}

TEST(HeadlessShot, WritesAPictureOfTheGivenSize) {
    const fs::path dir = fs::path(LUMKIN_BINARY_DIR) / "test-sdl-shot";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path picture = dir / "frame.png";
    std::ofstream(dir / "script.txt") << "frames 3\nshot " << picture.string() << "\n";
    const std::string command = std::string("env -u DISPLAY ") + LUMKIN_EXE + " --headless --script " +
                                (dir / "script.txt").string() + " --data-dir " + (dir / "data").string() +
                                " --size 200x300";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    SDL_Surface* s = IMG_Load(picture.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 200);
    EXPECT_EQ(s->h, 300);
    SDL_FreeSurface(s);
}

// The game's frame routes the runner's pointer to buttons and samples trails, with the real content.
TEST(HeadlessGame, PointerClicksReachButtonsAndTrailsFollowTheirObjects) {
    const testing::TempDir data{"sdl-game"};
    {
        Game game(testing::ContentGameOptions(data.path()));
        std::ostringstream out, err;
        ScriptRunner runner(game, out, err);
        auto& canvas = game.scene->Create("TestCanvas");
        canvas.Add<Canvas>().sortingOrder = 1000;
        auto& button = game.scene->Create("TestButton", &canvas);
        auto& rt = button.Add<RectTransform>();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {0, 0};
        rt.pivot = {0, 1};
        rt.anchoredPosition = {0, 200};
        rt.sizeDelta = {200, 200};  // the screen's bottom-left 100 x 100 pixels at 540 x 960
        button.Add<UiImage>();
        int clicks = 0;
        button.Add<UiButton>().onClick = [&clicks] { ++clicks; };
        auto& mover = game.scene->Create("TestMover");
        mover.Add<TrailView>().time = 1.0f;
        game.Start();

        ASSERT_EQ(runner.RunText("pointer down 50 910\nframes 1\npointer up 50 910\nframes 1\n"
                                 "pointer down 300 300\nframes 1\npointer up 50 910\nframes 1\n",
                                 "s"),
                  0)
            << err.str();
        EXPECT_EQ(clicks, 1);

        for (int i = 0; i < 5; ++i) {
            mover.transform.localPosition = {float(i), 0, 0};
            runner.RunFrames(1);
        }
        EXPECT_EQ(mover.Get<TrailView>()->Samples().size(), 5u);
    }
}

SDL_Event key(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}

TEST(SdlInput, FingersBecomeTouchesWithPhases) {
    Input input;
    const PixelScale one;
    auto apply = [&](const SDL_Event& e) { ApplyInputEvent(e, input, one, 500, 1000); };
    apply(finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f));
    apply(finger(SDL_FINGERMOTION, 3, 0.6f, 0.25f));
    ASSERT_EQ(input.touches.size(), 1u);
    EXPECT_EQ(input.touches[0].phase, TouchPhase::Began) << "a move in the touch-down's frame keeps it a began";
    EXPECT_EQ(input.touches[0].position, (Vec2{300, 250}));
    input.EndFrame();
    EXPECT_EQ(input.touches[0].phase, TouchPhase::Stationary);
    apply(finger(SDL_FINGERMOTION, 3, 0.7f, 0.5f));
    EXPECT_EQ(input.touches[0].phase, TouchPhase::Moved);
    apply(finger(SDL_FINGERDOWN, 4, 0.1f, 0.1f));
    EXPECT_EQ(input.touches.size(), 2u);
    apply(finger(SDL_FINGERUP, 3, 0.7f, 0.5f));
    EXPECT_EQ(input.touches[0].phase, TouchPhase::Ended);
    input.EndFrame();
    ASSERT_EQ(input.touches.size(), 1u);
    EXPECT_EQ(input.touches[0].id, 4);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    apply(focus);
    EXPECT_EQ(input.touches[0].phase, TouchPhase::Cancelled);
    apply(finger(SDL_FINGERUP, 9, 0, 0));  // a finger never seen going down is ignored
    EXPECT_EQ(input.touches.size(), 1u);
}

// A finger that goes down and up between two frames (a quick tap, or any tap during a slow frame)
// begins in one frame and ends in the next, so the board and the buttons both see it.
TEST(SdlInput, ATapWithinOneFrameBeginsThenEnds) {
    Services services;
    services.camera.SetScreenSize(500, 1000);
    Scene scene(services);
    auto& canvas = scene.Create("Canvas");
    canvas.Add<Canvas>();
    auto& button = scene.Create("Button", &canvas);
    auto& rt = button.Add<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    button.Add<UiImage>();
    int clicks = 0;
    button.Add<UiButton>().onClick = [&clicks] { ++clicks; };
    UiInputRouter router;
    Input& input = services.input;
    auto apply = [&](const SDL_Event& e) { ApplyInputEvent(e, input, PixelScale{}, 500, 1000); };
    auto frame = [&] {
        router.Route(scene, input, services.camera);
        input.EndFrame();
    };

    apply(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    apply(finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
    ASSERT_EQ(input.touches.size(), 1u);
    EXPECT_EQ(input.touches[0].phase, TouchPhase::Began);
    frame();
    ASSERT_EQ(input.touches.size(), 1u);
    EXPECT_EQ(input.touches[0].phase, TouchPhase::Ended);
    frame();
    EXPECT_TRUE(input.touches.empty());
    EXPECT_EQ(clicks, 1);

    // The same finger down again before its delayed end is a second tap: it ends, then begins anew.
    apply(finger(SDL_FINGERDOWN, 6, 0.5f, 0.5f));
    apply(finger(SDL_FINGERUP, 6, 0.5f, 0.5f));
    apply(finger(SDL_FINGERDOWN, 6, 0.5f, 0.5f));
    std::vector<TouchPhase> phases;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(input.touches.size(), 1u);
        phases.push_back(input.touches[0].phase);
        frame();
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began,
                                               TouchPhase::Stationary}));
    apply(finger(SDL_FINGERUP, 6, 0.5f, 0.5f));
    EXPECT_EQ(input.touches[0].phase, TouchPhase::Ended);
    frame();
    EXPECT_TRUE(input.touches.empty());
    EXPECT_EQ(clicks, 3);
}

// A lift and a touch-down of the same finger between two frames (a quick second tap, a slow frame)
// reach the game as an end and then a began, each at its own place; never as one bare began.
TEST(SdlInput, ALiftAndATouchDownInOneFrameAreAnEndThenABegan) {
    struct Seen {
        TouchPhase phase;
        Vec2 position;
        bool operator==(const Seen&) const = default;
    };
    const auto run = [](bool downBeforeFrame) {
        Input input;
        auto apply = [&](const SDL_Event& e) { ApplyInputEvent(e, input, PixelScale{}, 500, 1000); };
        if (downBeforeFrame) {
            apply(finger(SDL_FINGERDOWN, 2, 0.2f, 0.2f));
            input.EndFrame();
        }
        if (!downBeforeFrame) apply(finger(SDL_FINGERDOWN, 2, 0.2f, 0.2f));
        apply(finger(SDL_FINGERMOTION, 2, 0.4f, 0.2f));
        apply(finger(SDL_FINGERUP, 2, 0.4f, 0.2f));
        apply(finger(SDL_FINGERDOWN, 2, 0.8f, 0.6f));
        apply(finger(SDL_FINGERMOTION, 2, 0.8f, 0.7f));
        std::vector<Seen> seen;
        for (int i = 0; i < 4 && !input.touches.empty(); ++i) {
            EXPECT_EQ(input.touches.size(), 1u);
            seen.push_back({input.touches[0].phase, input.touches[0].position});
            input.EndFrame();
        }
        return seen;
    };
    SCOPED_TRACE("finger down, motion, up and down again in one frame");
    EXPECT_EQ(run(false), (std::vector<Seen>{{TouchPhase::Began, {200, 200}},
                                             {TouchPhase::Ended, {200, 200}},
                                             {TouchPhase::Began, {400, 700}},
                                             {TouchPhase::Stationary, {400, 700}}}));
    SCOPED_TRACE("a finger already down moves, lifts and goes down again in one frame");
    EXPECT_EQ(run(true), (std::vector<Seen>{{TouchPhase::Ended, {200, 200}},
                                            {TouchPhase::Began, {400, 700}},
                                            {TouchPhase::Stationary, {400, 700}},
                                            {TouchPhase::Stationary, {400, 700}}}));
}

TEST(SdlInput, TheMouseIsThePointerInDrawablePixels) {
    Input input;
    const PixelScale retina{2.0f, 2.0f};
    auto apply = [&](const SDL_Event& e) { ApplyInputEvent(e, input, retina, 1000, 2000); };
    apply(mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    EXPECT_TRUE(input.pointerHeld);
    EXPECT_TRUE(input.pointerPressed);
    EXPECT_EQ(input.pointerPosition, (Vec2{20, 40}));
    input.EndFrame();
    apply(mouse(SDL_MOUSEMOTION, 30, 40));
    EXPECT_FALSE(input.pointerPressed);
    EXPECT_EQ(input.pointerPosition, (Vec2{60, 80}));
    apply(mouse(SDL_MOUSEBUTTONUP, 30, 40));
    EXPECT_FALSE(input.pointerHeld);
    EXPECT_TRUE(input.pointerReleased);
    input.EndFrame();
    // Mouse events that SDL makes up from fingers are not the pointer.
    apply(mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID));
    EXPECT_FALSE(input.pointerHeld);
    // Leaving the window ends hovering until the mouse is back.
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    apply(leave);
    EXPECT_FALSE(input.pointerInWindow);
    apply(mouse(SDL_MOUSEMOTION, 5, 5));
    EXPECT_TRUE(input.pointerInWindow);

    for (SDL_Keycode back : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        apply(key(back));
        EXPECT_TRUE(input.backPressed);
        input.EndFrame();
    }
    apply(key(SDLK_SPACE));
    EXPECT_FALSE(input.backPressed);
    input.EndFrame();

    // The keys of play without a pointer: arrows with or without Shift, held arrows repeating; the
    // letters only bare, and once.
    struct KeyCase {
        SDL_Keycode sym;
        Uint16 mod;
        Uint8 repeat;
        std::optional<KeyPress> press;
        bool undo = false;
    };
    const KeyCase cases[] = {
        {SDLK_LEFT, 0, 0, KeyPress{Key::Left, false}},
        {SDLK_UP, KMOD_LSHIFT, 0, KeyPress{Key::Up, true}},
        {SDLK_DOWN, 0, 1, KeyPress{Key::Down, false}},
        {SDLK_RETURN, 0, 0, KeyPress{Key::Enter, false}},
        {SDLK_KP_ENTER, 0, 0, KeyPress{Key::Enter, false}},
        {SDLK_SPACE, 0, 0, KeyPress{Key::Space, false}},
        {SDLK_SPACE, 0, 1, std::nullopt},
        {SDLK_h, 0, 0, KeyPress{Key::H, false}},
        {SDLK_r, KMOD_LCTRL, 0, std::nullopt},
        {SDLK_t, KMOD_LALT, 0, std::nullopt},
        {SDLK_k, 0, 0, KeyPress{Key::K, false}},
        {SDLK_u, 0, 0, std::nullopt, true},
        {SDLK_u, 0, 1, std::nullopt, false},
        {SDLK_f, 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SDL_Event e = key(c.sym);
        e.key.keysym.mod = c.mod;
        e.key.repeat = c.repeat;
        apply(e);
        ASSERT_EQ(input.keys.size(), c.press ? 1u : 0u) << SDL_GetKeyName(c.sym);
        if (c.press) {
            EXPECT_EQ(input.keys[0].key, c.press->key) << SDL_GetKeyName(c.sym);
            EXPECT_EQ(input.keys[0].shift, c.press->shift) << SDL_GetKeyName(c.sym);
        }
        EXPECT_EQ(input.undoPressed, c.undo) << SDL_GetKeyName(c.sym);
        input.EndFrame();
        EXPECT_TRUE(input.keys.empty());
    }

    // Typing for a text field: the system's text in order, the erase key as it repeats, Ctrl+V; all
    // for one frame only.
    for (const char* piece : {"4a", "\xc3\x9f", "Z"}) {
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        std::snprintf(text.text.text, sizeof text.text.text, "%s", piece);
        apply(text);
    }
    EXPECT_EQ(input.typedText, "4a\xc3\x9fZ");
    SDL_Event erase = key(SDLK_BACKSPACE);
    erase.key.repeat = 1;
    apply(erase);
    SDL_Event paste = key(SDLK_v);
    paste.key.keysym.mod = KMOD_LCTRL;
    apply(paste);
    EXPECT_TRUE(input.erasePressed);
    EXPECT_TRUE(input.pastePressed);
    EXPECT_TRUE(input.keys.empty()) << "neither is a key of play";
    input.EndFrame();
    EXPECT_EQ(input.typedText, "");
    EXPECT_FALSE(input.erasePressed);
    EXPECT_FALSE(input.pastePressed);

    // The middle button pans and the wheel with Ctrl zooms a big board; neither is the pointer.
    SDL_Event middle = mouse(SDL_MOUSEBUTTONDOWN, 7, 8);
    middle.button.button = SDL_BUTTON_MIDDLE;
    apply(middle);
    EXPECT_TRUE(input.middleHeld);
    EXPECT_FALSE(input.pointerHeld);
    EXPECT_EQ(input.pointerPosition, (Vec2{14, 16}));
    middle.type = SDL_MOUSEBUTTONUP;
    apply(middle);
    EXPECT_FALSE(input.middleHeld);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.0f;
    SDL_SetModState(KMOD_LCTRL);
    apply(wheel);
    EXPECT_TRUE(input.wheelWithCtrl);
    input.EndFrame();
    SDL_SetModState(KMOD_NONE);
    apply(wheel);
    EXPECT_FALSE(input.wheelWithCtrl);
    EXPECT_EQ(input.wheel, 1.0f);
}

}  // namespace
}  // namespace lumkin
