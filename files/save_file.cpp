#include "files/save_file.h"

#include "files/busy_retry.h"
#include "files/file_errors.h"
#include "files/link_target.h"
#include "files/save_lock.h"
#include "files/save_way.h"
#include "files/scratch_file.h"
#include "files/swap_file.h"
#include "files/write_file.h"
#include "files/write_in_place.h"

namespace {

// Both names beside the file are as long as each other, and short, for deep game folders.
// Where the file is a link, they lie beside the file it points to, which is the one saved.
constexpr char kNewSuffix[] = ".new";
constexpr char kLockSuffix[] = ".lck";

// What the player made of the file, which the new one keeps.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

// Makes the new file with `attributes`, writes it whole and forces it to disk. A new file
// that could not be completed goes again.
DWORD WriteNewFile(const WCHAR* new_path, DWORD attributes, const char* text, size_t length,
                   BusyRetry& retry, bool* blocked) {
    DWORD error = NO_ERROR;
    HANDLE file = MakeScratchFile(new_path, attributes, retry, &error, blocked);
    if (file == INVALID_HANDLE_VALUE) return error;
    error = FlushAndClose(file, WriteAll(file, text, length));
    DWORD ignored = NO_ERROR;
    if (error != NO_ERROR) FreeScratchName(new_path, &ignored);
    return error;
}

// Everything from the lock on, the lock held throughout.
DWORD SwapUnderLock(const WidePath& file, DWORD attributes, const char* text, size_t length,
                    SaveSeen& seen, BusyRetry& retry) {
    WidePath new_path, lock_path;
    if (!file.WithSuffix(kNewSuffix, &new_path) || !file.WithSuffix(kLockSuffix, &lock_path)) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    DWORD error = NO_ERROR;
    HANDLE lock = TakeSaveLock(lock_path.Text(), retry, &error, &seen.scratch_blocked);
    if (lock == INVALID_HANDLE_VALUE) {
        seen.step_error = error;
        seen.folder_refused = FolderRefusedNewFile(error, lock_path.Text());
        // No lock: the rewrite holds the file itself, shared with readers only.
        if (ChooseSaveWay(seen) != SaveWay::kInPlace) return error;
        return WriteInPlace(file.Text(), text, length, InPlaceSharing::kReaders, retry);
    }
    error = WaitUntilWritable(file.Text(), retry);
    if (error == NO_ERROR) {
        error =
            WriteNewFile(new_path.Text(), attributes, text, length, retry, &seen.scratch_blocked);
        seen.folder_refused = FolderRefusedNewFile(error, new_path.Text());
        seen.no_room = NoRoom(error);
    }
    if (error == NO_ERROR) {
        error = SwapIn(new_path.Text(), file.Text(), retry, &seen.writable_beside_holder);
        DWORD ignored = NO_ERROR;
        if (error != NO_ERROR) FreeScratchName(new_path.Text(), &ignored);
    }
    seen.step_error = error;
    // Under the lock a second launcher waits anyway; the file is shared with its holder.
    if (ChooseSaveWay(seen) == SaveWay::kInPlace) {
        error = WriteInPlace(file.Text(), text, length, InPlaceSharing::kHolders, retry);
    }
    CloseHandle(lock);
    return error;
}

}  // namespace

DWORD SaveFile(const WidePath& path, const char* text, size_t length) {
    SaveSeen seen;
    WidePath file;
    switch (FindLinkTarget(path, &file)) {
        case LinkTarget::kNoMemory:
            return ERROR_NOT_ENOUGH_MEMORY;
        case LinkTarget::kUnreachable:
            // The player's link, to a drive or share that is away: never replaced.
            return ERROR_PATH_NOT_FOUND;
        case LinkTarget::kUnnamed:
            seen.name_known = false;
            break;
        case LinkTarget::kNamed:
        case LinkTarget::kNoFile:
            break;
    }
    const DWORD attributes = GetFileAttributesW(file.Text());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    // A read-only file, or a folder of that name, is the player's to change, not ours.
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        return ERROR_ACCESS_DENIED;
    }
    seen.file_there = exists;
    BusyRetry retry;
    if (ChooseSaveWay(seen) == SaveWay::kInPlace) {
        return WriteInPlace(file.Text(), text, length, InPlaceSharing::kReaders, retry);
    }
    const DWORD kept = exists ? attributes & kKeptAttributes : 0;
    return SwapUnderLock(file, kept ? kept : FILE_ATTRIBUTE_NORMAL, text, length, seen, retry);
}
