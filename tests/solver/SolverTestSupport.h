/*
 * These builders turn short integer lists into the solver's inputs, and one helper compares two
 * solver answers. Points and Board supply what MakeModel hands to Init, which fills a point map
 * and a line map for a test to run the rules on. FindLine returns a record shared with that line
 * map, so a count read through it after the rules ran is the current one.
 */
#pragma once
// Small builders shared by the solver tests.

#include "solver/CoordinateMap.h"
#include "solver/Init.h"
#include "solver/Solver.h"
#include "solver/SolverInput.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace lumkin::test {

inline std::vector<SolverPoint> Points(std::initializer_list<SolverPoint> points) {
    return points;
}

struct Model {
    PointMap pointMap;
    LineMap lineMap;
};

inline Model MakeModel(const std::vector<SolverPoint>& points, const BoardLineMap* lines = nullptr) {
    Model model;
    Init::Initialize(points, lines, model.pointMap, model.lineMap);
    return model;
}

inline std::shared_ptr<Line> FindLine(LineMap& lineMap, Coordinate a, Coordinate b) {
    for (const auto& l : lineMap.At(a)) {
        // The ends are compared both ways round, so a caller may name the islands in either order.
        if ((l->Coordinate1 == a && l->Coordinate2 == b) || (l->Coordinate1 == b && l->Coordinate2 == a)) {
            return l;
        }
    }
    // Null also stands for a candidate that was dropped from the map, which the crossing tests
    // rely on.
    return nullptr;
}

inline BoardLine Board(int x1, int y1, int x2, int y2, int count) {
    return BoardLine{
        {static_cast<float>(x1), static_cast<float>(y1)}, {static_cast<float>(x2), static_cast<float>(y2)}, count};
}

// The hint of two answers in every field, the reasons included, and their err.
inline void ExpectSameHint(const SolveResult& expected, const SolveResult& got, const std::string& what) {
    EXPECT_EQ(expected.err, got.err) << what;
    // A fatal failure leaves only this helper, so the fields below are not read when just one
    // answer has a hint, and the calling test goes on.
    ASSERT_EQ(expected.hint.has_value(), got.hint.has_value()) << what;
    if (expected.hint) {
        EXPECT_EQ(expected.hint->X, got.hint->X) << what;
        EXPECT_EQ(expected.hint->Y, got.hint->Y) << what;
        EXPECT_EQ(expected.hint->Lines, got.hint->Lines) << what;
        EXPECT_EQ(expected.hint->Reason, got.hint->Reason) << what;
        EXPECT_EQ(expected.hint->Island, got.hint->Island) << what;
        EXPECT_EQ(expected.hint->Tried1, got.hint->Tried1) << what;
        EXPECT_EQ(expected.hint->Tried2, got.hint->Tried2) << what;
        EXPECT_EQ(expected.hint->Number, got.hint->Number) << what;
        EXPECT_EQ(expected.hint->Strands, got.hint->Strands) << what;
        EXPECT_EQ(expected.hint->Open, got.hint->Open) << what;
        EXPECT_EQ(expected.hint->Spare, got.hint->Spare) << what;
        EXPECT_EQ(expected.hint->Group, got.hint->Group) << what;
    }
    EXPECT_EQ(expected.hintFromTrial, got.hintFromTrial) << what;
    EXPECT_EQ(expected.scansBeforeHint, got.scansBeforeHint) << what;
}

}  // namespace lumkin::test
