#pragma once
#include <cstdio>
#include <cstdlib>

/// Programmer bugs: the condition must hold; prints the message and stops.
#define ENGINE_ASSERT(cond, message)                                                            \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            std::fprintf(stderr, "%s:%d: assertion failed: %s\n", __FILE__, __LINE__, message); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)
