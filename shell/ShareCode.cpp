/*
 * Turns a puzzle into a short typed code and back. Encoding sorts the islands, writes the header
 * and the gaps between islands as bits, groups the bits by five and appends a check character.
 * Decoding runs the same steps backwards and tests at each stage, so the player hears the most
 * fitting reason for a refusal. Writer and reader must agree on every field width, Golomb order
 * and field order, because the stream carries no markers between fields.
 */
#include "shell/ShareCode.h"

#include <algorithm>
#include <cstdint>

namespace lumkin {
namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kBase = 32;
constexpr uint32_t kVersion = 1;
constexpr int kVersionBits = 3;
constexpr int kSideBits = 7;
constexpr int kGapOrder = 2;  // most islands sit a few cells after the one before
// Limits the zeros GetGolomb accepts. With order 2 the longest number is then 24 + 2 + 1 = 27
// bits, which fits the 32-bit value it is read into.
constexpr int kMaxPrefix = 24;

const std::string kEmpty = "Type a code first.";
const std::string kBadCharacter = "A code has only letters and digits, not \"{0}\".";
const std::string kTooShort = "The code is too short: a character is missing.";
const std::string kMistyped = "A character of the code is mistyped: its last character does not match the rest.";
const std::string kNewer = "This code is from a newer version of the game.";
const std::string kTooLong = "The code is too long: there is more after its last island.";
const std::string kUnsound = "The code does not describe a puzzle the game can play.";

// The value of a code character, or -1.
int valueOf(char c) {
    // Upper case comes first so that the look-alike replacements below also catch o, i and l. U
    // has no replacement and gives -1.
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    const size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : int(at);
}

// Luhn's sum over values, doubling every second one from the right; start 2 for a code without its
// check, 1 for one with it.
int luhnSum(const std::vector<int>& values, int factor) {
    int sum = 0;
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        int addend = factor * *it;
        factor = factor == 2 ? 1 : 2;
        // Adds the two base-32 digits of the product: 20 doubled is 40, which is 1 * 32 + 8 and
        // counts as 9. Taking only the remainder would make 0 and 16 count the same when doubled,
        // and a mistake between them would go unnoticed.
        sum += addend / kBase + addend % kBase;
    }
    return sum % kBase;
}

class BitWriter {
public:
    void Put(uint32_t value, int bits) {
        for (int b = bits - 1; b >= 0; --b) _bits.push_back(((value >> b) & 1u) != 0);
    }
    // Exponential Golomb of the given order: small values short, any value possible.
    void PutGolomb(uint32_t value, int order) {
        // Order 2, value 5: 5 + 4 = 9, binary 1001, so width is 3. One zero goes first, then the
        // four bits, giving 01001. Values 0 to 3 need no zero and take three bits. The 64-bit sum
        // cannot overflow for any 32-bit value.
        const uint64_t shifted = uint64_t(value) + (uint64_t(1) << order);
        int width = 0;
        while ((shifted >> width) > 1) ++width;
        for (int i = order; i < width; ++i) _bits.push_back(false);
        for (int b = width; b >= 0; --b) _bits.push_back(((shifted >> b) & 1u) != 0);
    }
    std::vector<int> Symbols() const {
        std::vector<int> symbols;
        for (size_t i = 0; i < _bits.size(); i += 5) {
            int s = 0;
            // Positions past the end count as 0, so the last character is padded with up to four
            // zero bits.
            for (size_t b = i; b < i + 5; ++b) s = s * 2 + (b < _bits.size() && _bits[b] ? 1 : 0);
            symbols.push_back(s);
        }
        return symbols;
    }

private:
    std::vector<bool> _bits;
};

class BitReader {
public:
    explicit BitReader(const std::vector<int>& symbols) {
        for (int s : symbols) {
            for (int b = 4; b >= 0; --b) _bits.push_back(((s >> b) & 1) != 0);
        }
    }
    bool Get(int bits, uint32_t& value) {
        // Refuses before taking any bit, leaving both the position and value as they were.
        if (_at + size_t(bits) > _bits.size()) return false;
        value = 0;
        for (int b = 0; b < bits; ++b) value = value * 2 + (_bits[_at++] ? 1u : 0u);
        return true;
    }
    bool GetGolomb(int order, uint32_t& value) {
        int zeros = 0;
        while (true) {
            if (_at >= _bits.size()) return false;
            // The leading 1 is not consumed, because it is the top bit of the number read below.
            // For 01001 at order 2, one zero means reading 1 + 2 + 1 = 4 bits, 1001 = 9, and 9 - 4
            // gives 5.
            if (_bits[_at]) break;
            ++_at;
            if (++zeros > kMaxPrefix) return false;
        }
        uint32_t shifted = 0;
        if (!Get(zeros + order + 1, shifted)) return false;
        value = shifted - (uint32_t(1) << order);
        return true;
    }
    // What is left holds less than a character and only zeros.
    bool AtEnd() const {
        // The encoder pads with at most four bits, so five or more left over mean that extra
        // characters were added.
        if (_bits.size() - _at >= 5) return false;
        return std::none_of(_bits.begin() + std::ptrdiff_t(_at), _bits.end(), [](bool b) { return b; });
    }

private:
    std::vector<bool> _bits;
    size_t _at = 0;
};

std::optional<Puzzle> fail(ShareCodeError* error, const std::string& pattern, std::string argument = {}) {
    // A caller that does not need the reason may pass a null error.
    if (error) *error = ShareCodeError{pattern, std::move(argument)};
    return std::nullopt;
}

}  // namespace

std::string ShareCodeError::English() const {
    const size_t at = pattern.find("{0}");
    // Only the first placeholder is replaced, and the inserted argument is not searched again.
    if (at == std::string::npos) return pattern;
    return pattern.substr(0, at) + argument + pattern.substr(at + 3);
}

std::string EncodeShareCode(const Puzzle& puzzle) {
    std::vector<Point> points = puzzle.points;
    // Gaps are counted forward from the island before, so the cells must rise. Sorting a copy also
    // gives the same code whatever order the points came in. Two points on one cell are not
    // allowed, as their gap would be -1.
    std::sort(points.begin(), points.end(),
              [](const Point& a, const Point& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    BitWriter writer;
    writer.Put(kVersion, kVersionBits);
    writer.Put(uint32_t(puzzle.width - 1), kSideBits);
    writer.Put(uint32_t(puzzle.height - 1), kSideBits);
    writer.PutGolomb(uint32_t(points.size()), 0);
    int64_t next = 0;  // the first cell after the island before
    for (const Point& p : points) {
        const int64_t cell = int64_t(p.y) * puzzle.width + p.x;
        // On a grid 7 wide, islands at (2,0) and (5,1) are cells 2 and 12. The first gap is 2 and
        // next becomes 3, so the second gap is 12 - 3 = 9.
        writer.PutGolomb(uint32_t(cell - next), kGapOrder);
        writer.Put(uint32_t(p.n - 1), 3);
        next = cell + 1;
    }
    std::vector<int> symbols = writer.Symbols();
    // Brings the sum of the finished code to a multiple of 32. Values 1 and 20 sum to 1 + 9 = 10,
    // so the check is 22. The outer remainder turns 32 into 0 when the sum is already 0.
    const int check = (kBase - luhnSum(symbols, 2)) % kBase;
    symbols.push_back(check);
    std::string code;
    for (int s : symbols) code += kAlphabet[size_t(s)];
    return code;
}

std::optional<Puzzle> DecodeShareCode(std::string_view text, ShareCodeError* error) {
    std::vector<int> symbols;
    for (const char c : text) {
        if (c == ' ' || c == '-' || c == '\t' || c == '\n' || c == '\r') continue;
        const int value = valueOf(c);
        if (value < 0) {
            // A byte outside plain ASCII is named by its code rather than shown half.
            const auto byte = static_cast<unsigned char>(c);
            std::string shown(1, '#');
            if (byte >= 0x21 && byte < 0x7f) {
                shown[0] = c;
            } else {
                shown += std::to_string(int(byte));
            }
            return fail(error, kBadCharacter, shown);
        }
        symbols.push_back(value);
    }
    if (symbols.empty()) return fail(error, kEmpty);
    // Version and both sides take 17 bits: four characters and the check at the least.
    if (symbols.size() < 5) return fail(error, kTooShort);
    // Tested before any field is read, so a typing mistake is not reported as a newer version or
    // an unsound puzzle.
    if (luhnSum(symbols, 1) != 0) return fail(error, kMistyped);
    symbols.pop_back();
    BitReader reader(symbols);
    uint32_t version = 0, width = 0, height = 0, count = 0;
    // The results of this read and the two side reads need no test, since at least four
    // characters, or 20 bits, remain for the 17 bits they take.
    reader.Get(kVersionBits, version);
    if (version != kVersion) return fail(error, kNewer);
    reader.Get(kSideBits, width);
    reader.Get(kSideBits, height);
    Puzzle puzzle;
    puzzle.width = int32_t(width) + 1;
    puzzle.height = int32_t(height) + 1;
    const int64_t cells = int64_t(puzzle.width) * puzzle.height;
    if (!reader.GetGolomb(0, count)) return fail(error, kTooShort);
    // Each island needs its own cell, so a larger count cannot be right. This also bounds the
    // loop: sides of at most 128 give no more than 16384 rounds.
    if (int64_t(count) > cells) return fail(error, kUnsound);
    int64_t next = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t gap = 0, n = 0;
        if (!reader.GetGolomb(kGapOrder, gap) || !reader.Get(3, n)) return fail(error, kTooShort);
        const int64_t cell = next + gap;
        if (cell >= cells) return fail(error, kUnsound);
        // Undoes the encoder's numbering: cell 12 on a grid 7 wide is x = 12 % 7 = 5, y = 12 / 7 =
        // 1.
        puzzle.points.push_back({int32_t(cell % puzzle.width), int32_t(cell / puzzle.width), int32_t(n) + 1});
        next = cell + 1;
    }
    if (!reader.AtEnd()) return fail(error, kTooLong);
    if (puzzle.points.size() < 2 || !ValidatePuzzle(puzzle).empty()) return fail(error, kUnsound);
    return puzzle;
}

const std::vector<std::string>& ShareCodeMessages() {
    // A pattern added for DecodeShareCode has to be listed here too, or the check of the string
    // tables will not see it.
    static const std::vector<std::string> messages{kEmpty, kBadCharacter, kTooShort, kMistyped,
                                                   kNewer, kTooLong,      kUnsound};
    return messages;
}

}  // namespace lumkin
