#include "files/busy_retry.h"

#include "files/file_errors.h"

bool BusyRetry::HeldForAMoment(DWORD error, const WCHAR* path) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return true;
    if (error != ERROR_ACCESS_DENIED) return false;
    // Windows also answers access denied while another program holds the file, or
    // while a file it closed is still being deleted; a read-only file stays so.
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return !NoSuchFile(GetLastError());
    return (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

bool BusyRetry::Again(DWORD error, const WCHAR* path) {
    if (pauses_left_ == 0 || !HeldForAMoment(error, path)) return false;
    --pauses_left_;
    Sleep(kPauseMs);
    return true;
}
