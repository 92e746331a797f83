#ifdef __EMSCRIPTEN__
#include "app/Page.h"

#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/DragCommand.h"
#include "app/Game.h"
#include "platform/Errors.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlAudio.h"
#include "shell/DailyPuzzle.h"
#include "shell/ProgressController.h"
#include "shell/ShareCode.h"
#include "sound/synth/Dsp.h"

namespace {

// The page carries no ambient loops: they are most of the content's bytes, and our own synthesiser makes
// them here, the same bytes as the native build's. The first frame does not wait for them: the files
// stand empty until their turn comes, one a frame after the first, and the sound takes each as it
// arrives (no sound plays before the player's first touch anyway).
struct AmbientLoop {
    const char* name;
    synth::Samples (*make)();
};
constexpr AmbientLoop kAmbientLoops[] = {
    {"birds.wav", synth::Birds}, {"water.wav", synth::Water}, {"crickets.wav", synth::Crickets},
    {"owl.wav", synth::Owl},     {"rain.wav", synth::Rain},   {"wind.wav", synth::Wind},
};

void writeAmbientLoop(const std::filesystem::path& sounds, const AmbientLoop& loop) {
    // The content lives in the page's memory only: a plain write, nothing for the storage to keep.
    const std::string wav = synth::Wav(loop.make());
    std::ofstream(sounds / loop.name, std::ios::binary).write(wav.data(), std::streamsize(wav.size()));
}

void placeAmbientLoops(const std::filesystem::path& sounds) {
    std::error_code ec;
    std::filesystem::create_directories(sounds, ec);
    for (const auto& loop : kAmbientLoops) std::ofstream(sounds / loop.name, std::ios::binary);
}

lumkin::Game* pageGame = nullptr;

// Screen pixels of the drawable to the page's CSS pixels.
nlohmann::json cssPoint(lumkin::Vec2 screen) {
    const double ratio = EM_ASM_DOUBLE({ return window.innerWidth; }) / double(pageGame->services.camera.screenWidth);
    return nlohmann::json::array({screen.x * ratio, screen.y * ratio});
}

}  // namespace

// What a page test reads and where it touches: the game's state as the headless runner dumps it, and
// the page point of a scene object ("Continue Button") or of a grid point of the board ("grid 2 4").
extern "C" EMSCRIPTEN_KEEPALIVE const char* lumkin_dump() {
    static std::string text;
    if (!pageGame) return "null";
    nlohmann::json line = pageGame->scene->Dump();
    line["focus"] = pageGame->FocusJson();
    const lumkin::Camera& camera = pageGame->services.camera;
    line["screen"] = {
        {"width", camera.screenWidth}, {"height", camera.screenHeight}, {"pixelRatio", camera.pixelRatio}};
    line["frame"] = pageGame->services.time.FrameCount();
    line["time"] = pageGame->services.time.GameTime();
    text = line.dump();
    return text.c_str();
}

// The page tells the game when the player leaves (the page hidden or going away) and comes back.
extern "C" EMSCRIPTEN_KEEPALIVE void lumkin_leave() {
    if (pageGame) pageGame->services.app.Leave();
}

extern "C" EMSCRIPTEN_KEEPALIVE void lumkin_return() {
    if (pageGame) pageGame->services.app.Return();
}

// Another tab of the page saved progress: its text, whose solves join ours.
extern "C" EMSCRIPTEN_KEEPALIVE void lumkin_merge_progress(const char* text) {
    if (!pageGame || !text) return;
    if (auto* progress = pageGame->scene->FindController<lumkin::ProgressController>("State")) {
        progress->MergeStoredText(text);
    }
}

// The browser refused to store what the game saved (a full quota, storage switched off): said once.
extern "C" EMSCRIPTEN_KEEPALIVE void lumkin_storage_failed(const char* detail) {
    static bool told = false;
    if (!pageGame || told) return;
    told = true;
    pageGame->services.Tell(
        {"Your progress could not be saved in this browser (its storage is full or switched off). "
         "The last saved progress is kept.",
         {},
         detail ? detail : ""});
}

// The share code of a date's puzzle of the day ("" for no date), so that the page test can hold the
// page's puzzles against the ones the native tests pin.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lumkin_daily_code(const char* date) {
    static std::string text;
    const auto day = date ? lumkin::ParseDate(date) : std::nullopt;
    text = day ? lumkin::EncodeShareCode(lumkin::MakeDailyPuzzle(*day)) : "";
    return text.c_str();
}

// What the page's hidden text field took while the game wants typing (a phone's keyboard on the screen,
// or a desktop's while the field has the focus): the characters typed, and an erase.
extern "C" EMSCRIPTEN_KEEPALIVE void lumkin_type_text(const char* text) {
    if (pageGame && text) pageGame->services.input.typedText += text;
}

extern "C" EMSCRIPTEN_KEEPALIVE void lumkin_erase() {
    if (pageGame) pageGame->services.input.erasePressed = true;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* lumkin_locate(const char* what) {
    static std::string text;
    text = "null";
    if (!pageGame || !what) return text.c_str();
    const std::string name = what;
    lumkin::Scene& scene = *pageGame->scene;
    float x = 0, y = 0;
    if (std::sscanf(name.c_str(), "grid %f %f", &x, &y) == 2) {
        if (scene.Find("Puzzle")) text = cssPoint(lumkin::BoardPointOnScreen(*pageGame, x, y)).dump();
    } else if (lumkin::SceneObject* object = scene.Find(name)) {
        text = cssPoint(lumkin::ScreenCentreOf(*object, pageGame->services.camera)).dump();
    }
    return text.c_str();
}

namespace lumkin {

void PreparePage(GameOptions& options) {
    if (!options.contentDir.empty()) placeAmbientLoops(options.contentDir / "Sounds");
    // The page found no storage it can use: the game plays from memory and says so.
    if (EM_ASM_INT({ return Module.storageMissing ? 1 : 0; })) {
        options.dataDir.clear();
        options.storageMissing = true;
    }
}

void RunPage(Game& game) {
    Game* page = &game;
    pageGame = page;
    // The page speaks the game's language, for its readers and its spelling.
    EM_ASM({ document.documentElement.lang = UTF8ToString($0); }, page->services.strings.Language().c_str());
    // A reader names the game, its title picture and the text field a phone types a code into in the
    // same language.
    EM_ASM(
        {
            const field = document.getElementById("typing");
            if (field) field.setAttribute("aria-label", UTF8ToString($0));
            const canvas = document.getElementById("canvas");
            if (canvas) canvas.setAttribute("aria-label", UTF8ToString($1));
            const title = document.querySelector("#cover img");
            if (title) title.setAttribute("alt", UTF8ToString($2));
        },
        page->services.strings.Get("Daily", "CodeLabel").c_str(),
        page->services.strings.Get("Menu", "PageLabel").c_str(),
        page->services.strings.Get("Menu", "TitleAlt").c_str());
    const std::filesystem::path sounds = page->services.resources.PathOf("Sounds");
    RunInBrowser(
        page->services, *page->scene,
        [page] {
            if (auto* sdl = dynamic_cast<SdlAudio*>(page->services.audio.get())) {
                for (const auto& loop : kAmbientLoops) sdl->Expect(std::string("Sounds/") + loop.name);
            }
            page->Start();
        },
        [page, sounds, next = size_t(0), frames = 0](float dt) mutable {
            try {
                page->Step(dt);
            } catch (const StartupError& e) {
                // A puzzle archive checked after the first frame was damaged: the page stops with the
                // words a start-up failure has, and nothing is saved over the player's progress.
                const std::string text = StartupFailureText(e, &page->services.strings);
                std::cerr << text << std::endl;
                if (!e.Detail().empty()) std::cerr << "  (" << e.Detail() << ")" << std::endl;
                EM_ASM({ Module.showFailure(UTF8ToString($0)); }, text.c_str());
                emscripten_cancel_main_loop();
                return;
            }
            // The step of the second frame runs once the first is on screen.
            if (++frames < 2 || next >= std::size(kAmbientLoops)) return;
            const AmbientLoop& loop = kAmbientLoops[next++];
            writeAmbientLoop(sounds, loop);
            if (auto* sdl = dynamic_cast<SdlAudio*>(page->services.audio.get())) {
                sdl->Arrived(std::string("Sounds/") + loop.name);
            }
        });
}

}  // namespace lumkin
#endif
