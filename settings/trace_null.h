// The settings reader's trace hook: printf-style, and it goes nowhere. Kept so the
// reader's trace points stay in place for a debugging build.
#pragma once

#if defined(__GNUC__)
#define KAZ7_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#else
#define KAZ7_PRINTF_FORMAT(f, a)
#endif

void TraceNull(const char* format, ...) KAZ7_PRINTF_FORMAT(1, 2);
