#include "files/scratch_file.h"

#include "files/file_errors.h"
#include "files/link_target.h"
#include "files/wide_path.h"

namespace {
// What the open handle of a scratch name turned out to be.
enum class Found { kOwnKind, kLinkItself, kHardLink, kElsewhere };

// Tells what `file`, opened as `path` and not followed where the system allows it, is. A
// handle that names another file than `path` was followed through a link (the system
// ignored the request not to, as Wine does): that file is someone else's.
Found WhatIsOpen(HANDLE file, const WCHAR* path) {
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(file, &info) == 0) return Found::kElsewhere;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Found::kElsewhere;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return Found::kLinkItself;
    WidePath final_name;
    if (!FinalName(file, &final_name) || !SameName(final_name.Text(), path)) {
        return Found::kElsewhere;
    }
    return info.nNumberOfLinks > 1 ? Found::kHardLink : Found::kOwnKind;
}

// Asks the system to delete the open file's name when the handle closes.
bool DeleteWhenClosed(HANDLE file) {
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

// Makes a read-only left-over of the save's own writable, so that it can go: opened for
// its attributes alone (Wine refuses a read-only file's open for deleting), checked to
// be a plain file of one name here, and changed through that handle. False when it isn't.
bool MakeWritable(const WCHAR* path) {
    // Windows asks the right to write attributes of the handle; Wine refuses that open on a
    // read-only file to an ordinary user, but sets attributes through any handle.
    const DWORD kAccesses[] = {FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                               FILE_READ_ATTRIBUTES | SYNCHRONIZE};
    HANDLE file = INVALID_HANDLE_VALUE;
    for (DWORD access : kAccesses) {
        file = CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_ACCESS_DENIED) break;
    }
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    bool changed = WhatIsOpen(file, path) == Found::kOwnKind &&
                   GetFileInformationByHandle(file, &info) != 0 &&
                   (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (changed) {
        FILE_BASIC_INFO basic = {};
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        changed = SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic) != 0;
    }
    CloseHandle(file);
    return changed;
}

// The scratch name opened for deleting, without sharing, so that another launcher's lock,
// held the same way, keeps us out.
HANDLE OpenToDelete(const WCHAR* path) {
    return CreateFileW(path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, 0, nullptr,
                       OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}
}  // namespace

ScratchName FreeScratchName(const WCHAR* path, DWORD* error) {
    // A read-only left-over refuses the open for deleting (Wine) or the deleting itself
    // (Windows): once made writable, it is tried again.
    for (bool again = true;; again = false) {
        HANDLE file = OpenToDelete(path);
        if (file == INVALID_HANDLE_VALUE) {
            *error = GetLastError();
            if (again && *error == ERROR_ACCESS_DENIED && MakeWritable(path)) continue;
            if (NoSuchFile(*error)) return ScratchName::kNothing;
            return BusyRetry::HeldForAMoment(*error, path) ? ScratchName::kBusy
                                                           : ScratchName::kBlocked;
        }
        const Found found = WhatIsOpen(file, path);
        const bool gone = found != Found::kElsewhere && DeleteWhenClosed(file);
        CloseHandle(file);
        if (gone) {
            *error = NO_ERROR;
            return ScratchName::kFree;
        }
        if (again && found == Found::kOwnKind && MakeWritable(path)) continue;
        *error = ERROR_ACCESS_DENIED;
        return ScratchName::kBlocked;
    }
}

HANDLE MakeScratchFile(const WCHAR* path, DWORD flags, BusyRetry& retry, BusyRetry& name_held,
                       DWORD* error, bool* blocked) {
    *blocked = false;
    for (;;) {
        HANDLE file =
            CreateFileW(path, GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, flags, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        *error = GetLastError();
        const bool taken = *error == ERROR_FILE_EXISTS || *error == ERROR_ALREADY_EXISTS ||
                           (*error == ERROR_ACCESS_DENIED && NameLeadsNowhere(path));
        if (!taken) {
            if (retry.Again(*error, path)) continue;
            return INVALID_HANDLE_VALUE;
        }
        switch (FreeScratchName(path, error)) {
            case ScratchName::kFree:
                continue;
            case ScratchName::kNothing:
                // Gone meanwhile, or a link to nothing that no open reaches.
                *error = ERROR_ALREADY_EXISTS;
                if (retry.Again(ERROR_SHARING_VIOLATION, path)) continue;
                *blocked = true;
                return INVALID_HANDLE_VALUE;
            case ScratchName::kBusy:
                if (name_held.Again(*error, path)) continue;
                // Held beyond the budget: another launcher's save goes on, and this one
                // is refused as before; a name that only refuses us is not ours to use.
                *blocked = *error == ERROR_ACCESS_DENIED;
                return INVALID_HANDLE_VALUE;
            case ScratchName::kBlocked:
                *blocked = true;
                return INVALID_HANDLE_VALUE;
        }
    }
}
