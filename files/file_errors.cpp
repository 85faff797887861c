#include "files/file_errors.h"

bool NoSuchFile(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool FolderRefusedNewFile(DWORD error, const WCHAR* path) {
    if (error != ERROR_ACCESS_DENIED) return false;
    return GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES && NoSuchFile(GetLastError());
}

bool NoRoom(DWORD error) {
    return error == ERROR_HANDLE_DISK_FULL || error == ERROR_DISK_FULL;
}
