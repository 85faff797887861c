// Checks for the Windows test programs run under Wine (the end-to-end and reliability
// drivers and the small programs of each subsystem). A failed check prints its file and
// line, the context of the table row it ran in, and what differed; the program goes on,
// so one run shows every difference. Finish() gives the exit code.
#pragma once

#include <string>

namespace check {

// Counts and prints a failure when `ok` is false. Returns `ok`.
bool Check(bool ok, const char* file, int line, const std::string& what);
int Failures();
// Prints the tally; 0 when every check held, 1 otherwise.
int Finish();

// While one lives, every failure is printed with its text too: a table row's name, a
// scenario, a round. Contexts nest.
class Context {
  public:
    explicit Context(std::string text);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
};

// printf into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// What CHECK prints: the condition, then what the format says, if anything. The format
// comes with one leading space (so that an empty one is no empty literal).
std::string Describe(const char* condition, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// A byte string made readable: printable ASCII as is, CR and LF as \r \n, the rest as \xNN.
std::string Printable(const std::string& bytes);
// A text read from a window made readable: printable ASCII as is, the rest as \uNNNN.
std::string PrintableWide(const std::wstring& text);

}  // namespace check

// CHECK(condition) or CHECK(condition, "printf format", arguments...)
#define CHECK(cond, ...)                                        \
    ::check::Check(static_cast<bool>(cond), __FILE__, __LINE__, \
                   ::check::Describe(#cond, " " __VA_ARGS__))
// Byte strings, compared as bytes.
#define CHECK_TEXT(actual, expected)                                                 \
    ::check::Check(std::string(actual) == std::string(expected), __FILE__, __LINE__, \
                   std::string(#actual) + " is \"" + ::check::Printable(actual) +    \
                       "\", expected \"" + ::check::Printable(expected) + "\"")
// Texts read from windows, compared as UTF-16.
#define CHECK_WIDE(actual, expected)                                                   \
    ::check::Check(std::wstring(actual) == std::wstring(expected), __FILE__, __LINE__, \
                   std::string(#actual) + " is \"" + ::check::PrintableWide(actual) +  \
                       "\", expected \"" + ::check::PrintableWide(expected) + "\"")
// Numbers.
#define CHECK_NUM(actual, expected)                                                              \
    ::check::Check(static_cast<long long>(actual) == static_cast<long long>(expected), __FILE__, \
                   __LINE__,                                                                     \
                   std::string(#actual) + " is " + std::to_string((long long)(actual)) +         \
                       ", expected " + std::to_string((long long)(expected)))
