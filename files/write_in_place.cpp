#include "files/write_in_place.h"

#include <cstdlib>
#include <cstring>

#include "files/open_file.h"
#include "files/write_file.h"

size_t InPlaceBytes(const char* text, size_t length, size_t old_length, char* out) {
    std::memcpy(out, text, length);
    if (old_length <= length) return length;
    // A blank line: spaces, and a line end where there is room for one.
    const size_t pad = old_length - length;
    std::memset(out + length, ' ', pad);
    if (pad >= 2) std::memcpy(out + old_length - 2, "\r\n", 2);
    return old_length;
}

namespace {
bool MoveTo(HANDLE file, size_t offset) {
    return SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN) !=
           INVALID_SET_FILE_POINTER;
}

// The error of the last failed call, never NO_ERROR.
DWORD LastErrorOr(DWORD fallback) {
    const DWORD error = GetLastError();
    return error != NO_ERROR ? error : fallback;
}

// Reads the whole file into `*old_bytes` (malloc'ed, at least one byte) and its length.
DWORD ReadOld(HANDLE file, char** old_bytes, size_t* old_length) {
    const DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE) return LastErrorOr(ERROR_INVALID_HANDLE);
    *old_bytes = static_cast<char*>(std::malloc(static_cast<size_t>(size) + 1));
    if (*old_bytes == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
    DWORD read = 0;
    if (ReadFile(file, *old_bytes, size, &read, nullptr) == 0 || read != size) {
        return LastErrorOr(ERROR_HANDLE_EOF);
    }
    *old_length = size;
    return NO_ERROR;
}

// The blank line that makes the room for a longer text after `old_length` bytes: a line
// end first (the old text's last line may have none), then spaces. Any part of it, as a
// launcher ended while appending it leaves, reads as nothing after the old settings.
DWORD MakeRoom(HANDLE file, size_t old_length, size_t length) {
    const size_t room = length - old_length;
    char* blank = static_cast<char*>(std::malloc(room));
    if (blank == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
    std::memset(blank, ' ', room);
    if (room >= 2) {
        std::memcpy(blank, "\r\n", 2);
    } else {
        blank[0] = '\n';
    }
    DWORD error = MoveTo(file, old_length) ? NO_ERROR : LastErrorOr(ERROR_INVALID_PARAMETER);
    if (error == NO_ERROR) error = WriteAll(file, blank, room);
    std::free(blank);
    return error;
}

// Writes the new bytes over the old ones: the room first, made of a blank line, so a full
// disk fails before any old byte is touched and the file never holds a byte that is
// neither the old text nor the new one's; then the one write; then the disk.
DWORD Overwrite(HANDLE file, const char* bytes, size_t length, size_t old_length) {
    if (length > old_length) {
        const DWORD error = MakeRoom(file, old_length, length);
        if (error != NO_ERROR) return error;
    }
    if (!MoveTo(file, 0)) return LastErrorOr(ERROR_INVALID_PARAMETER);
    const DWORD error = WriteAll(file, bytes, length);
    if (error != NO_ERROR) return error;
    return FlushFileBuffers(file) != 0 ? NO_ERROR : LastErrorOr(ERROR_HANDLE_DISK_FULL);
}

// Puts the old bytes and length back after a failed overwrite, as far as the system lets.
void PutBack(HANDLE file, const char* old_bytes, size_t old_length) {
    if (MoveTo(file, 0) && WriteAll(file, old_bytes, old_length) == NO_ERROR) {
        SetEndOfFile(file);
        FlushFileBuffers(file);
    }
}
}  // namespace

DWORD WriteInPlace(const WCHAR* path, const char* text, size_t length, InPlaceSharing sharing,
                   BusyRetry& retry) {
    const DWORD share = sharing == InPlaceSharing::kReaders
                            ? FILE_SHARE_READ
                            : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    DWORD error = NO_ERROR;
    HANDLE file = OpenWithRetry(path, GENERIC_READ | GENERIC_WRITE, share, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, retry, &error);
    if (file == INVALID_HANDLE_VALUE) return error;
    char* old_bytes = nullptr;
    size_t old_length = 0;
    error = ReadOld(file, &old_bytes, &old_length);
    char* bytes = nullptr;
    if (error == NO_ERROR) {
        bytes = static_cast<char*>(std::malloc(length > old_length ? length : old_length));
        if (bytes == nullptr) error = ERROR_NOT_ENOUGH_MEMORY;
    }
    if (error == NO_ERROR) {
        const size_t count = InPlaceBytes(text, length, old_length, bytes);
        error = Overwrite(file, bytes, count, old_length);
        if (error != NO_ERROR) PutBack(file, old_bytes, old_length);
    }
    std::free(bytes);
    std::free(old_bytes);
    if (CloseHandle(file) == 0 && error == NO_ERROR) error = LastErrorOr(ERROR_INVALID_HANDLE);
    return error;
}
