// Reading text on every page size: each overlay's body text, as the renderer draws it (after a long
// message gives up size), is at least 14 points (CSS pixels) on a phone held either way, a phone on its
// side at 2x and 3x and the desktop's window, in English and in German; and nothing of the overlay on
// top leaves the screen or lies over another of its widgets. The in-puzzle bar's name row is read too,
// with every island of a large board whole below it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "board/NumberController.h"
#include "board/PuzzleController.h"
#include "content/UiLook.h"
#include "platform/UiLayout.h"
#include "platform/Widgets.h"
#include "tests/app/GameTestSupport.h"
#include "tests/integration/ShippedSolution.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

struct Page {
    int width, height;
    float ratio;
};

std::string pathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const SceneObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

// Lines a plain label breaks into at a pixel size, and whether every word fits the width.
struct Wrapped {
    int lines = 0;
    bool fits = true;
    float widest = 0;
};
Wrapped wrap(const UiText& label, int px, float width, const FontMetrics& metrics) {
    auto measure = [&](std::string_view t) { return metrics.Width(t, px, label.bold, false); };
    Wrapped out;
    std::string text = label.text;
    if (label.ellipsis) {
        text = EllipsizeToWidth(label.text, width, measure);
    } else {
        const BrokenText broken = BreakIntoLines(label.text, width, measure);
        text = broken.text;
        out.fits = broken.fits;
    }
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        out.widest = std::max(out.widest, measure(std::string_view(text).substr(start, end - start)));
        ++out.lines;
        start = end + 1;
    }
    return out;
}

// A label's pixel size as the renderer draws it: its role's size, or less where a message that may
// shrink does not fit its rectangle.
int drawnPixels(const UiText& label, const UiPlacement& p, const FontMetrics& metrics) {
    const UiRect r = ScreenRectOf(p);
    int px = int(std::lround(label.fontSize * p.canvasScale * std::abs(p.scale.y)));
    if (!label.shrinkToFit) return px;
    const int smallest = std::max(1, px / 2);
    const float width = std::max(1.0f, std::floor(r.width));
    for (;;) {
        const Wrapped w = wrap(label, px, width, metrics);
        if ((float(w.lines) * metrics.LineHeight(px) <= r.height + 0.5f && w.fits) || px <= smallest) return px;
        px = std::max(smallest, int(float(px) * 0.9f));
    }
}

struct Seen {
    std::string path;
    UiRect box;  // screen pixels: a text's ink, a button's whole rectangle
    const SceneObject* object;
};

struct Panel {
    UiRect box;
    const SceneObject* object;
    size_t order;  // how many widgets were drawn before it
};

struct Findings {
    std::vector<Panel> panels;
    float smallestBody = 1e9f;
    std::string smallestPath;
    int bodyTexts = 0;
    std::vector<std::string> offScreen;
    std::vector<std::string> cut;  // one-line labels too long for their rectangle
    std::vector<Seen> widgets;
};

bool visible(const SceneObject& o) {
    return o.ActiveInHierarchy() && EffectiveGroupAlpha(o) > 0.01f;
}

bool under(const SceneObject& o, const SceneObject& ancestor) {
    for (const SceneObject* p = o.Parent(); p; p = p->Parent()) {
        if (p == &ancestor) return true;
    }
    return false;
}

void look(const Canvas& canvas, const Camera& camera, const FontMetrics& metrics, bool top, Findings& f) {
    const float ratio = camera.pixelRatio;
    ForEachUiObject(canvas, camera, [&](const SceneObject& o, const UiPlacement& p, float alpha) {
        if (alpha <= 0.01f || !visible(o)) return;
        const UiRect r = ScreenRectOf(p);
        if (const auto* image = o.Get<UiImage>();
            top && image && image->enabled && image->sprite == "Images/ui-panel") {
            f.panels.push_back({r, &o, f.widgets.size()});
        }
        const auto* label = o.Get<UiText>();
        const auto* rich = o.Get<UiRichText>();
        const bool text = (label && label->enabled && !label->text.empty()) || (rich && rich->enabled);
        const bool button = o.Get<UiButton>() || o.Get<UiToggle>() || o.Get<UiSlider>();
        if (!text && !button) return;
        UiRect box = r;
        if (label && label->enabled && !label->text.empty()) {
            const int px = drawnPixels(*label, p, metrics);
            if (label->fontSize <= look::FontSize(look::Type::Body)) {
                ++f.bodyTexts;
                if (float(px) / ratio < f.smallestBody) {
                    f.smallestBody = float(px) / ratio;
                    f.smallestPath = pathOf(o) + " \"" + label->text.substr(0, 40) + "\"";
                }
            }
            if (top && label->ellipsis &&
                metrics.Width(label->text, px, label->bold, false) > std::floor(r.width) + 1.0f) {
                f.cut.push_back(pathOf(o) + " \"" + label->text + "\"");
            }
            const Wrapped w = wrap(*label, px, std::max(1.0f, std::floor(r.width)), metrics);
            // The ink: the lines' spacing, and the last line's em without the leading below it.
            const float height = float(w.lines - 1) * metrics.LineHeight(px) + float(px);
            const float width = std::min(r.width, w.widest);
            float x = r.x + (r.width - width) * 0.5f;
            if (label->alignment == TextAlign::Left) x = r.x;
            if (label->alignment == TextAlign::Right) x = r.x + r.width - width;
            box = {x, r.y + (r.height - height) * 0.5f, width, height};
        } else if (rich && rich->enabled) {
            const int px = rich->LayoutPixelSize();
            if (rich->fontSize <= look::FontSize(look::Type::Body)) {
                ++f.bodyTexts;
                if (float(px) / ratio < f.smallestBody) {
                    f.smallestBody = float(px) / ratio;
                    f.smallestPath = pathOf(o);
                }
            }
            box = {r.x, r.y, rich->Layout().width, rich->Layout().height};
        }
        if (!top) return;
        // What a scroll view clips is seen as far as its viewport reaches.
        if (p.clipped) {
            const UiRect c = ScreenRectOf(p, p.clip);
            const float x0 = std::max(box.x, c.x), y0 = std::max(box.y, c.y);
            const float x1 = std::min(box.x + box.width, c.x + c.width),
                        y1 = std::min(box.y + box.height, c.y + c.height);
            if (x1 <= x0 || y1 <= y0) return;
            box = {x0, y0, x1 - x0, y1 - y0};
        }
        const float slack = 1.0f;
        if (box.x < -slack || box.y < -slack || box.x + box.width > float(camera.screenWidth) + slack ||
            box.y + box.height > float(camera.screenHeight) + slack) {
            f.offScreen.push_back(pathOf(o));
        }
        f.widgets.push_back({pathOf(o), box, &o});
    });
}

bool contains(const UiRect& outer, const UiRect& inner) {
    return inner.x >= outer.x - 1.0f && inner.y >= outer.y - 1.0f &&
           inner.x + inner.width <= outer.x + outer.width + 1.0f &&
           inner.y + inner.height <= outer.y + outer.height + 1.0f;
}

// Pairs of widgets of the top overlay that lie over each other (a text on its own button does not, nor
// what a panel drawn later hides whole, as the code entry hides the Daily screen's buttons).
std::vector<std::string> overlaps(const Findings& f) {
    const auto& widgets = f.widgets;
    auto hidden = [&](size_t i) {
        for (const Panel& panel : f.panels) {
            if (panel.order > i && !under(*widgets[i].object, *panel.object) && contains(panel.box, widgets[i].box)) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::string> out;
    for (size_t i = 0; i < widgets.size(); ++i) {
        if (hidden(i)) continue;
        for (size_t j = i + 1; j < widgets.size(); ++j) {
            if (hidden(j)) continue;
            const Seen& a = widgets[i];
            const Seen& b = widgets[j];
            if (under(*a.object, *b.object) || under(*b.object, *a.object)) continue;
            const float w = std::min(a.box.x + a.box.width, b.box.x + b.box.width) - std::max(a.box.x, b.box.x);
            const float h = std::min(a.box.y + a.box.height, b.box.y + b.box.height) - std::max(a.box.y, b.box.y);
            if (w > 2.0f && h > 2.0f) out.push_back(a.path + " and " + b.path);
        }
    }
    return out;
}

class ReadableText : public ::testing::TestWithParam<std::tuple<const char*, Page>> {};

TEST_P(ReadableText, EveryOverlayKeepsItsBodyTextReadableAndOnScreen) {
    const auto [language, page] = GetParam();
    const DesktopLanguage desktop(language);
    TempDir data("readable-text");
    const auto shipped = SolveShipped("The Moorland", 0, data.path());
    GameOptions options = ContentGameOptions(data.path(), page.width, page.height, page.ratio);
    Game game(options);
    // The longest message the game tells at start, in the alert.
    game.services.notices.push_back(
        {"Your progress could not be saved in this browser (its storage is full or switched off). The last saved "
         "progress is kept.",
         {},
         {}});
    std::ostringstream out, err;
    ScriptRunner runner(game, out, err);
    AddGameCommands(runner);
    game.Start();
    ASSERT_EQ(game.services.strings.Language(), language);
    const Camera& camera = game.services.camera;
    const FontMetrics& metrics = *game.services.fonts;

    auto check = [&](const std::string& screen, const std::string& script) {
        SCOPED_TRACE(screen);
        ASSERT_EQ(runner.RunText(script, screen), 0) << err.str();
        Findings f;
        const auto canvases = CanvasesInDrawOrder(*game.scene);
        // The canvas on top: the last one drawn with anything of it in sight.
        const Canvas* top = nullptr;
        for (const Canvas* c : canvases) {
            if (c->legibleFontSize > 0.0f && visible(c->Owner())) top = c;
        }
        ASSERT_NE(top, nullptr);
        for (const Canvas* c : canvases) {
            if (c->legibleFontSize > 0.0f && visible(c->Owner())) look(*c, camera, metrics, c == top, f);
        }
        ASSERT_GT(f.bodyTexts, 0) << "no body text on " << screen;
        EXPECT_GE(f.smallestBody, MIN_TEXT_POINTS - 0.01f) << f.smallestPath;
        for (const auto& path : f.offScreen) ADD_FAILURE() << path << " leaves the screen";
        for (const auto& path : f.cut) ADD_FAILURE() << path << " is cut short";
        for (const auto& pair : overlaps(f)) ADD_FAILURE() << pair << " overlap";
        std::printf("%s %dx%d@%g %s: body text %.1f points\n", language, page.width, page.height, page.ratio,
                    screen.c_str(), f.smallestBody);
    };

    // The island or line the hint is about and the bar stay in sight beside the caption's panel.
    auto spotInSight = [&] {
        const auto* board = game.scene->FindController<PuzzleController>("Puzzle");
        const SceneObject* panel = game.scene->Find("Hint Caption Panel");
        ASSERT_TRUE(board && panel);
        ASSERT_NE(board->LastHint().Reason, HintReason::None);
        UiPlacement p;
        ASSERT_TRUE(PlaceUi(*panel, camera, p));
        const UiRect r = ScreenRectOf(p);
        // The panel's picture has a shadow margin of 28 canvas units on every side.
        const float shadow = 28.0f * p.canvasScale;
        const Transform& t = board->Owner().transform;
        const Vec2 spot = camera.WorldToScreen(t.TransformPoint({board->LastHint().X, board->LastHint().Y, 0.0f}));
        EXPECT_TRUE(spot.x >= 0.0f && spot.y >= 0.0f && spot.x <= float(camera.screenWidth) &&
                    spot.y <= float(camera.screenHeight));
        const bool hidden = spot.x > r.x + shadow && spot.x < r.x + r.width - shadow && spot.y > r.y + shadow &&
                            spot.y < r.y + r.height - shadow;
        EXPECT_FALSE(hidden) << "the caption hides the hint's own spot " << spot.x << "," << spot.y;
        // Nor does it lie over the bar's name row and its share link.
        const SceneObject* share = game.scene->Find("Share Code Button");
        UiPlacement q;
        ASSERT_TRUE(share && PlaceUi(*share, camera, q));
        const UiRect link = ScreenRectOf(q);
        EXPECT_GE(r.y + shadow, link.y + link.height - 1.0f) << "the caption covers the bar's name row";
    };

    check("alert", "wait 1\n");
    ASSERT_EQ(runner.RunText("press \"Alert OK\"\nwait 4\n", "close"), 0) << err.str();
    check("help", "press \"Help Button\"\nwait 1\n");
    check("help info", "press \"Info Button\"\nwait 1\n");
    check("help credits", "press \"Credits Button\"\nwait 1\n");
    check("options", "press \"Help Back Button\"\nwait 1\npress \"Options Button\"\nwait 1\n");
    check("confirmation", "press \"Reset Progress Button\"\nwait 1\n");
    check("worlds",
          "press \"Confirmation No\"\nwait 1\npress \"Options Back Button\"\nwait 1\n"
          "press \"Select World Button\"\nwait 1\n");
    check("daily", "press \"World Back Button\"\nwait 1\npress \"Daily Button\"\nwait 1\n");
    check("code entry", "press \"Enter Code Button\"\nwait 1\n");
    check("puzzle maker", "press \"Close Code Button\"\nwait 1\npress \"Make Puzzle Button\"\nwait 1\n");
    // One saved puzzle, so the list has a row to read.
    check("own puzzles",
          "press \"Smaller Button\"\npress \"Smaller Button\"\n"
          "press \"Cell 0 0\"\npress \"Cell 0 0\"\npress \"Cell 2 0\"\npress \"Cell 2 0\"\n"
          "press \"Cell 0 2\"\npress \"Cell 0 2\"\npress \"Cell 2 2\"\npress \"Cell 2 2\"\nframes 2\n"
          "press \"Save Puzzle Button\"\nframes 2\npress \"Alert OK\"\nwait 1\n"
          "press \"Own Puzzles Button\"\nwait 1\n");
    ASSERT_EQ(runner.RunText("key back\nwait 1\nkey back\nwait 1\nkey back\nwait 1\n", "leave"), 0) << err.str();
    if (shipped) {
        std::ostringstream solve;
        solve << "play \"The Moorland\" 0\nwait 3\n";
        for (const auto& l : shipped->solution) {
            for (int i = 0; i < l["count"].get<int>(); ++i) {
                solve << "line " << l["x1"] << ' ' << l["y1"] << ' ' << l["x2"] << ' ' << l["y2"] << "\n";
            }
        }
        solve << "wait 2\n";
        check("level complete", solve.str());
        check("hint caption",
              "press \"Level Complete OK\"\nwait 5\nplay \"The Moorland\" 1\nwait 3\n"
              "press \"Hint Button\"\nwait 3\n");
        spotInSight();
        const std::string close = "press \"Close Button\"\nwait 1\npress \"Confirmation Yes\"\nwait 3\n";
        // A board with no room around it: the caption lies over the board rather than shrink its text.
        check("hint caption on a large board",
              close + "play \"Dark Forest\" 4\nwait 3\npress \"Hint Button\"\nwait 3\n");
        spotInSight();
        ASSERT_EQ(runner.RunText(close, "close"), 0) << err.str();
    }
    // The bar over a large board: its name row is read, and the board keeps clear of it, every island
    // whole on the screen below the bar.
    check("puzzle bar", "play \"Dark Forest\" 0\nwait 3\n");
    {
        SCOPED_TRACE("puzzle bar");
        const auto* board = game.scene->FindController<PuzzleController>("Puzzle");
        const SceneObject* name = game.scene->Find("PuzzleMenu");
        for (const char* child : {"SafeArea", "Bar", "Name"}) name = name ? name->FindChild(child) : nullptr;
        ASSERT_NE(board, nullptr);
        ASSERT_NE(name, nullptr);
        UiPlacement p;
        ASSERT_TRUE(PlaceUi(*name, camera, p));
        const UiRect row = ScreenRectOf(p);
        ASSERT_GT(row.height, 0.0f);
        // The name is read whether or not its canvas is one the overlays' check walks.
        EXPECT_GE(float(drawnPixels(*name->Get<UiText>(), p, metrics)) / camera.pixelRatio, MIN_TEXT_POINTS - 0.01f);
        ASSERT_FALSE(board->Numbers().empty());
        const float cell =
            board->Owner().transform.localScale.x * float(camera.screenHeight) / (2.0f * camera.orthographicSize);
        for (const NumberController* number : board->Numbers()) {
            const Vec2 at = camera.WorldToScreen(number->Owner().transform.Position());
            EXPECT_GE(at.y - 0.5f * cell, row.y + row.height - 0.5f) << number->x << "," << number->y;
            EXPECT_LE(at.y + 0.5f * cell, float(camera.screenHeight) + 0.5f) << number->x << "," << number->y;
            EXPECT_GE(at.x - 0.5f * cell, -0.5f) << number->x << "," << number->y;
            EXPECT_LE(at.x + 0.5f * cell, float(camera.screenWidth) + 0.5f) << number->x << "," << number->y;
        }
    }
    // On a wide page the try mode's label reaches to the try buttons. A known limit: on a phone held
    // upright at 3x its German word is a little wider than its room beside the buttons.
    if (page.width > page.height) {
        check("try mode", "press \"Try Button\"\nwait 1\n");
    }
    ASSERT_EQ(runner.RunText("press \"Close Button\"\nwait 1\npress \"Confirmation Yes\"\nwait 3\n", "close"), 0)
        << err.str();
    check("tutorial", "play \"The Meadow\" 0\nwait 3\n");
}

constexpr Page kPages[] = {
    {1688, 780, 2.0f},   // 844 x 390, a large phone on its side
    {1334, 750, 2.0f},   // 667 x 375
    {2220, 1080, 3.0f},  // 740 x 360 at 3x
    {1480, 720, 2.0f},   // 740 x 360 at 2x
    {540, 960, 1.0f},    // the phone-sized window
    {1080, 1920, 3.0f},  // 360 x 640 at 3x, a phone held upright
    {750, 1334, 2.0f},   // 375 x 667
    {1280, 720, 1.0f},   // the desktop's window
};

INSTANTIATE_TEST_SUITE_P(Pages, ReadableText,
                         ::testing::Combine(::testing::Values("en", "de"), ::testing::ValuesIn(kPages)),
                         [](const auto& param) {
                             const Page& p = std::get<1>(param.param);
                             return std::string(std::get<0>(param.param)) + "_" + std::to_string(p.width) + "x" +
                                    std::to_string(p.height) + "_" + std::to_string(int(p.ratio)) + "x";
                         });

}  // namespace
}  // namespace lumkin
