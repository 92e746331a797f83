#pragma once
// The headless script runner: one command a line, '#' starts a comment. A bad line stops the run
// before anything is played, with a message naming the line.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Game.h"

namespace lumkin {

class ScriptRunner {
public:
    ScriptRunner(Game& game, std::ostream& out, std::ostream& err);

    // Runs the script file; returns the exit status: 0, or 2 for a bad script.
    int RunFile(const std::filesystem::path& script);
    int RunText(const std::string& text, const std::string& sourceName);
    // Only the check of every line, nothing played: 0, or 2 with the bad line named.
    int CheckText(const std::string& text, const std::string& sourceName);

    static constexpr float kFrameStep = 1.0f / 60.0f;
    // Frames "wait-for" runs at most unless the line gives its own limit: a minute of game time.
    static constexpr long long kWaitForFrames = 3600;
    void RunFrames(int count);

    // Runs one frame of kFrameStep; set by a windowed run to poll the window and draw as well. Unset,
    // the game steps without a window.
    std::function<void()> stepFrame;

    // Saves the current frame as a PNG; set by the backend that can draw.
    std::function<bool(const std::filesystem::path&, std::string* error)> shot;

    // A command given its words (the command name first). Checking runs before anything is played and
    // returns an error text for a bad line; running returns an error text for a failure while playing.
    struct Command {
        std::function<std::string(const std::vector<std::string>& words)> check;
        std::function<std::string(const std::vector<std::string>& words)> run;
    };
    void AddCommand(const std::string& name, Command command);

    Game& game() { return _game; }
    std::ostream& out() { return _out; }

    // Pointer gestures as a player makes them, each over frames of its own: a click (press, then
    // release a frame later) and a drag in `steps` moves.
    void click(Vec2 at);
    void drag(Vec2 from, Vec2 to, int steps);
    // The screen point at the middle of a UI object's rectangle.
    Vec2 centreOf(const SceneObject& object) const;

private:
    struct ScriptLine {
        int number;
        std::vector<std::string> words;
    };
    int parse(const std::string& text, const std::string& sourceName, std::vector<ScriptLine>* lines);
    // Why a player could not press the object now (a button, or with buttonOnly false any widget
    // that takes the pointer); empty when they could.
    std::string whyNotPressable(const SceneObject& object, bool buttonOnly) const;
    static constexpr const char* kNotAButton = "it is not a button";
    void step();
    // The widget of type T on the object NAME; null with a problem naming what is missing.
    template <class T>
    T* widget(const std::string& name, const char* kind, std::string& problem) {
        SceneObject* object = _game.scene->Find(name);
        if (!object) {
            problem = "there is no object named \"" + name + "\"";
            return nullptr;
        }
        T* w = object->Get<T>();
        if (!w) problem = name + " is not a " + kind;
        return w;
    }
    void addBuiltins();
    // What "dump" prints: the frame, the time and every section of the scene's dump.
    nlohmann::json dumpNow() const;
    Game& _game;
    std::ostream& _out;
    std::ostream& _err;
    std::map<std::string, Command> _commands;
};

// The screen point at the middle of a UI object's rectangle; the origin when it is not on a canvas.
Vec2 ScreenCentreOf(const SceneObject& object, const Camera& camera);

// An "expect" line's comparison: OP and VALUE parsed once, when the script is checked. VALUE is true,
// false, null, a number, or else a text; an order (<, <=, >, >=) needs a number.
struct Expectation {
    enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };
    Op op = Op::Equal;
    nlohmann::json value;
    bool valid = false;
    // Whether the value seen in the dump meets it; a number is equal to the same number written either
    // way (3 and 3.0).
    bool Holds(const nlohmann::json& seen) const;
};
Expectation ParseExpectation(const std::string& op, const std::string& value);
// The value at a dotted path of the dump ("board.solved", "jar.small", "board.numbers.0.n"); a number
// picks an array's element and a last "length" gives its length. None when the path leads nowhere.
std::optional<nlohmann::json> FindDumpPath(const nlohmann::json& dump, const std::string& path);

// Splits a line into words; a double-quoted word may hold spaces. Returns false on an open quote.
bool SplitScriptLine(const std::string& line, std::vector<std::string>& words);
// Parses a whole number or a finite decimal; false when the text is not one.
bool ParseScriptInt(const std::string& text, long long& out);
bool ParseScriptFloat(const std::string& text, double& out);
// Parses `count` words from `first` on as numbers from -limit to limit, into out when it is given;
// false when one is not such a number.
bool ParseScriptNumbers(const std::vector<std::string>& words, size_t first, size_t count, double limit,
                        float* out = nullptr);

}  // namespace lumkin
