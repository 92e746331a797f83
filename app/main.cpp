// Lumkin Isles: parses the command line, picks the backend and runs the game.

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "app/Game.h"
#include "app/GameCommands.h"
#include "app/ScriptRunner.h"
#include "app/Soak.h"
#include "platform/Errors.h"
#include "platform/Version.h"
#include "platform/sdl/SdlApp.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "shell/DailyPuzzle.h"
#include "shell/ShareCode.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include <fstream>

#include "app/DragCommand.h"
#include "platform/sdl/SdlAudio.h"
#include "shell/ProgressController.h"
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
#endif

int main(int argc, char** argv) {
    lumkin::GameOptions options;
    CLI::App cli{"Lumkin Isles: join the numbered islands with lines until every island has its number."};
    cli.set_version_flag("--version", std::string("Lumkin Isles ") + lumkin::GameVersion());
    std::string size;
    std::string script;
    std::string dataDir;
    std::string contentDir;
    std::string analyticsLog;
    uint64_t seed = 0;
    cli.add_flag("--headless", options.headless, "Run without a window, at a fixed step of 1/60 s");
    cli.add_option("--script", script, "Run the commands of FILE, one a line (in the window too)")->type_name("FILE");
    cli.add_option("--data-dir", dataDir, "Folder for progress and preferences (default: the per-user data folder)")
        ->type_name("DIR");
    cli.add_option("--content-dir", contentDir, "Folder of the game's content (default: content beside the program)")
        ->type_name("DIR");
    auto* seedOption = cli.add_option("--seed", seed, "Seed for the random numbers, so a run repeats")->type_name("N");
    std::string code;
    cli.add_option("--code", code, "Open the puzzle of a share code once the game is up")->type_name("CODE");
    cli.add_option("--size", size, "Window or screenshot size in pixels, each side 16 to 16384 (default 540x960)")
        ->type_name("WxH");
    cli.add_option("--analytics-log", analyticsLog, "Write analytics events to FILE as JSON lines")->type_name("FILE");
    cli.add_flag("--gallery", options.gallery, "Show every menu widget in each of its states instead of the game");
    auto* framesOption = cli.add_option("--frames", options.frames,
                                        "Quit after N frames (smoke tests); with --script in the window, play on "
                                        "for N frames after the script as without one (benchmarks)")
                             ->type_name("N");
    long long soakFrames = 0;
    cli.add_option(
           "--soak", soakFrames,
           "Play N frames (1 or more) of random input headless, checking the board every frame; status 3 when a check "
           "fails (progress goes to a fresh folder unless --data-dir is given)")
        ->type_name("N")
        ->check(CLI::Range(1LL, 1000000000000LL).description(""));

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end well; every other fault of the command line is status 2.
        const int printed = cli.exit(e);
        return printed == 0 ? 0 : 2;
    }

    if (!size.empty()) {
        int w = 0, h = 0;
        char x = 0;
        std::istringstream in(size);
        if (!(in >> w >> x >> h) || (x != 'x' && x != 'X') || w < 16 || h < 16 || w > 16384 || h > 16384 || !in.eof()) {
            std::cerr << "--size must look like 540x960" << std::endl;
            return 2;
        }
        options.width = w;
        options.height = h;
    }
    if (seedOption->count() > 0) options.seed = seed;
    options.script = script;
    options.dataDir = dataDir;
    options.contentDir = contentDir;
    options.analyticsLog = analyticsLog;
    if (soakFrames > 0) {
        if (!options.script.empty()) {
            std::cerr << "--soak and --script do not go together" << std::endl;
            return 2;
        }
        options.headless = true;
        if (!options.seed) options.seed = 1;
    }
    if (options.headless && options.script.empty() && soakFrames == 0) {
        std::cerr << "--headless needs --script FILE" << std::endl;
        return 2;
    }

    std::unique_ptr<lumkin::Game> game;
#ifdef __EMSCRIPTEN__
    if (!options.contentDir.empty()) placeAmbientLoops(options.contentDir / "Sounds");
    // The page found no storage it can use: the game plays from memory and says so.
    if (EM_ASM_INT({ return Module.storageMissing ? 1 : 0; })) {
        options.dataDir.clear();
        options.storageMissing = true;
    }
#endif
    try {
        if (soakFrames > 0) return lumkin::RunSoak(options, soakFrames, std::cout);
        game = std::make_unique<lumkin::Game>(options);
        game->services.app.startCode = code;
        if (!options.script.empty()) {
            lumkin::ScriptRunner runner(*game, std::cout, std::cerr);
            lumkin::AddGameCommands(runner);
            lumkin::AttachScreenshots(game->services, *game->scene, runner.shot);
            if (options.headless) {
                game->Start();
                return runner.RunFile(options.script);
            }
            // The window shows what the script plays, at the script's fixed step.
            lumkin::GameWindow window(game->services, *game->scene);
            runner.stepFrame = [&] {
                window.Frame([&game](float dt) { game->Step(dt); }, lumkin::ScriptRunner::kFrameStep);
            };
            game->Start();
            const int status = runner.RunFile(options.script);
            // What the script set up then runs as a player sees it: at the window's own pace.
            for (int frame = 0; status == 0 && framesOption->count() > 0 && frame < options.frames; ++frame) {
                if (game->services.app.quitRequested) break;
                window.Frame([&game](float dt) { game->Step(dt); });
            }
            std::cerr << "frames drawn " << window.FramesDrawn() << ", skipped as unchanged " << window.FramesSkipped()
                      << std::endl;
            return status;
        }
#ifdef __EMSCRIPTEN__
        lumkin::Game* page = game.get();
        pageGame = page;
        // The page speaks the game's language, for its readers and its spelling.
        EM_ASM({ document.documentElement.lang = UTF8ToString($0); }, page->services.strings.Language().c_str());
        const std::filesystem::path sounds = page->services.resources.PathOf("Sounds");
        lumkin::RunInBrowser(
            page->services, *page->scene,
            [page] {
                if (auto* sdl = dynamic_cast<lumkin::SdlAudio*>(page->services.audio.get())) {
                    for (const auto& loop : kAmbientLoops) sdl->Expect(std::string("Sounds/") + loop.name);
                }
                page->Start();
            },
            [page, sounds, next = size_t(0), frames = 0](float dt) mutable {
                page->Step(dt);
                // The step of the second frame runs once the first is on screen.
                if (++frames < 2 || next >= std::size(kAmbientLoops)) return;
                const AmbientLoop& loop = kAmbientLoops[next++];
                writeAmbientLoop(sounds, loop);
                if (auto* sdl = dynamic_cast<lumkin::SdlAudio*>(page->services.audio.get())) {
                    sdl->Arrived(std::string("Sounds/") + loop.name);
                }
            });
        // The page keeps the game from here on; main returns, the browser goes on calling frames.
        game.release();
        return 0;
#else
        return lumkin::RunWindowed(
            game->services, *game->scene, options.frames, [&game] { game->Start(); },
            [&game](float dt) { game->Step(dt); });
#endif
    } catch (const lumkin::StartupError& e) {
        const std::string text = lumkin::StartupFailureText(e, game ? &game->services.strings : nullptr);
        std::cerr << text << std::endl;
        if (!e.Detail().empty()) std::cerr << "  (" << e.Detail() << ")" << std::endl;
        // A player who started the game from a launcher sees no terminal. Runs driven by a script or a
        // frame count are automation: a box waiting for a click would hang them.
        if (!options.headless && options.script.empty() && options.frames < 0) lumkin::ShowStartupFailure(text);
        return 1;
    }
}
