#pragma once
// Messages for the player, and the problem that stops start-up (a missing or damaged puzzle archive, a
// missing picture or font): start-up stops with its message and exit status 1.

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace lumkin {

// A message for the player: its English pattern, which is also its key in the "Notices" string table,
// and the arguments for its "{0}", "{1}"... What only a developer can use (a system error, a field
// name, a temporary file) goes in `detail`, which is written to stderr and never shown.
struct Notice {
    Notice(std::string pattern_, std::vector<std::string> args_ = {}, std::string detail_ = {})
        : pattern(std::move(pattern_)), args(std::move(args_)), detail(std::move(detail_)) {}
    std::string pattern;
    std::vector<std::string> args;
    std::string detail;
};

class StartupError : public std::runtime_error {
public:
    // A message already worded for the player, in their language.
    explicit StartupError(const std::string& message, std::string detail = {})
        : std::runtime_error(message), _detail(std::move(detail)) {}
    // A message still to be translated; what() gives it in English.
    explicit StartupError(Notice notice);
    const std::optional<Notice>& GetNotice() const { return _notice; }
    const std::string& Detail() const { return _detail; }

private:
    std::optional<Notice> _notice;
    std::string _detail;
};

}  // namespace lumkin
