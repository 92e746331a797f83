#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fuzz/Targets.h"
#include "platform/Services.h"
#include "shell/ProgressController.h"

namespace lumkin {
namespace {

using Target = int (*)(const uint8_t*, size_t);

// Seeds and a few thousand deterministic mutations of them: flipped, dropped, inserted and duplicated
// bytes and truncations, the damage a file on a phone really suffers.
void replay(Target target, const std::vector<std::string>& seeds, int mutations) {
    std::mt19937 rng(12345);
    auto feed = [&](const std::string& input) {
        target(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    };
    feed("");
    for (const auto& seed : seeds) {
        feed(seed);
        for (int i = 0; i < mutations; ++i) {
            std::string m = seed;
            const int edits = 1 + int(rng() % 4);
            for (int e = 0; e < edits && !m.empty(); ++e) {
                const size_t at = rng() % m.size();
                switch (rng() % 5) {
                    case 0: m[at] = char(m[at] ^ (1 << (rng() % 8))); break;
                    case 1: m.erase(at, 1 + rng() % 8); break;
                    case 2: m.insert(at, 1, char(rng() % 256)); break;
                    case 3: m.insert(at, m.substr(at, 1 + rng() % 16)); break;
                    default: m.resize(at); break;
                }
            }
            feed(m);
        }
    }
}

TEST(FuzzReplay, PuzzleJson) {
    replay(fuzz::PuzzleJson,
           {R"({"width":7,"height":10,"points":[{"x":0,"y":0,"n":2},{"x":3,"y":0,"n":3}],"difficulty":1.5})",
            R"({"points":[{"n":8,"x":6,"y":9,"extra":[1,2]}],"height":10,"width":7})",
            R"({"width":2147483647,"height":-1,"points":[{"x":1e300}]})"},
           3000);
}

TEST(FuzzReplay, PuzzleArchive) {
    std::vector<std::string> seeds;
    Resources resources;
    resources.contentDir = LUMKIN_CONTENT_DIR;
    for (const char* name : {"Puzzles/tutorial.zip", "Puzzles/small-easy.zip"}) {
        if (auto bytes = resources.Read(name)) seeds.push_back(bytes->substr(0, 64 * 1024));
    }
    if (seeds.empty()) GTEST_SKIP() << "no archives in " << LUMKIN_CONTENT_DIR;
    replay(fuzz::PuzzleArchive, seeds, 600);
}

TEST(FuzzReplay, Preferences) {
    replay(fuzz::Preferences, {R"({"CustomAmbientSound":1,"AmbientSound0Level":0.5})", "{}"}, 400);
}

TEST(FuzzReplay, Progress) {
    Resources resources;
    resources.contentDir = LUMKIN_CONTENT_DIR;
    if (!resources.Read("Puzzles/tutorial.zip")) GTEST_SKIP() << "no archives in " << LUMKIN_CONTENT_DIR;
    Progress progress;
    progress.selectedWorld = "The Bayou";
    progress.selectedPuzzle = 3;
    progress.completedLevels["The Meadow"] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    progress.completedLevels["The Bayou"] = {0, 1, 2};
    replay(fuzz::Progress, {ProgressController::WriteProgressJson(progress), ProgressController::WriteProgressJson({})},
           2000);
}

}  // namespace
}  // namespace lumkin
