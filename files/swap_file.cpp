#include "files/swap_file.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "files/file_errors.h"
#include "files/open_file.h"

bool WritableBesideHolders(const WCHAR* path) {
    HANDLE file =
        CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

namespace {
// Renames the open `file` to the full name `path`, replacing what is there. The handle
// was opened with the right to delete, which a rename needs.
DWORD RenameThrough(HANDLE file, const WCHAR* path) {
    size_t length = 0;
    while (path[length] != 0) ++length;
    const size_t size = offsetof(FILE_RENAME_INFO, FileName) + (length + 1) * sizeof(WCHAR);
    FILE_RENAME_INFO* info = static_cast<FILE_RENAME_INFO*>(std::calloc(1, size));
    if (info == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(length * sizeof(WCHAR));
    std::memcpy(info->FileName, path, (length + 1) * sizeof(WCHAR));
    DWORD error = NO_ERROR;
    if (!SetFileInformationByHandle(file, FileRenameInfo, info, static_cast<DWORD>(size))) {
        error = GetLastError();
        if (error == NO_ERROR) error = ERROR_GEN_FAILURE;
    }
    std::free(info);
    return error;
}

// A rename the file system or the system's version does not make through a handle.
bool RenameNotSupported(DWORD error) {
    return error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED ||
           error == ERROR_INVALID_FUNCTION;
}
}  // namespace

DWORD SwapIn(HANDLE new_file, const WCHAR* path, BusyRetry& retry, bool* swap_impossible) {
    *swap_impossible = false;
    for (;;) {
        const DWORD error = RenameThrough(new_file, path);
        if (error == NO_ERROR) return NO_ERROR;
        if (retry.Again(error, path)) continue;
        const bool refused = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
                             RenameNotSupported(error);
        *swap_impossible = refused && WritableBesideHolders(path);
        return error;
    }
}

DWORD WaitUntilWritable(const WCHAR* path, BusyRetry& retry) {
    DWORD error = NO_ERROR;
    HANDLE file =
        OpenWithRetry(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, retry, &error);
    if (file == INVALID_HANDLE_VALUE) return NoSuchFile(error) ? NO_ERROR : error;
    CloseHandle(file);
    return NO_ERROR;
}
