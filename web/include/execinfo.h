/* The browser has no stack walker for native frames: call stacks come out empty. */
#pragma once
#include <stdlib.h>

static inline int backtrace(void** frames, int size) {
    (void)frames;
    (void)size;
    return 0;
}
static inline char** backtrace_symbols(void* const* frames, int n) {
    (void)frames;
    (void)n;
    return (char**)0;
}
