#include "files/link_target.h"

#include <cstdlib>

#include "files/file_errors.h"

bool NameLeadsNowhere(const WCHAR* path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

bool FinalName(HANDLE file, WidePath* real) {
    const DWORD needed = GetFinalPathNameByHandleW(file, nullptr, 0, FILE_NAME_NORMALIZED);
    if (needed == 0) return false;
    WCHAR* name = static_cast<WCHAR*>(std::malloc(needed * sizeof(WCHAR)));
    if (name == nullptr) return false;
    const DWORD length = GetFinalPathNameByHandleW(file, name, needed, FILE_NAME_NORMALIZED);
    const bool named = length != 0 && length < needed && real->Assign(name, length);
    std::free(name);
    return named;
}

namespace {
// `path`, not there yet, as a name in its folder's final name, so that the save's scratch
// names beside it compare with the names the system gives their handles.
bool InFinalFolder(const WidePath& path, WidePath* real) {
    size_t folder_length = path.Length();
    while (folder_length > 0 && path.Text()[folder_length - 1] != '\\' &&
           path.Text()[folder_length - 1] != '/') {
        --folder_length;
    }
    WidePath folder;
    const WCHAR here[] = {'.', 0};
    const bool own =
        folder_length == 0 ? folder.Assign(here, 1) : folder.Assign(path.Text(), folder_length);
    if (!own) return false;
    // A folder opens only for its name's sake, without access.
    HANDLE handle =
        CreateFileW(folder.Text(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    WidePath final_folder;
    const bool named = FinalName(handle, &final_folder);
    CloseHandle(handle);
    return named && final_folder.JoinInFolder(path.Text() + folder_length, real);
}
}  // namespace

LinkTarget FindLinkTarget(const WidePath& path, WidePath* real) {
    // No access asked for: this open only names the file, and no holder can refuse it.
    HANDLE file =
        CreateFileW(path.Text(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (!real->Assign(path.Text(), path.Length())) return LinkTarget::kNoMemory;
        if (!NoSuchFile(error)) return LinkTarget::kNamed;
        if (NameLeadsNowhere(path.Text())) return LinkTarget::kUnreachable;
        InFinalFolder(path, real);
        return LinkTarget::kNoFile;
    }
    const bool named = FinalName(file, real);
    CloseHandle(file);
    if (named) return LinkTarget::kNamed;
    return real->Assign(path.Text(), path.Length()) ? LinkTarget::kUnnamed : LinkTarget::kNoMemory;
}
