#include "files/save_file.h"

#include "files/busy_retry.h"
#include "files/link_target.h"
#include "files/save_lock.h"
#include "files/save_way.h"
#include "files/scratch_file.h"
#include "files/swap_file.h"
#include "files/system_error.h"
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

// Closes the new file that was not swapped in, deleted through its own handle. False when
// the system would not delete it.
bool DiscardNewFile(HANDLE file) {
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = TRUE;
    const bool marked = SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                                   sizeof disposition) != 0;
    CloseHandle(file);
    return marked;
}

// Makes the new file with `attributes`, writes it whole and forces it to disk. Its handle,
// kept open for the swap, or INVALID_HANDLE_VALUE with the error in `*error`; a new file
// that could not be completed goes again.
HANDLE WriteNewFile(const WCHAR* new_path, DWORD attributes, const char* text, size_t length,
                    BusyRetry& retry, DWORD* error, bool* blocked) {
    HANDLE file = MakeScratchFile(new_path, attributes, retry, retry, error, blocked);
    if (file == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
    *error = WriteAll(file, text, length);
    if (*error == NO_ERROR) *error = FlushToDisk(file);
    if (*error == NO_ERROR) return file;
    DiscardNewFile(file);
    return INVALID_HANDLE_VALUE;
}

// After a save that made no swap, under the lock: whatever is still under the new file's
// name (a left-over that was held, a new file the system would not delete at once) goes
// now where it can; what can't go is the player's or another program's, and is named in
// the debug output.
void FreeNewFileName(const WCHAR* new_path) {
    DWORD error = NO_ERROR;
    const ScratchName left = FreeScratchName(new_path, &error);
    if (left == ScratchName::kBusy || left == ScratchName::kBlocked) {
        ReportSystemError("kaz7.ini.new stays, it can't be removed", error);
    }
}

// Everything from the lock on, the lock held throughout.
DWORD SwapUnderLock(const WidePath& file, DWORD attributes, const char* text, size_t length,
                    SaveSeen& seen, BusyRetry& retry) {
    WidePath new_path, lock_path;
    if (!file.WithSuffix(kNewSuffix, &new_path) || !file.WithSuffix(kLockSuffix, &lock_path)) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    DWORD error = NO_ERROR;
    bool blocked = false;
    HANDLE lock = TakeSaveLock(lock_path.Text(), retry, &error, &blocked);
    if (lock == INVALID_HANDLE_VALUE) {
        seen.step_error = error;
        seen.swap_impossible = SwapCantBeMade(error, blocked, lock_path.Text());
        if (ChooseSaveWay(seen) != SaveWay::kInPlace) return error;
        // No lock: the rewrite holds the file itself, shared with readers only.
        ReportSystemError("kaz7.ini.lck can't be made, kaz7.ini is rewritten in place", error);
        return WriteInPlace(file.Text(), text, length, InPlaceSharing::kReaders, retry);
    }
    error = WaitUntilWritable(file.Text(), retry);
    if (error == NO_ERROR) {
        HANDLE new_file =
            WriteNewFile(new_path.Text(), attributes, text, length, retry, &error, &blocked);
        seen.swap_impossible = SwapCantBeMade(error, blocked, new_path.Text());
        if (new_file != INVALID_HANDLE_VALUE) {
            error = SwapIn(new_file, file.Text(), retry, &seen.swap_impossible);
            if (error == NO_ERROR) {
                CloseHandle(new_file);
            } else {
                DiscardNewFile(new_file);
            }
        }
    }
    seen.step_error = error;
    if (error != NO_ERROR) {
        // Under the lock a second launcher waits anyway; the file is shared with its holder.
        if (ChooseSaveWay(seen) == SaveWay::kInPlace) {
            error = WriteInPlace(file.Text(), text, length, InPlaceSharing::kHolders, retry);
        }
        FreeNewFileName(new_path.Text());
    }
    if (error == NO_ERROR) {
        KeptSaveLock::Hand(lock);
    } else {
        CloseHandle(lock);
    }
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
            // Without its final name the name may be a link, which a rename would replace.
            seen.swap_impossible = true;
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
