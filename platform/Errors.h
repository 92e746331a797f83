#pragma once
// A problem found while the game starts (a missing or damaged puzzle archive): start-up stops with this
// message and exit status 1.

#include <stdexcept>
#include <string>

namespace lumkin {

class StartupError : public std::runtime_error {
public:
    explicit StartupError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace lumkin
