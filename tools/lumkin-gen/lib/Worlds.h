#pragma once
// The seven shipped archives: what each must hold and how its candidates are made.

#include "tools/lumkin-gen/lib/SolutionMaker.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumkin::gen {

// What a world's puzzles must need from the hint solver.
enum class Kind {
    Scripted,     // the tutorial: fixed puzzles
    RulesOnly,    // every hint comes from the deduction rules
    FewTrials,    // rules, or at most a few hints from trials
    NeedsTrials,  // at least one hint from a trial
};

// How the puzzles that meet the kind are picked among the candidates.
enum class Pick {
    First,    // the first ones in candidate order
    Hardest,  // the ones with the highest scores
};

struct ArchivePlan {
    std::string file;   // "small-easy.zip"
    std::string world;  // "The Moorland"
    std::string label;  // the world's difficulty label
    int labelRank = 0;  // the label's place from "Very easy" (1) to "Very hard" (5); 0 for the tutorial
    int width = 0;
    int height = 0;
    int minIslands = 0;
    int maxIslands = 0;
    int puzzles = 0;
    Kind kind = Kind::Scripted;
    int maxTrialHints = 0;  // for FewTrials
    Pick pick = Pick::First;
    uint64_t seed = 0;  // stream of the candidates' seeds
    int candidates = 0;
    MakerSettings maker;
};

// In play order of the worlds, the tutorial first.
const std::vector<ArchivePlan>& ArchiveSpecs();

const ArchivePlan* FindArchiveSpec(const std::string& fileOrWorld);

}  // namespace lumkin::gen
