#pragma once
// The game's executable run headless on a script, for the integration tests that look at it from
// outside: what it printed, what it complained about and how it ended.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/TestSupport.h"

namespace lumkin::testing {

struct GameRun {
    int status = -1;  // the exit status, -1 when the game did not exit by itself
    std::string out;
    std::string err;
};

// Writes the script to work/script.txt and runs it with work/data as the data folder; args are further
// command-line words, quoted for the shell where they need it.
inline GameRun RunHeadlessGame(const std::filesystem::path& work, const std::string& script,
                               const std::string& args = "") {
    WriteBytes(work / "script.txt", script);
    std::string command = std::string(LUMKIN_EXE) + " --headless";
    if (!args.empty()) command += " " + args;
    command += " --script '" + (work / "script.txt").string() + "' --data-dir '" + (work / "data").string() + "'";
    command += " >'" + (work / "out.txt").string() + "' 2>'" + (work / "err.txt").string() + "'";
    GameRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadBytes(work / "out.txt");
    run.err = ReadBytes(work / "err.txt");
    return run;
}

// Every line of JSON in the text (the game's dumps), blank lines passed over.
inline std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

}  // namespace lumkin::testing
