#pragma once
// What a fuzz entry does when an invariant breaks: say which, and abort, so that
// libFuzzer keeps the input and the standalone driver (make test) fails.
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, rule)                                                     \
    do {                                                                                \
        if (!(condition)) {                                                             \
            std::fprintf(stderr, "invariant broken at %s:%d: %s\n", __FILE__, __LINE__, rule); \
            std::abort();                                                               \
        }                                                                               \
    } while (0)
