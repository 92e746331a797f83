/*
 * Builds the table of archive plans in a lambda that runs once, on the first call, and looks plans
 * up in it by file or world name. Both functions hand out the same static table, which is const
 * once built, so a reference or pointer into it stays good while the program runs.
 */
#include "tools/lumkin-gen/lib/Worlds.h"

namespace lumkin::gen {

const std::vector<ArchivePlan>& ArchiveSpecs() {
    static const std::vector<ArchivePlan> plans = [] {
        std::vector<ArchivePlan> all;
        // Copies the size and island range into the maker's settings, so each plan states them
        // once and the shared settings below need only the percentages.
        auto add = [&](ArchivePlan plan) {
            plan.maker.width = plan.width;
            plan.maker.height = plan.height;
            plan.maker.minIslands = plan.minIslands;
            plan.maker.maxIslands = plan.maxIslands;
            all.push_back(plan);
        };
        add({"tutorial.zip", "The Meadow", "Tutorial", 0, 5, 7, 2, 10, 10, Kind::Scripted, 0, Pick::First, 100, 0, {}});
        // Easy worlds: many double lines and few loops, which the rules untangle alone.
        const MakerSettings plain{.doublePercent = 65, .extraPercent = 10, .longPercent = 40};
        // Hard worlds: mostly single lines and many loops, which leave the rules stuck more often.
        const MakerSettings tangled{.doublePercent = 30, .extraPercent = 40, .longPercent = 40};
        const MakerSettings knotted{.doublePercent = 20, .extraPercent = 50, .longPercent = 40};
        add({"small-easy.zip", "The Moorland", "Very easy", 1, 7, 10, 10, 18, 200, Kind::RulesOnly, 0, Pick::First, 101,
             2000, plain});
        add({"small-hard.zip", "The Bayou", "Medium", 3, 7, 10, 14, 22, 200, Kind::NeedsTrials, 0, Pick::First, 102,
             3000, tangled});
        add({"medium-easy.zip", "Blackwater River", "Easy", 2, 9, 13, 20, 32, 200, Kind::RulesOnly, 0, Pick::First, 103,
             3000, plain});
        add({"medium-hard.zip", "Flooded Forest", "Hard", 4, 9, 13, 24, 36, 200, Kind::NeedsTrials, 0, Pick::First, 104,
             3000, tangled});
        add({"large-easy.zip", "The Swamp", "Medium", 3, 11, 16, 32, 50, 200, Kind::FewTrials, 2, Pick::First, 105,
             6000, plain});
        // Picking the hardest needs a wide field: 20000 candidates for 200 places keep at most one
        // in a hundred.
        add({"large-hard.zip", "Dark Forest", "Very hard", 5, 11, 16, 38, 60, 200, Kind::NeedsTrials, 0, Pick::Hardest,
             106, 20000, knotted});
        return all;
    }();
    return plans;
}

const ArchivePlan* FindArchiveSpec(const std::string& fileOrWorld) {
    for (const auto& plan : ArchiveSpecs()) {
        // The last test lets the extension be left out, so "small-hard" finds "small-hard.zip".
        // Case and spaces must match exactly.
        if (plan.file == fileOrWorld || plan.world == fileOrWorld || plan.file == fileOrWorld + ".zip") {
            return &plan;
        }
    }
    return nullptr;
}

}  // namespace lumkin::gen
