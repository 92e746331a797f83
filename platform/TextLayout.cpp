/*
 * Turns text with inline tags into positioned pieces for drawing and for link hits, and fits plain
 * strings to a width. Tagged text goes through ParseRichText into spans of one style each;
 * LayOutRichText splits those into words, and a Builder places the words on lines, then aligns
 * them. Each piece keeps its style, so a link number given out while parsing still indexes the
 * RichText's links when LinkAt returns it. BreakIntoLines and EllipsizeToWidth stand apart from
 * that path: they take untagged text and measure it with a function from the caller.
 */
#include "platform/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/Ui.h"

namespace lumkin {

namespace {

// Takes '#' and six or eight hex digits in either case; a wrong length or a bad digit gives
// nothing, and the tag is then shown as text. For "#FF8000" the pairs are 255, 128 and 0, so the
// channels become 1, about 0.502 and 0.
std::optional<Color> parseColour(std::string_view hex) {
    if (hex.size() != 7 && hex.size() != 9) return std::nullopt;
    if (hex[0] != '#') return std::nullopt;
    // The fourth channel stays 1 when only six digits are given.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, c = 0; i < hex.size(); i += 2, ++c) {
        int value = 0;
        for (size_t k = i; k < i + 2; ++k) {
            const char ch = hex[k];
            int digit = -1;
            if (ch >= '0' && ch <= '9') digit = ch - '0';
            if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
            if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        channels[c] = float(value) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// In UTF-8, every byte of a character after its first has the top bits 10. Skipping those bytes
// counts characters and keeps cuts from falling inside one.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A run of one style inside a word. Neighbouring atoms of a word differ in style, because wordsOf
// extends the last atom while the style stays the same.
struct Atom {
    std::string text;
    TextStyle style;
};

// A word: atoms with no space between them (styles may change inside a word).
struct Word {
    std::vector<Atom> atoms;
    bool spaceBefore = false;
    // Set only on the words without atoms that stand for a '\n'; add relies on this to tell a line
    // break from a word to place.
    bool newLineBefore = false;
};

// Runs of spaces and tabs shrink to one spaceBefore flag, while each '\n' becomes a word of its
// own. "a  b\nc" gives a, b with a space before it, a line break, and c.
std::vector<Word> wordsOf(const RichText& text) {
    std::vector<Word> words;
    bool space = false, newLine = false, inWord = false;
    for (const auto& span : text.spans) {
        for (char c : span.text) {
            if (c == '\n' || c == ' ' || c == '\t') {
                inWord = false;
                if (c == '\n') {
                    newLine = true;
                    // Spaces at the end of a line are dropped here; those at the start of the next
                    // are dropped by add, which ignores a space on an empty line.
                    space = false;
                    // An empty line still counts: two new lines in a row leave one blank.
                    words.push_back({{}, false, true});
                    newLine = false;
                } else {
                    space = true;
                }
                continue;
            }
            if (!inWord) {
                words.push_back({{}, space, newLine});
                space = newLine = false;
                inWord = true;
            }
            auto& atoms = words.back().atoms;
            if (atoms.empty() || !(atoms.back().style == span.style)) atoms.push_back({{}, span.style});
            atoms.back().text += c;
        }
        // A span boundary inside a word keeps the word going in the next span's style.
    }
    return words;
}

// Fills one line at a time: add is called for each word in order, then finish once, which moves
// the pieces out. A wrap width of zero or less means lines end only at line breaks. The metrics
// are held by reference and must outlive the builder.
class Builder {
public:
    Builder(int px, float wrap, const FontMetrics& m) : _px(px), _wrap(wrap), _m(m) {}

    float width(const std::string& s, const TextStyle& st) const { return _m.Width(s, _px, st.bold, st.italic); }

    void add(const Word& w) {
        if (w.newLineBefore && w.atoms.empty()) {
            newLine();
            return;
        }
        float ww = 0;
        for (const auto& a : w.atoms) ww += width(a.text, a.style);
        const TextStyle first = w.atoms.front().style;
        const bool space = w.spaceBefore && !_line.empty();
        const float sw = space ? width(" ", first) : 0.0f;
        // A line filled exactly still holds the word. With a wrap of 100, 60 already used and a
        // space of 5, a word of 35 stays and one of 36 moves down. The space is not carried to the
        // new line.
        if (!_line.empty() && _wrap > 0 && _x + sw + ww > _wrap) {
            newLine();
        } else if (space) {
            // Using the last piece's style lets append merge the space into that piece instead of
            // starting a new one.
            append(" ", _line.back().style);
        }
        // Such a word has also failed the test above if the line held anything, so breakWord
        // starts on an empty line.
        if (_wrap > 0 && ww > _wrap) {
            breakWord(w);
            return;
        }
        for (const auto& a : w.atoms) append(a.text, a.style);
    }

    // Alignment waits until here because without a wrap width the box is as wide as the widest
    // line, known only once all lines are closed.
    void finish(TextLayout& out, TextAlign align) {
        newLine();
        // The last line break added a line that holds nothing.
        if (!_lines.empty() && _lines.back().empty()) {
            _lines.pop_back();
            _lineWidths.pop_back();
        }
        float widest = 0;
        for (const auto& l : _lineWidths) widest = std::max(widest, l);
        const float box = _wrap > 0 ? _wrap : widest;
        const float lh = _m.LineHeight(_px);
        for (size_t i = 0; i < _lines.size(); ++i) {
            const float lw = _lineWidths[i];
            const float shift = align == TextAlign::Left    ? 0.0f
                                : align == TextAlign::Right ? box - lw
                                                            : (box - lw) * 0.5f;
            for (auto& piece : _lines[i]) {
                piece.x += shift;
                piece.y = float(i) * lh;
                piece.height = lh;
                piece.line = int(i);
                out.pieces.push_back(std::move(piece));
            }
        }
        out.lines = int(_lines.size());
        out.width = widest;
        out.height = float(_lines.size()) * lh;
    }

private:
    void append(const std::string& s, const TextStyle& st) {
        if (!_line.empty() && _line.back().style == st) {
            _line.back().text += s;
            // The joined text is measured again as a whole, since kerning can make its width
            // differ from the sum of its parts.
            _line.back().width = width(_line.back().text, st);
        } else {
            TextPiece p;
            p.text = s;
            p.style = st;
            p.x = _x;
            p.width = width(s, st);
            _line.push_back(std::move(p));
        }
        _x = _line.back().x + _line.back().width;
    }

    // A word wider than a whole line is cut between characters where the line is full.
    void breakWord(const Word& w) {
        for (const auto& a : w.atoms) {
            std::string part;
            for (size_t i = 0; i < a.text.size();) {
                size_t next = i + 1;
                while (next < a.text.size() && isContinuationByte(a.text[next])) ++next;
                const std::string ch = a.text.substr(i, next - i);
                // The first test lets a line take at least one character even when that alone is
                // too wide, so no empty line is put before it. _x covers only appended text, so
                // the pending part is measured on top of it.
                if (!(_line.empty() && part.empty()) && _x + width(part + ch, a.style) > _wrap) {
                    if (!part.empty()) append(part, a.style);
                    part.clear();
                    newLine();
                }
                part += ch;
                i = next;
            }
            if (!part.empty()) append(part, a.style);
        }
    }

    void newLine() {
        _lines.push_back(std::move(_line));
        _lineWidths.push_back(_x);
        _line.clear();
        _x = 0;
    }

    int _px;
    float _wrap;
    const FontMetrics& _m;
    std::vector<TextPiece> _line;
    // Right end of the current line, where the next piece starts; newLine records it as the line's
    // width and resets it.
    float _x = 0;
    std::vector<std::vector<TextPiece>> _lines;
    // Runs parallel to _lines: both must grow and shrink together, as finish reads them by the
    // same index.
    std::vector<float> _lineWidths;
};

}  // namespace

std::string RichText::Plain() const {
    std::string out;
    for (const auto& s : spans) out += s.text;
    return out;
}

// Knows b, i, color= and link= tags, which may nest. Anything else in angle brackets stays as
// text, and a tag left open lasts to the end.
RichText ParseRichText(std::string_view m) {
    RichText out;
    // The bottom entry is the plain style and is never popped, so back() is valid; the stack is
    // always one longer than opened.
    std::vector<TextStyle> stack{TextStyle{}};
    // Which tag opened each pushed style, so that a closing tag only closes its own kind.
    std::vector<std::string> opened;
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        // Joins text that tags have split without changing its style: "a<b></b>c" ends as the
        // single span "ac".
        if (!out.spans.empty() && out.spans.back().style == stack.back()) {
            out.spans.back().text += current;
        } else {
            out.spans.push_back({current, stack.back()});
        }
        current.clear();
    };
    auto push = [&](std::string kind, TextStyle st) {
        // Text gathered so far belongs to the old style, so it must be flushed before the stack
        // changes; closing a tag keeps the same order.
        flush();
        stack.push_back(st);
        opened.push_back(std::move(kind));
    };
    size_t i = 0;
    while (i < m.size()) {
        if (m[i] != '<') {
            current += m[i++];
            continue;
        }
        const size_t close = m.find('>', i);
        if (close == std::string_view::npos) {
            current += m[i++];
            continue;
        }
        const std::string_view tag = m.substr(i + 1, close - i - 1);
        TextStyle st = stack.back();
        bool known = true;
        if (tag == "b") {
            st.bold = true;
            push("b", st);
        } else if (tag == "i") {
            st.italic = true;
            push("i", st);
        } else if (tag.substr(0, 6) == "color=") {
            if (auto c = parseColour(tag.substr(6))) {
                st.color = c;
                push("color", st);
            } else {
                known = false;
            }
        } else if (tag.substr(0, 5) == "link=") {
            std::string_view id = tag.substr(5);
            // Matching quotes around the id are optional. The size test keeps a lone quote from
            // counting as both opening and closing.
            if (id.size() >= 2 && (id.front() == '"' || id.front() == '\'') && id.back() == id.front()) {
                id = id.substr(1, id.size() - 2);
            }
            if (id.empty()) {
                known = false;
            } else {
                out.links.emplace_back(id);
                st.link = int(out.links.size()) - 1;
                push("link", st);
            }
        } else if (tag.size() > 1 && tag[0] == '/' && !opened.empty() && opened.back() == tag.substr(1)) {
            // Only the innermost open tag can close: in "<b><i>x</b>" the "</b>" is shown as text
            // and both styles go on.
            flush();
            stack.pop_back();
            opened.pop_back();
        } else {
            known = false;
        }
        if (!known) {
            // Only the '<' is taken as text and scanning resumes right after it, so a real tag
            // further on still works: in "1 < 2 <b>x</b>" the first '<' is shown and x is bold.
            current += m[i++];
            continue;
        }
        i = close + 1;
    }
    flush();
    return out;
}

// Estimates from the character count alone, ignoring italics: ten characters at 20 pixels are
// about 110 wide, or 120 in bold.
float ApproximateFontMetrics::Width(std::string_view text, int pixelSize, bool bold, bool) const {
    size_t characters = 0;
    for (char c : text) {
        if (!isContinuationByte(c)) ++characters;
    }
    return float(characters) * float(pixelSize) * (bold ? 0.6f : 0.55f);
}

// Rounded up to whole pixels: size 16 gives 19.2, so 20.
float ApproximateFontMetrics::LineHeight(int pixelSize) const {
    return std::ceil(float(pixelSize) * 1.2f);
}

// The point is in the layout's own coordinates. Edges count as inside, so where two linked pieces
// touch, the earlier one wins; -1 means no link.
int TextLayout::LinkAt(Vec2 p) const {
    for (const auto& piece : pieces) {
        if (piece.style.link < 0) continue;
        if (p.x >= piece.x && p.x <= piece.x + piece.width && p.y >= piece.y && p.y <= piece.y + piece.height) {
            return piece.style.link;
        }
    }
    return -1;
}

TextLayout LayOutRichText(const RichText& text, int pixelSize, float wrapWidth, TextAlign align,
                          const FontMetrics& metrics) {
    TextLayout out;
    if (pixelSize < 1) return out;
    Builder b(pixelSize, wrapWidth, metrics);
    for (const auto& w : wordsOf(text)) b.add(w);
    b.finish(out, align);
    return out;
}

namespace {

// The pieces of a word a line may end after: the word whole, or split after each path separator.
std::vector<std::string_view> separatorPieces(std::string_view word) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t i = 0; i < word.size(); ++i) {
        // A separator stays at the end of its piece, and one that ends the word makes no empty
        // piece after it: "a/b/" gives "a/" and "b/".
        if ((word[i] == '/' || word[i] == '\\') && i + 1 < word.size()) {
            pieces.push_back(word.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    pieces.push_back(word.substr(start));
    return pieces;
}

}  // namespace

// Existing line breaks are kept and runs of spaces become one. At width 5 with one unit per
// character, "ab cd/efgh" becomes "ab", "cd/" and "efgh" on three lines.
BrokenText BreakIntoLines(std::string_view text, float width, const std::function<float(std::string_view)>& measure) {
    BrokenText out;
    size_t paragraphStart = 0;
    // Equality is allowed so that empty text, or the empty paragraph after a final '\n', still
    // gets its pass.
    while (paragraphStart <= text.size()) {
        const size_t paragraphEnd = std::min(text.find('\n', paragraphStart), text.size());
        const std::string_view paragraph = text.substr(paragraphStart, paragraphEnd - paragraphStart);
        std::string line;
        auto place = [&](std::string_view piece, bool spaced) {
            std::string candidate = line;
            if (!candidate.empty() && spaced) candidate += ' ';
            candidate += piece;
            // An empty line takes any piece, however wide; the check below then clears fits
            // instead of cutting the piece.
            if (line.empty() || measure(candidate) <= width) {
                line = std::move(candidate);
            } else {
                out.text += line;
                out.text += '\n';
                line = std::string(piece);
            }
            if (measure(line) > width) out.fits = false;
        };
        size_t at = 0;
        while (at < paragraph.size()) {
            const size_t end = std::min(paragraph.find(' ', at), paragraph.size());
            const std::string_view word = paragraph.substr(at, end - at);
            if (!word.empty()) {
                std::string probe = line;
                if (!probe.empty()) probe += ' ';
                probe += word;
                // A word that fits on a line by itself is never split; it moves down whole. Only a
                // longer one is broken at its separators.
                if (measure(probe) <= width || measure(word) <= width) {
                    place(word, true);
                } else {
                    bool first = true;
                    for (std::string_view piece : separatorPieces(word)) {
                        // Only the first piece gets a space before it; the others join directly,
                        // so the word reads unchanged where it shares a line.
                        place(piece, first);
                        first = false;
                    }
                }
            }
            at = end + 1;
        }
        out.text += line;
        if (paragraphEnd >= text.size()) break;
        out.text += '\n';
        paragraphStart = paragraphEnd + 1;
    }
    return out;
}

// Drops characters from the end, measuring after each, until the rest fits with the ellipsis.
// Spaces before the ellipsis go too: at width 4 with one unit per character, "ab cd" becomes "ab"
// and the ellipsis.
std::string EllipsizeToWidth(std::string_view text, float width,
                             const std::function<float(std::string_view)>& measure) {
    if (measure(text) <= width) return std::string(text);
    static constexpr std::string_view kEllipsis = "\u2026";
    size_t keep = text.size();
    while (keep > 0) {
        // Back to the start of the previous UTF-8 character.
        do {
            --keep;
        } while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80);
        std::string candidate(text.substr(0, keep));
        while (!candidate.empty() && candidate.back() == ' ') candidate.pop_back();
        candidate += kEllipsis;
        if (measure(candidate) <= width) return candidate;
    }
    // Reached when even the ellipsis alone is too wide, or the text is empty; the result may then
    // exceed the width.
    return std::string(kEllipsis);
}

}  // namespace lumkin
