#pragma once
// Small builders shared by the solver tests.

#include "solver/CoordinateMap.h"
#include "solver/Init.h"
#include "solver/SolverInput.h"

#include <initializer_list>
#include <memory>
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
        if ((l->Coordinate1 == a && l->Coordinate2 == b) || (l->Coordinate1 == b && l->Coordinate2 == a)) {
            return l;
        }
    }
    return nullptr;
}

inline BoardLine Board(int x1, int y1, int x2, int y2, int count) {
    return BoardLine{
        {static_cast<float>(x1), static_cast<float>(y1)}, {static_cast<float>(x2), static_cast<float>(y2)}, count};
}

}  // namespace lumkin::test
