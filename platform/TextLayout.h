#pragma once
// Rich text: a small markup, its layout into wrapped lines and the hit test of its links, apart from
// any renderer, so that controllers, tests and the headless game see the same lines as the window.
//
// Markup: <b>bold</b>, <i>italic</i>, <color=#rrggbb>colour</color> (or #rrggbbaa), <link="id">a
// link</link>, and "\n" for a new line. Tags nest; an unknown tag is shown as text, so a typo in a
// string table is visible rather than lost, and a tag left open lasts to the end.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace lumkin {

enum class TextAlign;

struct TextStyle {
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;  // none: the label's own colour
    int link = -1;               // index into RichText::links, -1 when not a link
    bool operator==(const TextStyle&) const = default;
};

struct RichText {
    struct Span {
        std::string text;  // may hold '\n'
        TextStyle style;
    };
    std::vector<Span> spans;
    std::vector<std::string> links;  // link identifiers in the order they appear
    // The text without its markup.
    std::string Plain() const;
};

RichText ParseRichText(std::string_view markup);

// Text measurement at a pixel size. The window and headless shots measure with the font they draw
// with; tests and tools without fonts use ApproximateFontMetrics.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Width in pixels of a run of UTF-8 text on one line.
    virtual float Width(std::string_view text, int pixelSize, bool bold, bool italic) const = 0;
    // Distance from one line's top to the next one's.
    virtual float LineHeight(int pixelSize) const = 0;
};

// Every character a fixed share of the size: deterministic, close enough to lay out and test with.
class ApproximateFontMetrics : public FontMetrics {
public:
    float Width(std::string_view text, int pixelSize, bool bold, bool italic) const override;
    float LineHeight(int pixelSize) const override;
};

// One run of one style on one line, placed relative to the text block's top left in pixels (y down).
struct TextPiece {
    std::string text;
    TextStyle style;
    float x = 0, y = 0, width = 0, height = 0;
    int line = 0;
};

struct TextLayout {
    std::vector<TextPiece> pieces;
    float width = 0;   // the widest line
    float height = 0;  // all lines
    int lines = 0;
    // The link under a point relative to the block's top left: its index into RichText::links, or -1.
    int LinkAt(Vec2 point) const;
};

// Plain text broken into lines of at most `width` (as `measure` gives widths): at spaces, and a word
// wider than a line after its path separators ("/", "\\") so a folder name breaks between folders.
// A word is never cut inside otherwise; `fits` tells whether every line is within the width.
struct BrokenText {
    std::string text;  // the lines joined with "\n"
    bool fits = true;
};
BrokenText BreakIntoLines(std::string_view text, float width, const std::function<float(std::string_view)>& measure);

// The text on one line within `width`: itself when it fits, otherwise cut at a character and ended
// with an ellipsis.
std::string EllipsizeToWidth(std::string_view text, float width, const std::function<float(std::string_view)>& measure);

// Wraps at spaces to wrapWidth pixels (a word longer than a line is broken where it must be) and
// aligns each line in that width.
TextLayout LayOutRichText(const RichText& text, int pixelSize, float wrapWidth, TextAlign align,
                          const FontMetrics& metrics);

}  // namespace lumkin
