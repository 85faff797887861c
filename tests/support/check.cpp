#include "check.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace check {

namespace {
int g_failures = 0;
std::vector<std::string>& Contexts() {
    static std::vector<std::string> contexts;
    return contexts;
}

std::string FormatList(const char* format, va_list arguments) {
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, arguments);
    text.resize(static_cast<size_t>(length));
    return text;
}
}  // namespace

bool Check(bool ok, const char* file, int line, const std::string& what) {
    if (!ok) {
        ++g_failures;
        std::printf("FAIL %s:%d:", file, line);
        for (const std::string& context : Contexts()) std::printf(" [%s]", context.c_str());
        std::printf(" %s\n", what.c_str());
        std::fflush(stdout);
    }
    return ok;
}

int Failures() {
    return g_failures;
}

int Finish() {
    std::printf("%s: %d failure(s)\n", g_failures ? "FAILED" : "passed", g_failures);
    std::fflush(stdout);
    return g_failures ? 1 : 0;
}

Context::Context(std::string text) {
    Contexts().push_back(std::move(text));
}

Context::~Context() {
    Contexts().pop_back();
}

std::string Format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatList(format, arguments);
    va_end(arguments);
    return text;
}

std::string Describe(const char* condition, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string said = FormatList(format, arguments);
    va_end(arguments);
    std::string text = condition;
    if (said.size() > 1) text += ":" + said;
    return text;
}

std::string Printable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += Format("\\x%02x", c);
        }
    }
    return out;
}

std::string PrintableWide(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += Format("\\u%04x", static_cast<unsigned>(c));
        }
    }
    return out;
}

}  // namespace check
