/*
 * Finds an image's size by looking at its first bytes: a PNG signature leads to fixed header
 * offsets, and anything else is searched as SVG text. For SVG, svgSize isolates the root tag,
 * attribute() extracts a quoted value and numbers() turns it into floats. Malformed or
 * non-positive sizes end in an empty result rather than an error.
 */
#include "platform/ImageInfo.h"

#include <locale>
#include <sstream>

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

namespace lumkin {

namespace {

// The value of attribute `name` in the root tag, or empty.
std::string_view attribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // Whole attribute names only: "width" must not match inside "stroke-width".
        if (at > 0 && !(tag[at - 1] == ' ' || tag[at - 1] == '\t' || tag[at - 1] == '\n' || tag[at - 1] == '\r')) {
            continue;
        }
        // Spaces around "=" and either quote style are accepted; a match not followed by "=" and a
        // quote is passed over and the search goes on.
        size_t i = at + name.size();
        while (i < tag.size() && tag[i] == ' ') ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && tag[i] == ' ') ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        const char quote = tag[i];
        const size_t end = tag.find(quote, i + 1);
        if (end == std::string_view::npos) return {};
        return tag.substr(i + 1, end - i - 1);
    }
    return {};
}

// One number from `at` on, read in the classic locale whatever the system's; `at` moves past it. (The
// browser build's standard library has no std::from_chars for floats.)
bool readNumber(std::string_view text, size_t& at, float& out) {
    size_t end = at;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '-' ||
                                 text[end] == '+' || text[end] == '.' || text[end] == 'e' || text[end] == 'E')) {
        ++end;
    }
    if (end == at) return false;
    std::istringstream in(std::string(text.substr(at, end - at)));
    in.imbue(std::locale::classic());
    in >> out;
    if (in.fail()) return false;
    // Once the stream has hit its end, tellg() reports -1, so the whole run's length is used
    // instead; otherwise the position says how much was consumed.
    const auto used = in.eof() ? std::streamoff(end - at) : std::streamoff(in.tellg());
    at += size_t(used);
    return true;
}

// Reads numbers split by blanks or commas and stops at the first thing that is not one, keeping
// those already read: "0 0 24 24" gives four values, "24px" gives one.
std::vector<float> numbers(std::string_view text) {
    std::vector<float> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == ',' || text[i] == '\t' || text[i] == '\n')) ++i;
        if (i >= text.size()) break;
        float v = 0;
        if (!readNumber(text, i, v)) break;
        out.push_back(v);
        // A unit such as "px" after a length is skipped.
        while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
    }
    return out;
}

std::optional<Vec2> svgSize(std::string_view bytes) {
    // The root tag, passing over comments before it (which may mention one).
    size_t open = bytes.find("<svg");
    // Only comments starting before the tag found so far matter. If that tag lies inside one, the
    // search restarts after the comment's end; an unclosed comment means no size.
    for (size_t comment = bytes.find("<!--"); comment < open; comment = bytes.find("<!--", comment)) {
        const size_t end = bytes.find("-->", comment + 4);
        if (end == std::string_view::npos) return std::nullopt;
        comment = end + 3;
        if (open < comment) open = bytes.find("<svg", comment);
    }
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = bytes.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = bytes.substr(open, close - open);
    // A view box is origin x, origin y, width, height, so "0 0 48 24" gives 48 by 24. Anything but
    // four numbers with a positive size falls back to width and height.
    if (const auto box = numbers(attribute(tag, "viewBox")); box.size() == 4 && box[2] > 0 && box[3] > 0) {
        return Vec2{box[2], box[3]};
    }
    const auto w = numbers(attribute(tag, "width")), h = numbers(attribute(tag, "height"));
    if (w.size() == 1 && h.size() == 1 && w[0] > 0 && h[0] > 0) return Vec2{w[0], h[0]};
    return std::nullopt;
}

// Needs four bytes from `at`, which the caller must ensure. The uint8_t casts stop bytes above 127
// from sign-extending; 00 00 01 00 gives 256.
uint32_t bigEndian(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint32_t(uint8_t(b[at + 3]));
}

}  // namespace

std::optional<Vec2> ReadImageSize(std::string_view bytes) {
    static constexpr std::string_view kPng = "\x89PNG\r\n\x1a\n";
    if (bytes.substr(0, kPng.size()) == kPng) {
        // Width and height occupy bytes 16 to 23, hence the 24-byte minimum, tested first because
        // substr(12, 4) throws on a shorter view than 12. Bytes with a PNG signature are never
        // tried as SVG.
        if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
        const uint32_t w = bigEndian(bytes, 16), h = bigEndian(bytes, 20);
        if (w == 0 || h == 0) return std::nullopt;
        return Vec2{float(w), float(h)};
    }
    return svgSize(bytes);
}

}  // namespace lumkin
