#pragma once
// One assertion policy: invariants of the game's own logic are checked in every build, cheaply, and stop
// the program with the condition and place. Errors a player or a file can cause are never assertions.

#include <cstdio>
#include <cstdlib>

#define LUMKIN_ASSERT(cond, msg)                                                                        \
    do {                                                                                                \
        if (!(cond)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: invariant failed: %s (%s)\n", __FILE__, __LINE__, #cond, msg); \
            std::abort();                                                                               \
        }                                                                                               \
    } while (false)
