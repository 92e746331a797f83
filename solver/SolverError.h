#pragma once

#include <stdexcept>

namespace lumkin {

// A request the solver cannot model at all (two islands on one spot, a line from a spot that is no
// island, an island without any neighbour). Contradictions on the board are results, never this.
class SolverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace lumkin
