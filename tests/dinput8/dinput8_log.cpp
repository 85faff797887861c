/*
 * Builds each line in a fixed buffer and appends it with a single WriteFile, reopening the file
 * per call so no handle is shared.
 */
#include "dinput8_log.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>

void Log(const char* format, ...) {
    WCHAR path[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"KAZ7_DINPUT8_LOG", path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    char line[256];
    int length = snprintf(line, sizeof line, "%lu ", GetCurrentProcessId());
    va_list arguments;
    va_start(arguments, format);
    length += vsnprintf(line + length, sizeof line - length - 2, format, arguments);
    va_end(arguments);
    // vsnprintf returns the untruncated length, so a long event is cut back to 253 characters,
    // leaving room for CR and LF.
    if (length > static_cast<int>(sizeof line) - 3) length = static_cast<int>(sizeof line) - 3;
    line[length++] = '\r';
    line[length++] = '\n';
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(length), &written, nullptr);
    CloseHandle(file);
}
