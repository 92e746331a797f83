#pragma once
// The game's version, from the one place it is set: the project's version in CMakeLists.txt.

namespace lumkin {
const char* GameVersion();
}  // namespace lumkin
