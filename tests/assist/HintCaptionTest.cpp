// The hint's caption: which sentence each reason and variant gets, and the board's figures filled in,
// in English and German from the shipped string tables.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/HintCaption.h"
#include "platform/Services.h"

namespace lumkin::testing {
namespace {

// The counts behind one hint, in the order the rows below fill them. The five numbers share a
// type, so moving a field would still compile and silently shift the figures in each row.
struct Figures {
    HintReason reason;
    Coordinate island;
    // Number less strands is what the island still needs; open is how many neighbours can still
    // take a line, and spare how many lines those can take together. The row 3, 2, 1, 1 needs 3 -
    // 2 = 1 line, and its one open neighbour can take exactly 1. Group is nonzero in the
    // TrialClosed rows alone, where it counts the islands of the group that would be cut off.
    int32_t number, strands, open, spare, group;
};

// A trial tried the line (2, 2) - (2, 4); a rule has no tried line.
Hint hintOf(const Figures& f) {
    Hint h;
    h.Reason = f.reason;
    h.Island = f.island;
    // The sentence for a trial places the island as seen from the middle of the tried line, (2,
    // 3), so both ends must be set. Island (5, 4) lies 3 across and 1 up from there and reads as
    // on the right; (0, 3) lies 2 to the left.
    if (IsTrialReason(f.reason)) {
        h.Tried1 = {2, 2};
        h.Tried2 = {2, 4};
    }
    // The figures are copied as given, with no check that they agree with each other, so a new row
    // has to be consistent in itself.
    h.Number = f.number;
    h.Strands = f.strands;
    h.Open = f.open;
    h.Spare = f.spare;
    h.Group = f.group;
    return h;
}

// Each row goes through the choice of key first and then through both string tables, so a failure
// tells a wrongly chosen variant from a wrongly worded or wrongly filled sentence.
TEST(HintCaptionTest, EachReasonAndVariantHasItsSentenceWithTheBoardsFigures) {
    using R = HintReason;
    // The sentences are written out whole, with the numbers already in words, so a change of
    // wording in the shipped tables has to be made here too.
    struct Case {
        Figures figures;
        const char* key;
        const char* english;
        const char* german;
    };
    // Within one reason the figures choose the variant. In the NoRoom rows need equals spare: an 8
    // with 2 strands needs 6, and three neighbours taking 2 each give 6, so all are double; a 5
    // whose three neighbours take 5 in all has one that takes a single line, so the sentence is
    // the mixed one. In the OneSpare rows spare is need plus one: 5 against 6 forces a line to
    // each neighbour, 4 against 5 only to those that could be double.
    const std::vector<Case> cases{
        {{R::NoRoom, {0, 0}, 3, 2, 1, 1, 0},
         "NoRoomOneSingle",
         "This 3 needs one more line and has only one neighbour left, so the line goes there.",
         "Diese 3 braucht noch eine Linie und hat nur noch einen Nachbarn, also führt die Linie dorthin."},
        {{R::NoRoom, {0, 0}, 2, 0, 1, 2, 0},
         "NoRoomOneDouble",
         "This 2 needs two more lines and has only one neighbour left, so that line is double.",
         "Diese 2 braucht noch zwei Linien und hat nur noch einen Nachbarn, also ist diese Linie doppelt."},
        {{R::NoRoom, {0, 0}, 4, 0, 2, 4, 0},
         "NoRoomBothDouble",
         "This 4 has two neighbours left, so both lines are double.",
         "Diese 4 hat nur noch zwei Nachbarn, also sind beide Linien doppelt."},
        {{R::NoRoom, {2, 2}, 8, 2, 3, 6, 0},
         "NoRoomAllDouble",
         "This 8 has three neighbours left, so all three lines are double.",
         "Diese 8 hat nur noch drei Nachbarn, also sind alle drei Linien doppelt."},
        {{R::NoRoom, {2, 2}, 5, 0, 3, 5, 0},
         "NoRoomMixed",
         "This 5 needs five more lines, and its three neighbours left can take only five together, so each gets all it "
         "can take.",
         "Diese 5 braucht noch fünf Linien, und ihre drei übrigen Nachbarn können zusammen nur fünf aufnehmen, also "
         "bekommt jeder so viele, wie er kann."},
        {{R::OneOpen, {0, 0}, 1, 0, 1, 1, 0},
         "OneOpenSingle",
         "This 1 needs one more line, and only one neighbour can still take it.",
         "Diese 1 braucht noch eine Linie, und nur noch ein Nachbar kann sie aufnehmen."},
        {{R::OneOpen, {0, 0}, 3, 1, 1, 2, 0},
         "OneOpenDouble",
         "This 3 needs two more lines, and only one neighbour can still take them, so that line is double.",
         "Diese 3 braucht noch zwei Linien, und nur noch ein Nachbar kann sie aufnehmen, also ist diese Linie "
         "doppelt."},
        {{R::OneSpare, {0, 0}, 2, 1, 1, 2, 0},
         "OneSpareOne",
         "This 2 needs one more line, and its one neighbour left could take two, so that line has at least one.",
         "Diese 2 braucht noch eine Linie, und ihr einziger übriger Nachbar könnte zwei aufnehmen, also hat diese "
         "Linie mindestens eine."},
        {{R::OneSpare, {2, 2}, 5, 0, 3, 6, 0},
         "OneSpareEvery",
         "This 5 needs five more lines, just one less than its three neighbours left can take, so each of them gets at "
         "least one line.",
         "Diese 5 braucht noch fünf Linien, nur eine weniger, als ihre drei übrigen Nachbarn aufnehmen können, also "
         "bekommt jeder von ihnen mindestens eine Linie."},
        {{R::OneSpare, {2, 2}, 4, 0, 3, 5, 0},
         "OneSpareSome",
         "This 4 needs four more lines, just one less than its three neighbours left can take, so every line that "
         "could be double has at least one.",
         "Diese 4 braucht noch vier Linien, nur eine weniger, als ihre drei übrigen Nachbarn aufnehmen können, also "
         "hat jede Linie, die doppelt sein könnte, mindestens eine."},
        // Below the tried line's middle (2, 3): its lower end.
        {{R::TrialIsland, {2, 2}, 2, 1, 0, 0, 0},
         "TrialIslandNone",
         "Without this line, the 2 below could not be finished: none of its neighbours could take another line.",
         "Ohne diese Linie ließe sich die 2 darunter nicht fertigstellen: Keiner ihrer Nachbarn könnte noch eine Linie "
         "aufnehmen."},
        {{R::TrialIsland, {2, 4}, 3, 1, 1, 1, 0},
         "TrialIslandOne",
         "Without this line, the 3 above could not be finished: it would still need two, but its neighbours could take "
         "only one more.",
         "Ohne diese Linie ließe sich die 3 darüber nicht fertigstellen: Sie bräuchte noch zwei, aber ihre Nachbarn "
         "könnten nur noch eine aufnehmen."},
        // Further away, more across than up: beside the line.
        {{R::TrialIsland, {5, 4}, 6, 1, 2, 3, 0},
         "TrialIslandMany",
         "Without this line, the 6 on the right could not be finished: it would still need five, but its neighbours "
         "could take only three more.",
         "Ohne diese Linie ließe sich die 6 rechts davon nicht fertigstellen: Sie bräuchte noch fünf, aber ihre "
         "Nachbarn könnten nur noch drei aufnehmen."},
        {{R::TrialThree, {0, 3}, 5, 1, 1, 2, 0},
         "TrialThree",
         "Without this line, the 5 on the left would need a third line to one neighbour, and no pair holds more than "
         "two.",
         "Ohne diese Linie bräuchte die 5 links davon eine dritte Linie zu einem Nachbarn, und mehr als zwei gibt es "
         "nicht."},
        {{R::TrialClosed, {2, 2}, 1, 1, 0, 0, 2},
         "TrialClosedTwo",
         "Without this line, the 1 below and its partner would be finished but cut off from the other islands.",
         "Ohne diese Linie wären die 1 darunter und ihr Partner fertig, aber von den anderen Inseln abgeschnitten."},
        {{R::TrialClosed, {2, 4}, 2, 2, 0, 0, 4},
         "TrialClosedMany",
         "Without this line, the 2 above would end up in a finished group of four islands, cut off from the rest.",
         "Ohne diese Linie gehörte die 2 darüber zu einer fertigen Gruppe von vier Inseln, abgeschnitten vom Rest."},
    };

    Resources resources;
    // The directory has to be set before the tables are loaded, since both loads below are handed
    // this object.
    resources.contentDir = LUMKIN_CONTENT_DIR;
    Localization english;
    english.Load(resources, {"en"});
    // Each language has a table of its own, so the same hint can be put into both within one pass
    // of the loop.
    Localization german;
    german.Load(resources, {"de"});
    // A set drops duplicates, so its size at the end shows whether two rows share a key or a
    // sentence.
    std::set<std::string> keys;
    std::set<std::string> texts;
    for (const Case& c : cases) {
        // The rows run in one loop, so the key in the trace is what tells which of them failed.
        SCOPED_TRACE(c.key);
        const Hint hint = hintOf(c.figures);
        EXPECT_EQ(HintCaptionKey(hint), c.key);
        EXPECT_EQ(HintCaptionText(hint, english), c.english);
        EXPECT_EQ(HintCaptionText(hint, german), c.german);
        // The expected values are collected, not the results. The checks above tie the two
        // together, so a duplicate here means that two rows expect the same thing.
        keys.insert(c.key);
        texts.insert(c.english);
        texts.insert(c.german);
    }
    // Every variant has a sentence of its own in both languages.
    EXPECT_EQ(keys.size(), cases.size());
    // Both languages share one set: sixteen rows must give 32 different texts, so a German
    // sentence equal to its English one would also make the count fall short.
    EXPECT_EQ(texts.size(), 2 * cases.size());

    // The red lines of a board that fits no solution, one and many.
    EXPECT_EQ(WrongLinesCaptionText(1, english), "The line marked in red cannot be part of the solution.");
    // A count of one has a sentence without a number, in the singular, rather than the general one
    // with "one" filled in.
    EXPECT_EQ(WrongLinesCaptionText(1, german), "Die rot markierte Linie kann nicht zur Lösung gehören.");
    // The count comes in as a figure and must appear as a word of the language: 3 becomes "three"
    // here and "drei" below.
    EXPECT_EQ(WrongLinesCaptionText(3, english), "The three lines marked in red cannot be part of the solution.");
    EXPECT_EQ(WrongLinesCaptionText(3, german), "Die drei rot markierten Linien können nicht zur Lösung gehören.");
    // A hint built by hand says nothing.
    EXPECT_EQ(HintCaptionText(Hint{}, english), "");
}

}  // namespace
}  // namespace lumkin::testing
