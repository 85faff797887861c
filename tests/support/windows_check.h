// Checks for the small Windows test programs run under Wine: each failure is printed
// with its place and the program goes on, so one run shows every difference.
#pragma once

#include <cstdio>

namespace windows_check {
inline int& Failures() {
    static int failures = 0;
    return failures;
}
// Prints the tally and gives the program's exit code.
inline int Finish() {
    std::printf("%s: %d failure(s)\n", Failures() ? "FAILED" : "passed", Failures());
    return Failures() ? 1 : 0;
}
}  // namespace windows_check

// CHECK(condition) or CHECK(condition, "printf format", arguments...)
#define CHECK(cond, ...)                                                 \
    do {                                                                 \
        if (!(cond)) {                                                   \
            ++::windows_check::Failures();                               \
            std::printf("%s:%d: failed: %s", __FILE__, __LINE__, #cond); \
            std::printf(": " __VA_ARGS__);                               \
            std::printf("\n");                                           \
        }                                                                \
    } while (0)
