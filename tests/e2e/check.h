// Checks that report where they failed and let the scenario go on, so one run shows
// every difference.
#pragma once

#include <string>

namespace e2e {

// Counts and prints a failure when `ok` is false. Returns `ok`.
bool Check(bool ok, const char* file, int line, const std::string& what);
int Failures();

// A byte string made readable: printable ASCII as is, CR and LF as \r \n, the rest as \xNN.
std::string Printable(const std::string& bytes);
// A text read from a window made readable: printable ASCII as is, the rest as \uNNNN.
std::string PrintableWide(const std::wstring& text);

}  // namespace e2e

#define E2E_CHECK(cond, what) ::e2e::Check((cond), __FILE__, __LINE__, (what))
// For byte strings.
#define E2E_CHECK_TEXT(actual, expected)                                                          \
    ::e2e::Check(std::string(actual) == std::string(expected), __FILE__, __LINE__,                \
                 std::string(#actual) + " is \"" + ::e2e::Printable(actual) + "\", expected \"" + \
                     ::e2e::Printable(expected) + "\"")
// For texts read from windows, compared as UTF-16.
#define E2E_CHECK_WIDE(actual, expected)                                             \
    ::e2e::Check(std::wstring(actual) == std::wstring(expected), __FILE__, __LINE__, \
                 std::string(#actual) + " is \"" + ::e2e::PrintableWide(actual) +    \
                     "\", expected \"" + ::e2e::PrintableWide(expected) + "\"")
// For numbers.
#define E2E_CHECK_NUM(actual, expected)                                                        \
    ::e2e::Check(static_cast<long long>(actual) == static_cast<long long>(expected), __FILE__, \
                 __LINE__,                                                                     \
                 std::string(#actual) + " is " + std::to_string((long long)(actual)) +         \
                     ", expected " + std::to_string((long long)(expected)))
