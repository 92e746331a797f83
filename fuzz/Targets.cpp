/*
 * Runs arbitrary bytes through the game's readers and traps when something accepted breaks a
 * promise, such as a puzzle that fails validation or a link index past the end of its list.
 * Refused input is an ordinary result, and every target returns 0. Readers that take text get the
 * bytes directly, while preferences and string tables are first written to a scratch directory
 * shared by the process. Those files are overwritten by the next input, so the targets that use
 * them must not run concurrently within a process.
 */
#include "fuzz/Targets.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/DigitPaths.h"
#include "platform/Errors.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "shell/Puzzle.h"
#include "shell/PuzzleArchive.h"

namespace lumkin::fuzz {
namespace {

// The length is passed on, so zero bytes inside the input are kept instead of ending the string.
std::string bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Fuzzed files live in a folder of their own, per process, removed when the process ends. Writes do not
// wait for the disk: a hundred inputs a second would spend their time there.
class ScratchDir {
public:
    ScratchDir() : _path(std::filesystem::temp_directory_path() / ("lumkin-fuzz-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(_path);
        SetDurableWrites(false);
    }
    ~ScratchDir() {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, which would end the
        // process from inside a destructor.
        std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

std::filesystem::path scratchDir() {
    // Created on the first call and destroyed at normal process exit, so the directory outlives
    // each single input.
    static const ScratchDir dir;
    return dir.path();
}

}  // namespace

int PuzzleJson(const uint8_t* data, size_t size) {
    std::string error;
    if (auto puzzle = ReadValidPuzzle(bytes(data, size), &error)) {
        // Whatever is accepted round-trips unchanged.
        auto again = ReadValidPuzzle(WritePuzzleJson(*puzzle), &error);
        // The second read must succeed and give the same number of points; the coordinates are not
        // compared here.
        if (!again || again->points.size() != puzzle->points.size()) __builtin_trap();
    }
    return 0;
}

int PuzzleArchive(const uint8_t* data, size_t size) {
    try {
        // Before :: only types and namespaces are looked up, so this names the archive class
        // although the function has the same name. Refusals arrive as StartupError; any other
        // exception escapes and counts as a failure.
        auto archive = PuzzleArchive::Open("fuzz.zip", bytes(data, size));
        for (int i = 0; i < archive->Count(); ++i) {
            const Puzzle puzzle = archive->Read(i);
            if (!ValidatePuzzle(puzzle).empty()) __builtin_trap();  // accepted means sound
        }
    } catch (const StartupError&) {}
    return 0;
}

int Preferences(const uint8_t* data, size_t size) {
    const auto dir = scratchDir();
    const auto file = dir / "preferences.json";
    // Clears what an earlier input may have left under this name, so that each run starts without
    // it.
    std::filesystem::remove(file.string() + ".damaged");
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before Load opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    // Needs the qualifier, because inside this namespace the plain name means the function.
    lumkin::Preferences prefs;
    prefs.Load(file);
    prefs.GetInt("CustomAmbientSound");
    prefs.GetFloat("AmbientSound0Level", 1.0f);
    prefs.SetInt("CustomAmbientSound", 1);
    prefs.Flush();
    return 0;
}

int StringTables(const uint8_t* data, size_t size) {
    const auto dir = scratchDir() / "content";
    std::filesystem::create_directories(dir / "Strings");
    // Both languages get the same bytes, so one input exercises the requested language and English
    // alike.
    for (const char* language : {"en", "de"}) {
        std::ofstream(dir / "Strings" / (std::string(language) + ".json"), std::ios::binary)
            .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    Resources resources;
    resources.contentDir = dir;
    Localization strings;
    strings.Load(resources, {"de-DE"});
    for (const char* key : {"Yes", "No", "Title"}) {
        const std::string text = strings.Get("Dialogs", key);
        Localization::Format(text, {"The Meadow", "7"});
        ParseRichText(text);
    }
    return 0;
}

int DigitData(const uint8_t* data, size_t size) {
    std::string error;
    if (auto set = ParseDigitSet(bytes(data, size), &error)) {
        for (const auto& [digit, stroke] : set->digits) {
            if (stroke.empty()) __builtin_trap();  // accepted means drawable
            DigitSvg(*set, digit);
        }
    }
    return 0;
}

int RichText(const uint8_t* data, size_t size) {
    const lumkin::RichText text = ParseRichText(bytes(data, size));
    if (text.Plain().size() > size) __builtin_trap();  // markup only ever takes away
    ApproximateFontMetrics metrics;
    for (float width : {0.0f, 1.0f, 37.0f, 400.0f}) {
        const TextLayout layout = LayOutRichText(text, 24, width, TextAlign::Center, metrics);
        for (const TextPiece& piece : layout.pieces) {
            // The cast keeps the comparison signed: a negative index passes, where an unsigned
            // comparison would turn it into a huge number and trap. With no links, index 0 already
            // traps.
            if (piece.style.link >= int(text.links.size())) __builtin_trap();
        }
        // A few points down the block: enough to hit links, few enough that a long text stays quick.
        for (int k = 0; k <= 16; ++k) {
            // Seventeen points on the centre line, both edges included: for a height of 160 they
            // lie 10 apart, from 0 to 160.
            const int link = layout.LinkAt({width * 0.5f, layout.height * float(k) / 16.0f});
            if (link >= int(text.links.size())) __builtin_trap();
        }
    }
    return 0;
}

}  // namespace lumkin::fuzz

#include "platform/Scene.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"

namespace lumkin::fuzz {

int Progress(const uint8_t* data, size_t size) {
    // The shipped worlds, opened once: a progress record is checked against their puzzle counts.
    struct Worlds {
        Services services;
        Scene scene{services};
        PuzzleCollectionController* collection = nullptr;
        Worlds() {
            // Set before the controller is added and the scene started, so the path is there
            // whenever the archives are opened.
            services.resources.contentDir = LUMKIN_CONTENT_DIR;
            collection = &scene.Create("Puzzle").Add<PuzzleCollectionController>();
            scene.Start();
        }
    };
    static Worlds worlds;
    std::string error;
    if (auto progress = ProgressController::ReadProgressJson(bytes(data, size), *worlds.collection, &error)) {
        const std::string written = ProgressController::WriteProgressJson(*progress);
        // What was accepted must still be accepted after being written out; the two records are
        // not compared field by field.
        if (!ProgressController::ReadProgressJson(written, *worlds.collection, &error)) __builtin_trap();
    }
    return 0;
}

}  // namespace lumkin::fuzz
