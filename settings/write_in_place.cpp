#include "settings/write_in_place.h"

namespace {
bool MoveTo(HANDLE file, size_t offset) {
    return SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN) !=
           INVALID_SET_FILE_POINTER;
}
}  // namespace

DWORD WriteInPlace(const WCHAR* path, const char* text, size_t length, BusyRetry& retry) {
    HANDLE file;
    while ((file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr)) == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (!retry.Again(error, path)) return error;
    }
    // Room first: on a full disk the file stays as it was. Were the launcher ended right
    // after, the zero bytes this adds would only end empty lines for the reader.
    const DWORD old_length = GetFileSize(file, nullptr);
    bool ok = old_length != INVALID_FILE_SIZE;
    if (ok && length > old_length) ok = MoveTo(file, length) && SetEndOfFile(file) != 0;
    DWORD written = 0;
    ok = ok && MoveTo(file, 0) &&
         WriteFile(file, text, static_cast<DWORD>(length), &written, nullptr) != 0 &&
         written == length && SetEndOfFile(file) != 0 && FlushFileBuffers(file) != 0;
    const DWORD error = ok ? NO_ERROR : GetLastError();
    const bool closed = CloseHandle(file) != 0;
    if (ok && !closed) return GetLastError();
    return ok ? NO_ERROR : (error != NO_ERROR ? error : ERROR_HANDLE_DISK_FULL);
}
