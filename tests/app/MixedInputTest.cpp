/*
 * Runs scripted mouse and touch gestures in a headless game and compares the lines on the board
 * with those the gestures should leave. Each case's script opens a level and sends the input; the
 * test appends a dump, parses it as JSON and turns its lines into short names. Whole sets are
 * compared, so an extra line fails a case just as a missing one does.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

struct MixedCase {
    const char* name;
    const char* script;
    // The lines the board holds afterwards, as "x1,y1-x2,y2" of the dump.
    std::set<std::string> lines;
};

// A stream prints a whole float without decimals, so [8, 4] to [8, 7] becomes "8,4-8,7". The ends
// keep the dump's order: the same line listed from its other end would not match.
std::string lineName(const nlohmann::json& line) {
    std::ostringstream s;
    s << line["from"][0].get<float>() << ',' << line["from"][1].get<float>() << '-' << line["to"][0].get<float>() << ','
      << line["to"][1].get<float>();
    return s.str();
}

// Quick and mixed touches that once aborted the game or laid a line nobody dragged. On "Blackwater
// River" 29, (510, 584) is the number at (8, 4) and a move up to (493, 57) picks its neighbour (8, 7).
TEST(MixedInput, EachGestureLaysOnlyItsOwnLine) {
    // Only the mouse release expects a line: the drag has already picked (8, 7), so lifting far
    // off the screen still lays it, while a cancelled touch on the same path lays none.
    const std::vector<MixedCase> cases = {
        {"a flick, then a new touch-down with no lift seen",
         "play \"Dark Forest\" 195\ntouch begin 97 535.08\nframes 1\ntouch move -548339 -906059\nframes 3\n"
         "touch begin 403.183 863\nframes 2\ntouch end 161 391\nframes 3\n",
         {}},
        {"a mouse drag held towards a neighbour, then a finger tap on another number",
         "play \"Flooded Forest\" 129\npointer down 437 589\nframes 3\npointer move 0 0\nframes 3\n"
         "touch begin 403 871\nframes 1\ntouch end 403 871\nframes 1\n",
         {}},
        {"the mouse released and a finger put down in the same frame",
         "play \"Blackwater River\" 29\npointer down 510 584\nframes 3\npointer move 493 57\nframes 3\n"
         "pointer up -175169 -312469.508\ntouch begin -0.5 661\ntouch move 414.739 335\nframes 2\n"
         "touch end 435 793\nframes 1\n",
         {"8,4-8,7"}},
        {"a finger the system cancels mid-drag",
         "play \"Blackwater River\" 29\ntouch begin 510 584\nframes 3\ntouch move 493 57\nframes 3\n"
         "touch cancel 493 57\nframes 2\n",
         {}},
        {"a mouse drag held towards a neighbour, then a finger tap on empty water",
         "play \"Blackwater River\" 29\npointer down 510 584\nframes 3\npointer move 493 57\nframes 3\n"
         "touch begin 2 950\nframes 1\ntouch end 2 950\nframes 1\npointer up 493 57\nframes 2\n",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game and data folder for each case, so no line or held pointer carries over.
        ScriptedGame g("mixed-input");
        ASSERT_EQ(g.runner.RunText(std::string(c.script) + "dump\n", "s"), 0) << g.err.str();
        const auto dump = nlohmann::json::parse(g.out.str());
        std::set<std::string> lines;
        for (const auto& line : dump["board"]["lines"]) lines.insert(lineName(line));
        EXPECT_EQ(lines, c.lines);
    }
}

}  // namespace
}  // namespace lumkin
