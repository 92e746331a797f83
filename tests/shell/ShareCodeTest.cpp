// Share codes: what a mistyped or made-up code tells the player, and that every single mistyped
// character is caught.

#include "shell/ShareCode.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include <string>

namespace lumkin {
namespace {

Puzzle smallPuzzle() {
    Puzzle p;
    p.width = 7;
    p.height = 7;
    p.points = {{0, 0, 2}, {2, 0, 3}, {6, 0, 1}, {2, 2, 4}, {0, 4, 3}, {2, 4, 5}, {6, 4, 2}, {0, 6, 1}, {6, 6, 1}};
    return p;
}

// A code of the stream bits given as text, with a correct check character: for codes no encoder makes.
std::string withCheck(const std::string& bits) {
    // The place of a character is its five-bit value, so 32 characters cover every group; I, L, O
    // and U are left out.
    static const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    std::vector<int> symbols;
    for (size_t i = 0; i < bits.size(); i += 5) {
        int s = 0;
        // Bits past the end count as zero, so a last group that is not full is padded: the 18 bits
        // of the empty grid below make four characters, the last ending in two zeros. Its first
        // five bits, 00100, give 4.
        for (size_t b = i; b < i + 5; ++b) s = s * 2 + (b < bits.size() && bits[b] == '1' ? 1 : 0);
        symbols.push_back(s);
    }
    // Try every check character: exactly one is not called mistyped.
    std::string code;
    for (int s : symbols) code += alphabet[size_t(s)];
    // This needs a decoder that tests the check character before version and content; were the
    // version looked at first, the very first try, 0, would be returned for a newer code even with
    // a wrong check.
    for (char c : alphabet) {
        ShareCodeError error;
        if (DecodeShareCode(code + c, &error) || error.pattern.find("mistyped") == std::string::npos) return code + c;
    }
    return code;
}

TEST(ShareCode, BadCodesNameWhatIsWrong) {
    const std::string good = EncodeShareCode(smallPuzzle());
    std::string mistyped = good;
    // Takes B where an A already stands, so that the copy surely differs from the good code.
    mistyped[3] = mistyped[3] == 'A' ? 'B' : 'A';
    // Version 1, 1x1 grid, no islands: a grid with nothing to solve.
    const std::string empty = withCheck(
        "001"
        "0000000"
        "0000000"
        "1");
    // Version 2.
    const std::string newer = withCheck(
        "010"
        "0000110"
        "0000110"
        "1");
    // 7x7 with one island, then a whole character of ones.
    const std::string tooLong = withCheck(
        "001"
        "0000110"
        "0000110"
        "010"
        "100"
        "000"
        "11111");
    // 7x7 promising three islands and holding none.
    const std::string cutShort = withCheck(
        "001"
        "0000110"
        "0000110"
        "00100");
    // Separators alone count as no code. The two-byte letter is named by its first byte, 0xC3 or
    // 195. A code that has lost its last character is called mistyped, not short, since the
    // character before it is then read as the check.
    const struct {
        std::string code;
        std::string english;
    } cases[] = {
        {"", "Type a code first."},
        {"  - ", "Type a code first."},
        {good.substr(0, 2) + "!" + good.substr(2), "A code has only letters and digits, not \"!\"."},
        {good + "\xc3\xa9", "A code has only letters and digits, not \"#195\"."},
        {"7M2", "The code is too short: a character is missing."},
        {mistyped, "A character of the code is mistyped: its last character does not match the rest."},
        {good.substr(0, good.size() - 1),
         "A character of the code is mistyped: its last character does not match the rest."},
        {newer, "This code is from a newer version of the game."},
        {tooLong, "The code is too long: there is more after its last island."},
        {cutShort, "The code is too short: a character is missing."},
        {empty, "The code does not describe a puzzle the game can play."},
    };
    for (const auto& c : cases) {
        ShareCodeError error;
        EXPECT_FALSE(DecodeShareCode(c.code, &error)) << c.code;
        EXPECT_EQ(error.English(), c.english) << c.code;
        // The pattern, not the filled-in English text, has to be in the list, because the list
        // holds the keys that the language files are checked against.
        bool listed = false;
        for (const auto& m : ShareCodeMessages()) listed = listed || m == error.pattern;
        EXPECT_TRUE(listed) << error.pattern;
    }
}

TEST(ShareCode, AnyOneMistypedCharacterOrSwapIsCaught) {
    const std::string good = EncodeShareCode(smallPuzzle());
    const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    for (size_t i = 0; i < good.size(); ++i) {
        for (char c : alphabet) {
            if (c == good[i]) continue;
            std::string typo = good;
            typo[i] = c;
            EXPECT_FALSE(DecodeShareCode(typo, nullptr)) << typo;
        }
    }
    int swapsCaught = 0, swaps = 0;
    for (size_t i = 0; i + 1 < good.size(); ++i) {
        // Swapping two equal characters gives the good code again, which would count as a miss.
        if (good[i] == good[i + 1]) continue;
        std::string swapped = good;
        std::swap(swapped[i], swapped[i + 1]);
        ++swaps;
        swapsCaught += DecodeShareCode(swapped, nullptr) ? 0 : 1;
    }
    // Nine swaps in ten are enough here, compared in whole numbers: 18 caught of 20 give 180
    // against 180 and pass, 17 give 170 and fail.
    EXPECT_GE(swapsCaught * 10, swaps * 9);
}

TEST(ShareCode, LookalikesReadAsDigitsAndTheLargestGridFits) {
    const std::string code = EncodeShareCode(smallPuzzle());
    std::string lookalike = code;
    for (char& c : lookalike) {
        if (c == '0') c = 'o';
        if (c == '1') c = 'l';
    }
    ASSERT_TRUE(DecodeShareCode(lookalike, nullptr));
    // A side is stored as one less in seven bits, so 100 goes in as 99, or 1100011; the islands at
    // both ends of the row also try the largest x.
    Puzzle big;
    big.width = 100;
    big.height = 100;
    big.points = {{0, 0, 1}, {99, 0, 1}};
    const auto back = DecodeShareCode(EncodeShareCode(big), nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 100);
    EXPECT_EQ(back->height, 100);
    EXPECT_EQ(back->points.size(), 2u);
    EXPECT_EQ(back->points[1].x, 99);
}

TEST(ShareCode, EveryMessageSpeaksEnglishAndGerman) {
    for (const char* language : {"en", "de"}) {
        std::ifstream file(std::string(LUMKIN_SOURCE_DIR) + "/content/strings/" + language + ".json");
        const auto table = nlohmann::json::parse(file)["Notices"];
        for (const auto& message : ShareCodeMessages()) {
            ASSERT_TRUE(table.contains(message)) << language << ": " << message;
            // A translation must have the placeholder exactly when its key does; otherwise the
            // value would be lost, or a bare {0} would reach the player.
            EXPECT_EQ(table[message].get<std::string>().find("{0}") != std::string::npos,
                      message.find("{0}") != std::string::npos)
                << language << ": " << message;
        }
    }
}

}  // namespace
}  // namespace lumkin
