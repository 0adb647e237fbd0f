#pragma once
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

/// Programmer bugs: the condition must hold; prints the message and stops (after the log's
/// count of a repeated line held back, so the lines before it read in full).
#define ENGINE_ASSERT(cond, message)                                                            \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            ::engine::Log::FlushOnFatal();                                                      \
            std::fprintf(stderr, "%s:%d: assertion failed: %s\n", __FILE__, __LINE__, message); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)
