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
#include "app/Page.h"
#endif

// Checks the command line in full before a game is built, then takes one of four ways: the soak, a
// script without a window, a script in the window, or normal play. The status is 2 for a bad
// command line and 1 for a failed start; otherwise it comes from the way taken.
int main(int argc, char** argv) {
    lumkin::GameOptions options;
    CLI::App cli{"Lumkin Isles: join the numbered islands with lines until every island has its number."};
    cli.set_version_flag("--version", std::string("Lumkin Isles ") + lumkin::GameVersion());
    std::string size;
    std::string script;
    std::string dataDir;
    std::string contentDir;
    std::string analyticsLog;
    // Parsed into a plain number and copied to the options only if the flag was given, so that
    // --seed 0 is a real seed and differs from no seed at all.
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
    cli.add_option("--pixel-ratio", options.pixelRatio,
                   "Screen pixels per point headless, as a page's devicePixelRatio (default 1; 0.5 to 8)")
        ->type_name("R")
        ->check(CLI::Range(0.5f, 8.0f).description(""));
    cli.add_option("--analytics-log", analyticsLog, "Write analytics events to FILE as JSON lines")->type_name("FILE");
    cli.add_flag("--gallery", options.gallery, "Show every menu widget in each of its states instead of the game");
    auto* framesOption = cli.add_option("--frames", options.frames,
                                        "Quit after N frames (smoke tests); with --script in the window, play on "
                                        "for N frames after the script as without one (benchmarks)")
                             ->type_name("N");
    // The range check on the option starts at 1, so a value of 0 after parsing means that no soak
    // was asked for.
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
        // Reading stops at the first character that does not fit, and the end-of-input test
        // refuses anything after the height. "540x960" passes, while "540x" has no second number
        // and "540x960px" has letters left over.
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
        // Without a seed from the command line the soak uses 1, so two plain runs play the same
        // input.
        if (!options.seed) options.seed = 1;
    }
    // The soak has already turned headless on by itself above, so it has to be excepted here.
    if (options.headless && options.script.empty() && soakFrames == 0) {
        std::cerr << "--headless needs --script FILE" << std::endl;
        return 2;
    }

    // Declared outside the try block so that the handler can use the game's strings when the start
    // fails late. It is still null when the constructor itself throws.
    std::unique_ptr<lumkin::Game> game;
#ifdef __EMSCRIPTEN__
    lumkin::PreparePage(options);
#endif
    try {
        if (soakFrames > 0) return lumkin::RunSoak(options, soakFrames, std::cout);
        game = std::make_unique<lumkin::Game>(options);
        // Set before any path calls Start, so the code is in place when the game comes up.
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
            // Replaces the runner's way of stepping, so each script frame goes through the window
            // and is drawn. The lambda refers to the window and the game, which both have to
            // outlive the RunFile call.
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
            // The counts go to the error stream, which keeps them out of the script's own output.
            std::cerr << "frames drawn " << window.FramesDrawn() << ", skipped as unchanged " << window.FramesSkipped()
                      << std::endl;
            return status;
        }
#ifdef __EMSCRIPTEN__
        lumkin::RunPage(*game);
        // The page keeps the game from here on; main returns, the browser goes on calling frames.
        game.release();
        return 0;
#else
        return lumkin::RunWindowed(
            game->services, *game->scene, options.frames, [&game] { game->Start(); },
            [&game](float dt) { game->Step(dt); });
#endif
    } catch (const lumkin::StartupError& e) {
        // The text comes from the game's strings when the game exists. A null pointer tells the
        // function that there are none yet.
        const std::string text = lumkin::StartupFailureText(e, game ? &game->services.strings : nullptr);
        std::cerr << text << std::endl;
        if (!e.Detail().empty()) std::cerr << "  (" << e.Detail() << ")" << std::endl;
        // A player who started the game from a launcher sees no terminal. Runs driven by a script or a
        // frame count are automation: a box waiting for a click would hang them.
        if (!options.headless && options.script.empty() && options.frames < 0) lumkin::ShowStartupFailure(text);
        return 1;
    }
}
