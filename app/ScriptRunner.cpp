/*
 * Plays a text script against a running game. Every line is split into words and passed through
 * its command's check before the first command runs, so a typo on the last line stops the script
 * before the game has moved. The commands then act mostly by writing into the shared input state
 * and stepping frames, which lets the game see taps, drags and keys as it would from a player.
 * Anything that depends on live objects, such as whether a name exists, is found out only while
 * playing. Every failure goes to the error stream with source name and line number, and yields
 * status 2.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/UiLayout.h"
#include "platform/Widgets.h"

namespace lumkin {

// A quote or '#' has its special meaning only where a word begins: a#b is one word, and a quote in
// mid-word is an ordinary character. There are no escapes, so a quoted word cannot hold a quote.
// Because scanning resumes right after the closing quote, "ab"cd gives the two words ab and cd,
// while "" gives one empty word. On false, words still holds what came before the open quote.
bool SplitScriptLine(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return false;
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return true;
}

// Overflow and text without a leading number make stoll throw, which becomes false here. A false
// result does not mean out is untouched: 12x stores 12 before the length test turns it down.
bool ParseScriptInt(const std::string& text, long long& out) {
    if (text.empty()) return false;
    size_t used = 0;
    try {
        out = std::stoll(text, &used);
    } catch (...) {
        return false;
    }
    // stoll stops quietly at the first character it cannot use, so the count of used characters
    // tells 12 (2 of 2) from 12x (2 of 3).
    return used == text.size();
}

bool ParseScriptFloat(const std::string& text, double& out) {
    if (text.empty()) return false;
    size_t used = 0;
    try {
        out = std::stod(text, &used);
    } catch (...) {
        return false;
    }
    // stod also reads words such as inf and nan; the finite test keeps them out, so range tests in
    // the callers need no NaN case.
    return used == text.size() && std::isfinite(out);
}

// With out null this only validates, which is how most checks call it; the matching run calls it
// again with a buffer. When a later word fails, the numbers before it have already been written to
// out.
bool ParseScriptNumbers(const std::vector<std::string>& words, size_t first, size_t count, double limit, float* out) {
    if (first + count > words.size()) return false;
    for (size_t i = 0; i < count; ++i) {
        double v = 0;
        if (!ParseScriptFloat(words[first + i], v) || v < -limit || v > limit) return false;
        if (out) out[i] = float(v);
    }
    return true;
}

// An unknown operator returns early with valid still false. The splitter has already removed the
// quotes, so a quoted "true" or "3" still becomes a boolean or a number here, not a text.
Expectation ParseExpectation(const std::string& op, const std::string& value) {
    Expectation e;
    static const std::pair<const char*, Expectation::Op> ops[] = {
        {"==", Expectation::Op::Equal},  {"!=", Expectation::Op::NotEqual},
        {"<", Expectation::Op::Less},    {"<=", Expectation::Op::LessOrEqual},
        {">", Expectation::Op::Greater}, {">=", Expectation::Op::GreaterOrEqual}};
    const auto* found = std::find_if(std::begin(ops), std::end(ops), [&](const auto& o) { return op == o.first; });
    if (found == std::end(ops)) return e;
    e.op = found->second;
    double number = 0;
    if (value == "true" || value == "false") {
        e.value = value == "true";
    } else if (value == "null") {
        e.value = nullptr;
    } else if (ParseScriptFloat(value, number)) {
        e.value = number;
    } else {
        e.value = value;  // a text, as the dump writes it
    }
    const bool ordering = e.op != Expectation::Op::Equal && e.op != Expectation::Op::NotEqual;
    // Equality takes a value of any kind, an order only a number: "== abc" is valid, "< abc" is
    // not. Holds relies on this when it reads value as a double.
    e.valid = !ordering || e.value.is_number();
    return e;
}

// Call it only on a valid expectation, since reading a non-numeric value as a double would throw.
// Values of different kinds compare unequal, so != holds when a text is seen where a number was
// given.
bool Expectation::Holds(const nlohmann::json& seen) const {
    switch (op) {
        case Op::Equal:
            return seen == value;
        case Op::NotEqual:
            return seen != value;
        default:
            break;
    }
    // An order asks for a number; anything else seen fails it.
    if (!seen.is_number()) return false;
    const double a = seen.get<double>();
    const double b = value.get<double>();
    switch (op) {
        case Op::Less:
            return a < b;
        case Op::LessOrEqual:
            return a <= b;
        case Op::Greater:
            return a > b;
        default:
            return a >= b;
    }
}

// Walks down one key at a time with a pointer into dump and copies only the value it ends on. For
// board.numbers.0.n it enters the object board, then the array numbers, then element 0, then reads
// n. In an object a key such as 0 or length is looked up as a plain name; only arrays treat them
// specially.
std::optional<nlohmann::json> FindDumpPath(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* at = &dump;
    size_t start = 0;
    while (start <= path.size()) {
        // Without a further dot find returns npos, and min turns that into the end of the path.
        // start then becomes size + 1, which ends the loop. A trailing dot leaves start equal to
        // size, so one more, empty key is looked up.
        const size_t dot = std::min(path.find('.', start), path.size());
        const std::string key = path.substr(start, dot - start);
        long long index = 0;
        if (at->is_object() && at->contains(key)) {
            at = &(*at)[key];
        } else if (at->is_array() && key == "length" && dot == path.size()) {
            return nlohmann::json(at->size());
        } else if (at->is_array() && ParseScriptInt(key, index) && index >= 0 && size_t(index) < at->size()) {
            at = &(*at)[size_t(index)];
        } else {
            return std::nullopt;
        }
        start = dot + 1;
    }
    return *at;
}

namespace {

// Screen pixels; far beyond any screen, a point would only overflow the board's grid arithmetic.
constexpr double kScreenLimit = 1000000;

// The count includes the command name itself, so a command with one argument asks for 2. As in
// every check, an empty string means the line is good.
std::string expectCount(const std::vector<std::string>& words, size_t count, const char* usage) {
    return words.size() == count ? std::string() : std::string("usage: ") + usage;
}

// "NAME PHASE X Y", the phase one of those given.
std::string checkPhaseXY(const std::vector<std::string>& words, std::initializer_list<std::string_view> phases,
                         const char* usage) {
    if (words.size() != 4 || std::find(phases.begin(), phases.end(), words[1]) == phases.end()) {
        return std::string("usage: ") + usage;
    }
    if (!ParseScriptNumbers(words, 2, 2, kScreenLimit)) {
        return std::string("X and Y must be numbers from -1000000 to 1000000; usage: ") + usage;
    }
    return {};
}

// The result of the parse is ignored because checkPhaseXY has already accepted the same words with
// the same limit.
Vec2 readXY(const std::vector<std::string>& words) {
    float xy[2] = {};
    ParseScriptNumbers(words, 2, 2, kScreenLimit, xy);
    return {xy[0], xy[1]};
}

}  // namespace

// The game and both streams are held by reference and must outlive the runner. The built-in
// commands capture this, so the runner has to stay where it was built; a copy's commands would
// still act on the first one.
ScriptRunner::ScriptRunner(Game& game, std::ostream& out, std::ostream& err) : _game(game), _out(out), _err(err) {
    addBuiltins();
}

// A name that is already known is replaced, so a caller can override a built-in. Add commands
// before a script is parsed, or its lines are reported as unknown.
void ScriptRunner::AddCommand(const std::string& name, Command command) {
    _commands[name] = std::move(command);
}

// The quit request is looked at before each frame, and only with stepFrame set. Without a window
// all count frames run, and RunText stops after the command instead. A count of zero or less runs
// nothing.
void ScriptRunner::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        // A window the player closed runs no more frames.
        if (stepFrame && _game.services.app.quitRequested) return;
        step();
    }
}

void ScriptRunner::step() {
    if (stepFrame) {
        stepFrame();
    } else {
        _game.Step(kFrameStep);
    }
}

Vec2 ScreenCentreOf(const SceneObject& object, const Camera& camera) {
    UiPlacement p;
    if (!PlaceUi(object, camera, p)) return {};
    // The middle is taken in canvas units and only then mapped to the screen: a rectangle at x 10
    // with width 40 gives 30 before the mapping.
    return CanvasToScreen(p, {p.rect.x + p.rect.width * 0.5f, p.rect.y + p.rect.height * 0.5f});
}

Vec2 ScriptRunner::centreOf(const SceneObject& object) const {
    return ScreenCentreOf(object, _game.services.camera);
}

// With zero steps drag skips its move loop, and with it the division by steps, leaving one frame
// pressed and one frame released at the same point.
void ScriptRunner::click(Vec2 at) {
    drag(at, at, 0);
}

// The tests run from the object's own state outwards to what lies over it, and the first failure
// is the one reported. The missing widget comes first because wait-for gives up on exactly that
// reason, while it keeps waiting on all others.
std::string ScriptRunner::whyNotPressable(const SceneObject& object, bool buttonOnly) const {
    // What the input router would click: an active receiver, interactable, not faded out to nothing,
    // on a canvas that no shown dialog lies above.
    if (!object.Get<UiButton>() && (buttonOnly || !object.Get<UiPointerHandler>())) return kNotAButton;
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return "it is hidden";
    if (!IsInteractable(object)) return "it is not interactable";
    if (EffectiveGroupAlpha(object) <= 0.0f) return "it is fully transparent";
    UiPlacement placement;
    if (!PlaceUi(object, _game.services.camera, placement)) return "it is on no canvas";
    // The order matters: canvases later in the list are drawn later, so everything after the
    // object's own canvas lies above it.
    const auto canvases = CanvasesInDrawOrder(*_game.scene);
    auto above = std::find(canvases.begin(), canvases.end(), placement.canvas);
    if (above == canvases.end()) return "it is hidden";
    // The increment comes before the first test, so the object's own canvas never counts as a
    // dialog over it. Canvases that are not modal, not active or fully faded are passed over.
    for (++above; above != canvases.end(); ++above) {
        const SceneObject& root = (*above)->Owner();
        if (!(*above)->modal || !root.ActiveInHierarchy() || EffectiveGroupAlpha(root) <= 0.0f) continue;
        // One group with blocksRaycasts off, on the dialog's root or on any of its ancestors, is
        // enough to let the pointer through, so the walk goes all the way up.
        bool blocks = true;
        for (const SceneObject* o = &root; o != nullptr; o = o->Parent()) {
            if (auto* group = o->Get<UiGroup>(); group && !group->blocksRaycasts) blocks = false;
        }
        if (blocks) return "it is under the open dialog \"" + root.Name() + "\"";
    }
    // A finger on its middle must reach it, not a panel drawn over it or nothing at all.
    const Vec2 centre = centreOf(object);
    SceneObject* hit = UiHitTest(*_game.scene, _game.services.camera, centre);
    // The object hit need not be this one; what counts is which object ReceiverFor names for it. A
    // hit on something inside the button can therefore still pass.
    if (ReceiverFor(hit) == &object) return {};
    if (!hit) return "nothing of it is under its middle (out of view or clipped)";
    return "it is covered by \"" + hit->Name() + "\"";
}

// Plays steps + 2 frames: one for the press at from, one for each move, and one for the release at
// to. The press gets its own frame so that the game sees it before the pointer starts to move.
void ScriptRunner::drag(Vec2 from, Vec2 to, int steps) {
    auto& input = _game.services.input;
    input.pointerPosition = from;
    input.pointerHeld = input.pointerPressed = true;
    RunFrames(1);
    for (int i = 1; i <= steps; ++i) {
        // The moves are evenly spaced and the last one lands on the target: from x 0 to 100 in 4
        // steps gives 25, 50, 75 and 100.
        input.pointerPosition = from + (to - from) * (float(i) / float(steps));
        RunFrames(1);
    }
    // Sets the end point outright, which removes any rounding from the last move and is the only
    // place it is set when steps is 0.
    input.pointerPosition = to;
    input.pointerHeld = false;
    input.pointerReleased = true;
    RunFrames(1);
}

// The scene's sections are laid out at the top level, so an expect path starts with a section
// name. The order of writing decides clashes: a section called frame or time would replace the
// value set above it, while focus and screen are written last and win.
nlohmann::json ScriptRunner::dumpNow() const {
    nlohmann::json line = nlohmann::json::object();
    line["frame"] = _game.services.time.FrameCount();
    line["time"] = _game.services.time.GameTime();
    // Kept in a local because items() only refers to the json it is called on; looping over a
    // temporary could leave the loop reading a destroyed object.
    const nlohmann::json sections = _game.scene->Dump();
    for (const auto& [key, value] : sections.items()) line[key] = value;
    line["focus"] = _game.FocusJson();
    const Camera& camera = _game.services.camera;
    line["screen"] = {
        {"width", camera.screenWidth}, {"height", camera.screenHeight}, {"pixelRatio", camera.pixelRatio}};
    return line;
}

// Each command is a pair of functions over the same words. The checks capture nothing and so
// cannot look at the game. The run functions parse the words again without testing the result, so
// loosening a check means looking at its run as well.
void ScriptRunner::addBuiltins() {
    AddCommand("frames", {[](const auto& w) {
                              long long n = 0;
                              if (w.size() != 2 || !ParseScriptInt(w[1], n) || n < 0 || n > 10'000'000) {
                                  return std::string("usage: frames N (N a whole number, 0 or more)");
                              }
                              return std::string();
                          },
                          [this](const auto& w) {
                              // The check has limited N to 10000000, so stoll cannot throw here
                              // and the cast to int loses nothing.
                              RunFrames(int(std::stoll(w[1])));
                              return std::string();
                          }});
    AddCommand("wait", {[](const auto& w) {
                            double s = 0;
                            if (w.size() != 2 || !ParseScriptFloat(w[1], s) || s < 0 || s > 100000) {
                                return std::string("usage: wait S (S seconds, 0 or more)");
                            }
                            return std::string();
                        },
                        [this](const auto& w) {
                            double s = 0;
                            ParseScriptFloat(w[1], s);
                            // The wait is measured on the game clock, not in frames. When that
                            // clock moves by kFrameStep a frame, wait 0.5 takes 30 frames; at half
                            // the time scale it would take twice as many. The small tolerance in
                            // the loop keeps a rounding error from costing an extra frame, and
                            // wait 0 plays none.
                            const double target = _game.services.time.GameTime() + s;
                            // A stopped clock (time scale 0) must not hang the runner.
                            for (long long guard = 0;
                                 _game.services.time.GameTime() < target - 1e-9 && guard < 100000000LL; ++guard) {
                                // The frame is played before the time scale is looked at, so a
                                // wait on a stopped clock still gives the game one frame.
                                RunFrames(1);
                                if (_game.services.time.timeScale <= 0.0f || _game.services.app.quitRequested) break;
                            }
                            return std::string();
                        }});
    // Only changes the input state and plays nothing; the game sees it in the next frame that some
    // other command runs.
    AddCommand("pointer", {[](const auto& w) {
                               return checkPhaseXY(w, {"down", "move", "up"}, "pointer down|move|up X Y");
                           },
                           [this](const auto& w) {
                               auto& input = _game.services.input;
                               input.pointerPosition = readXY(w);
                               if (w[1] == "down") {
                                   // The pressed and released edges are raised only on a real
                                   // change, so a second down while held is no new press, and an
                                   // up without a down releases nothing.
                                   if (!input.pointerHeld) input.pointerPressed = true;
                                   input.pointerHeld = true;
                               } else if (w[1] == "up") {
                                   if (input.pointerHeld) input.pointerReleased = true;
                                   input.pointerHeld = false;
                               }
                               return std::string();
                           }});
    AddCommand("touch",
               {[](const auto& w) {
                    return checkPhaseXY(w, {"begin", "move", "end", "cancel"}, "touch begin|move|end|cancel X Y");
                },
                [this](const auto& w) {
                    auto& touches = _game.services.input.touches;
                    const Vec2 p = readXY(w);
                    // Replaces whatever touches were there, so this command drives a single
                    // finger, with id 1.
                    if (w[1] == "begin") {
                        touches.clear();
                        touches.push_back({1, TouchPhase::Began, p});
                    } else if (touches.empty()) {
                        // This can only be known while playing, since it depends on the touches
                        // left by the lines and frames before it.
                        return std::string("no finger is down");
                    } else {
                        touches[0].position = p;
                        // A move in the same frame as the touch-down keeps it a began.
                        if (w[1] == "end") {
                            touches[0].phase = TouchPhase::Ended;
                        } else if (w[1] == "cancel") {
                            // As when the window loses focus: the system takes the finger away.
                            touches[0].phase = TouchPhase::Cancelled;
                        } else if (touches[0].phase != TouchPhase::Began) {
                            touches[0].phase = TouchPhase::Moved;
                        }
                    }
                    return std::string();
                }});
    AddCommand("pinch", {[](const auto& w) {
                             float v[3] = {};
                             // The scale is compared as a float against float limits, so 0.1 and
                             // 10 written in the script are themselves accepted.
                             if (w.size() != 4 || !ParseScriptNumbers(w, 1, 3, kScreenLimit, v) || !(v[2] >= 0.1f) ||
                                 !(v[2] <= 10.0f)) {
                                 return std::string("usage: pinch X Y SCALE (screen pixels; SCALE from 0.1 to 10)");
                             }
                             return std::string();
                         },
                         [this](const auto& w) {
                             float v[3] = {};
                             ParseScriptNumbers(w, 1, 3, kScreenLimit, v);
                             // Two fingers either side of the point, spread apart (or together) in a few
                             // frames and lifted.
                             auto& touches = _game.services.input.touches;
                             const Vec2 at{v[0], v[1]};
                             constexpr float kHalfSpread = 80.0f;
                             constexpr int kSteps = 6;
                             // Both lists of touches are assigned whole, so a finger left down by
                             // the touch command is dropped. The ids 101 and 102 stay the same
                             // through the moves, which keeps each finger the same finger from
                             // frame to frame.
                             touches = {{101, TouchPhase::Began, at - Vec2{kHalfSpread, 0.0f}},
                                        {102, TouchPhase::Began, at + Vec2{kHalfSpread, 0.0f}}};
                             RunFrames(1);
                             for (int i = 1; i <= kSteps; ++i) {
                                 // Moves the half distance in equal parts from 80 to 80 times
                                 // SCALE. For SCALE 2 it is 120 after step 3 and 160 after step 6;
                                 // for SCALE 0.5 it ends at 40.
                                 const float half = kHalfSpread * (1.0f + (v[2] - 1.0f) * float(i) / float(kSteps));
                                 touches = {{101, TouchPhase::Moved, at - Vec2{half, 0.0f}},
                                            {102, TouchPhase::Moved, at + Vec2{half, 0.0f}}};
                                 RunFrames(1);
                             }
                             // The lift is played for one frame before the list is emptied;
                             // clearing it at once would make the fingers vanish without an end.
                             touches[0].phase = touches[1].phase = TouchPhase::Ended;
                             RunFrames(1);
                             touches.clear();
                             return std::string();
                         }});
    // The keys a player can press, by name; each goes down in the next frame.
    static const std::pair<const char*, bool Input::*> kKeys[] = {
        {"back", &Input::backPressed}, {"undo", &Input::undoPressed},   {"redo", &Input::redoPressed},
        {"u", &Input::undoPressed},    {"erase", &Input::erasePressed}, {"paste", &Input::pastePressed},
    };
    // These are queued as key events, while the keys in the table above set a flag. Two "key
    // right" lines before a frame queue two presses, but two "key undo" lines set the same flag
    // once. Both tables are static because the stored commands still read them after addBuiltins
    // has returned.
    static const std::pair<const char*, KeyPress> kPlayKeys[] = {
        {"left", {Key::Left}},
        {"right", {Key::Right}},
        {"up", {Key::Up}},
        {"down", {Key::Down}},
        {"shift+left", {Key::Left, true}},
        {"shift+right", {Key::Right, true}},
        {"shift+up", {Key::Up, true}},
        {"shift+down", {Key::Down, true}},
        {"enter", {Key::Enter}},
        {"space", {Key::Space}},
        {"h", {Key::H}},
        {"t", {Key::T}},
        {"k", {Key::K}},
        {"r", {Key::R}},
        {"tab", {Key::Tab}},
        {"shift+tab", {Key::Tab, true}},
    };
    // The usage text is gathered from the tables during the search, so a key added to either one
    // is accepted and listed without a change here.
    AddCommand("key", {[](const auto& w) {
                           std::string names;
                           for (const auto& [name, flag] : kKeys) {
                               if (w.size() == 2 && w[1] == name) return std::string();
                               names += names.empty() ? name : std::string("|") + name;
                           }
                           for (const auto& [name, press] : kPlayKeys) {
                               if (w.size() == 2 && w[1] == name) return std::string();
                               names += std::string("|") + name;
                           }
                           return "usage: key " + names;
                       },
                       [this](const auto& w) {
                           for (const auto& [name, flag] : kKeys) {
                               if (w[1] == name) _game.services.input.*flag = true;
                           }
                           for (const auto& [name, press] : kPlayKeys) {
                               if (w[1] == name) _game.services.input.keys.push_back(press);
                           }
                           return std::string();
                       }});
    AddCommand("type", {[](const auto& w) { return expectCount(w, 2, "type TEXT"); },
                        [this](const auto& w) {
                            // Appends, so several type lines before the next frame join into one
                            // text. A text with spaces has to be quoted to count as a single word.
                            _game.services.input.typedText += w[1];
                            return std::string();
                        }});
    AddCommand("press", {[](const auto& w) { return expectCount(w, 2, "press NAME"); },
                         [this](const auto& w) {
                             SceneObject* object = _game.scene->Find(w[1]);
                             if (!object) return "there is no object named \"" + w[1] + "\"";
                             // A press a player could not make would let a script pass where play fails.
                             if (auto why = whyNotPressable(*object, true); !why.empty()) {
                                 return "\"" + w[1] + "\" cannot be pressed now: " + why;
                             }
                             // Presses the button directly instead of through the pointer, and
                             // plays no frame; what follows from the press over time needs a
                             // frames or wait line.
                             PressButton(*object);
                             return std::string();
                         }});
    AddCommand("wait-for",
               {[](const auto& w) {
                    long long n = 0;
                    if ((w.size() != 2 && w.size() != 3) ||
                        (w.size() == 3 && (!ParseScriptInt(w[2], n) || n < 1 || n > 10'000'000))) {
                        return std::string("usage: wait-for NAME [FRAMES] (FRAMES a whole number, 1 or more)");
                    }
                    return std::string();
                },
                [this](const auto& w) {
                    const long long limit = w.size() == 3 ? std::stoll(w[2]) : kWaitForFrames;
                    // The object is tested before each frame, so one that is ready costs no
                    // frames. A limit of N allows N frames and N + 1 tests: with 1, it tests,
                    // plays a frame, tests again and then fails.
                    for (long long frame = 0;; ++frame) {
                        // Looked up anew each time round, because a frame may create, remove or
                        // replace the object.
                        SceneObject* object = _game.scene->Find(w[1]);
                        std::string why = object ? whyNotPressable(*object, false) : "there is no object of that name";
                        // A quit request counts as success here; RunText then ends the script
                        // without an error.
                        if (why.empty() || _game.services.app.quitRequested) return std::string();
                        // What is no button now never becomes one.
                        if (why == kNotAButton) return "\"" + w[1] + "\" cannot be pressed: " + why;
                        if (frame >= limit) {
                            return "\"" + w[1] + "\" did not become pressable in " + std::to_string(limit) +
                                   " frames: " + why;
                        }
                        RunFrames(1);
                    }
                }});
    AddCommand("toggle", {[](const auto& w) {
                              return w.size() == 3 && (w[2] == "on" || w[2] == "off")
                                         ? std::string()
                                         : std::string("usage: toggle NAME on|off");
                          },
                          [this](const auto& w) {
                              std::string problem;
                              auto* toggle = widget<UiToggle>(w[1], "toggle", problem);
                              if (!toggle) return problem;
                              // Clicks only when the state differs from the one asked for, so
                              // toggle NAME on leaves a toggle that is already on alone.
                              if (toggle->IsOn() != (w[2] == "on")) click(centreOf(toggle->Owner()));
                              return std::string();
                          }});
    AddCommand("slider", {[](const auto& w) {
                              return w.size() == 3 && ParseScriptNumbers(w, 2, 1, 1e6)
                                         ? std::string()
                                         : std::string("usage: slider NAME VALUE");
                          },
                          [this](const auto& w) {
                              std::string problem;
                              auto* slider = widget<UiSlider>(w[1], "slider", problem);
                              if (!slider) return problem;
                              float v = 0;
                              ParseScriptNumbers(w, 2, 1, 1e6, &v);
                              // The drag below starts 8 pixels to the side the current value lies
                              // on: going from 2 to 5 it begins left of the spot and moves right,
                              // and from 5 to 2 the other way round.
                              const Vec2 at = slider->ScreenPointFor(v);
                              // Pressed beside the spot and dragged onto it, as a finger would.
                              drag(at + Vec2{slider->Value() < v ? -8.0f : 8.0f, 0.0f}, at, 3);
                              return std::string();
                          }});
    AddCommand("scroll", {[](const auto& w) {
                              return w.size() == 3 && ParseScriptNumbers(w, 2, 1, kScreenLimit)
                                         ? std::string()
                                         : std::string("usage: scroll NAME DY");
                          },
                          [this](const auto& w) {
                              std::string problem;
                              auto* view = widget<UiScrollView>(w[1], "scroll view", problem);
                              if (!view) return problem;
                              float dy = 0;
                              ParseScriptNumbers(w, 2, 1, kScreenLimit, &dy);
                              // From a middle at y 300, a DY of 60 drags the finger to y 240; a
                              // negative DY drags it down and scrolls back.
                              const Vec2 from = centreOf(view->Owner());
                              // DY pixels of content come up from below: the finger moves up by as much.
                              drag(from, from - Vec2{0.0f, dy}, 6);
                              return std::string();
                          }});
    AddCommand("link", {[](const auto& w) { return expectCount(w, 3, "link NAME ID"); },
                        [this](const auto& w) {
                            std::string problem;
                            auto* label = widget<UiRichText>(w[1], "rich text label", problem);
                            if (!label) return problem;
                            Vec2 at;
                            if (!label->ScreenPointOfLink(w[2], at))
                                return w[1] + " has no link \"" + w[2] + "\" on the screen";
                            click(at);
                            return std::string();
                        }});
    AddCommand("dump", {[](const auto& w) { return expectCount(w, 1, "dump"); },
                        [this](const auto&) {
                            // The whole dump goes out as one line of JSON, and endl flushes it, so
                            // a program reading the output gets it at once.
                            _out << dumpNow().dump() << std::endl;
                            return std::string();
                        }});
    AddCommand("expect", {[](const auto& w) {
                              if (w.size() != 4 || !ParseExpectation(w[2], w[3]).valid) {
                                  return std::string(
                                      "usage: expect PATH ==|!=|<|<=|>|>= VALUE (VALUE true, false, null, "
                                      "a number or a text; <, <=, >, >= a number)");
                              }
                              return std::string();
                          },
                          [this](const auto& w) {
                              const Expectation expectation = ParseExpectation(w[2], w[3]);
                              // Taken from the state as it is now, with no frame played first.
                              // Input set by the line before has not reached the game yet.
                              const nlohmann::json dump = dumpNow();
                              // A path that leads nowhere is a failure for every operator, even
                              // !=. A path that holds a JSON null is found, and can be compared
                              // with null.
                              const std::optional<nlohmann::json> seen = FindDumpPath(dump, w[1]);
                              if (!seen)
                                  return "expected " + w[1] + " " + w[2] + " " + w[3] + ", but the dump has no " + w[1];
                              if (expectation.Holds(*seen)) return std::string();
                              return "expected " + w[1] + " " + w[2] + " " + w[3] + ", saw " + seen->dump();
                          }});
    AddCommand("shot",
               {[](const auto& w) { return expectCount(w, 2, "shot FILE"); },
                [this](const auto& w) {
                    // Tested while playing, so a script with shot lines passes the check even when
                    // nothing has been set to draw it.
                    if (!shot) return std::string("this build cannot draw screenshots");
                    // The picture is renamed over its name: only a new name or a regular file
                    // may be replaced, never a link, a pipe or a device.
                    std::error_code ec;
                    // symlink_status reports a link as a link instead of following it to its
                    // target. With the error code it does not throw for a file system error; a
                    // failure other than a missing file gives a type that is neither of the two
                    // allowed, so the save is refused.
                    const auto type = std::filesystem::symlink_status(w[1], ec).type();
                    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) {
                        return "cannot save " + w[1] + ": it is not a regular file";
                    }
                    std::string error;
                    if (!shot(w[1], &error)) return "cannot save " + w[1] + ": " + error;
                    return std::string();
                }});
}

int ScriptRunner::RunFile(const std::filesystem::path& script) {
    // A folder opens as a stream that reads nothing; it must not pass for an empty script.
    std::error_code ec;
    // If is_directory itself fails it returns false, and the read that follows decides whether the
    // script can be used.
    const auto text =
        std::filesystem::is_directory(script, ec) ? std::nullopt : ReadWholeFile(script, size_t(16) << 20);
    if (!text) {
        _err << script.string() << ": cannot read the script" << std::endl;
        return 2;
    }
    return RunText(*text, script.string());
}

// Stops at the first bad line. With lines null it only checks; otherwise the good lines before a
// bad one are already in the list, so use the list only after a 0.
int ScriptRunner::parse(const std::string& text, const std::string& sourceName, std::vector<ScriptLine>* lines) {
    std::istringstream in(text);
    std::string raw;
    // Blank and comment lines are counted too, so the number matches what an editor shows. A
    // carriage return left at the end of a line is white space to the splitter and disappears
    // there.
    for (int number = 1; std::getline(in, raw); ++number) {
        std::vector<std::string> words;
        if (!SplitScriptLine(raw, words)) {
            _err << sourceName << ":" << number << ": unclosed quote" << std::endl;
            return 2;
        }
        if (words.empty()) continue;
        auto it = _commands.find(words[0]);
        if (it == _commands.end()) {
            _err << sourceName << ":" << number << ": unknown command \"" << words[0] << "\"" << std::endl;
            return 2;
        }
        if (auto problem = it->second.check(words); !problem.empty()) {
            _err << sourceName << ":" << number << ": " << problem << std::endl;
            return 2;
        }
        // The words are moved out, so this has to stay after the last use of them in the check.
        if (lines) lines->push_back({number, std::move(words)});
    }
    return 0;
}

int ScriptRunner::CheckText(const std::string& text, const std::string& sourceName) {
    return parse(text, sourceName, nullptr);
}

// Status 2 covers both a line that fails the check and a command that fails while playing. In the
// second case the earlier commands have already acted on the game, and nothing is undone.
int ScriptRunner::RunText(const std::string& text, const std::string& sourceName) {
    std::vector<ScriptLine> lines;
    if (const int status = parse(text, sourceName, &lines); status != 0) return status;
    for (const auto& line : lines) {
        // The index operator would add an empty command for an unknown name, but parse has already
        // found every name stored in lines.
        if (auto problem = _commands[line.words[0]].run(line.words); !problem.empty()) {
            _err << sourceName << ":" << line.number << ": " << problem << std::endl;
            return 2;
        }
        // A quit ends the script with status 0, and the lines left over are skipped without a
        // message.
        if (_game.services.app.quitRequested) break;
    }
    return 0;
}

}  // namespace lumkin
