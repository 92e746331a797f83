#pragma once
// What the operating system tells the game through SDL: where per-user data lives and which languages
// the player prefers.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumkin {

// SDL's per-user preference path for the game (~/.local/share/lumkin-isles/ on Linux), created; none
// when there is no home folder to put it in or it cannot be created.
std::optional<std::filesystem::path> DefaultDataDir();
// The system's preferred languages, most preferred first ("de", "en-GB").
std::vector<std::string> PreferredLanguages();

}  // namespace lumkin
