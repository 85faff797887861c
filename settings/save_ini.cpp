#include <cstdio>
#include <cstring>

#include "platform.h"

#include "settings/busy_retry.h"
#include "settings/file_errors.h"
#include "settings/ini_keys.h"
#include "settings/mox_ini.h"
#include "settings/real_settings_file.h"
#include "settings/record_layout.h"
#include "settings/save_lock.h"
#include "settings/scratch_file.h"
#include "settings/system_error.h"
#include "settings/wide_path.h"
#include "settings/write_in_place.h"

namespace {

// The settings file is the one thing of the player's that the launcher holds, so the
// new file is written beside it and only swapped in once it is complete on disk. Both
// names beside it are as long as each other, and short, for deep game folders. Where the
// file is a link, they lie beside the file it points to, which is the one rewritten.
constexpr char kTempSuffix[] = ".new";
constexpr char kLockSuffix[] = ".lck";

// The longest file: 27 lines of at most a 28-byte key, a 27-byte text or 10 digits, CR LF.
constexpr size_t kFileBytesMax = 27 * (28 + 27 + 2);

// The file's text, in the writer's line order; its length, or 0 if it does not fit.
size_t FormatFile(const MoxIni& ini, char* out, size_t room) {
    const uint8_t* const record = reinterpret_cast<const uint8_t*>(&ini);
    size_t length = 0;
    for (size_t i = 0; i < kIniWriteLineCount; ++i) {
        const IniWriteLine& line = kIniWriteLines[i];
        const uint8_t* const field = record + line.field_offset;
        int written;
        if (line.is_text) {
            const char* text = reinterpret_cast<const char*>(field);
            written = snprintf(out + length, room - length, "%s%.*s\r\n", line.key,
                               static_cast<int>(strnlen(text, sizeof ini.VER)), text);
        } else {
            uint32_t value;
            memcpy(&value, field, sizeof value);
            if (line.when == WRITE_IF_NONZERO && value == 0) continue;
            written = snprintf(out + length, room - length, "%s%u\r\n", line.key,
                               static_cast<unsigned>(value));
        }
        if (written < 0 || static_cast<size_t>(written) >= room - length) return 0;
        length += static_cast<size_t>(written);
    }
    return length;
}

// What the player made of the file, which the new one keeps.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

// Waits while the game or any other program holds the file, within the save's patience:
// Windows would refuse to write it in place, so the save refuses too. NO_ERROR when it is
// free, or not there yet.
DWORD WaitUntilFree(const WCHAR* path, BusyRetry& retry) {
    for (;;) {
        HANDLE probe = CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe != INVALID_HANDLE_VALUE) {
            CloseHandle(probe);
            return NO_ERROR;
        }
        const DWORD error = GetLastError();
        if (NoSuchFile(error)) return NO_ERROR;
        if (!retry.Again(error, path)) return error;
    }
}

// Creates (or overwrites a left-over) new file with `attributes`, writes it whole and
// forces it to disk.
DWORD WriteNewFile(const WCHAR* temp_path, DWORD attributes, const char* text, size_t length,
                   BusyRetry& retry) {
    ReclaimScratchFile(temp_path);
    HANDLE file;
    while ((file = CreateFileW(temp_path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes,
                               nullptr)) == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (!retry.Again(error, temp_path)) return error;
    }
    DWORD written = 0;
    bool ok = WriteFile(file, text, static_cast<DWORD>(length), &written, nullptr) != 0 &&
              written == length;
    ok = ok && FlushFileBuffers(file) != 0;
    DWORD error = ok ? NO_ERROR : GetLastError();
    if (CloseHandle(file) == 0 && ok) error = GetLastError();
    if (error == NO_ERROR && !ok) error = ERROR_HANDLE_DISK_FULL;
    return error;
}

DWORD SwapIn(const WCHAR* temp_path, const WCHAR* path, BusyRetry& retry) {
    while (!MoveFileExW(temp_path, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        if (!retry.Again(error, path)) return error;
    }
    return NO_ERROR;
}

// The whole save; NO_ERROR, or the system's error of the step that failed.
DWORD Save(const char* path, const char* text, size_t length) {
    WidePath given, file, temp, lock_path;
    if (!given.AssignAscii(path)) return ERROR_INVALID_PARAMETER;
    if (!RealSettingsFile(given, &file) || !file.WithSuffix(kTempSuffix, &temp) ||
        !file.WithSuffix(kLockSuffix, &lock_path)) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    const DWORD attributes = GetFileAttributesW(file.Text());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    // A read-only file, or a folder of that name, is the player's to change, not ours.
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        return ERROR_ACCESS_DENIED;
    }
    const DWORD kept = exists ? attributes & kKeptAttributes : 0;

    BusyRetry retry;
    DWORD error = NO_ERROR;
    HANDLE lock = TakeSaveLock(lock_path.Text(), retry, &error);
    if (lock == INVALID_HANDLE_VALUE) {
        // A folder that takes no new files still lets the player's own file be written.
        if (exists && FolderRefusedNewFile(error, lock_path.Text())) {
            return WriteInPlace(file.Text(), text, length, retry);
        }
        return error;
    }
    bool folder_refused = false;
    error = WaitUntilFree(file.Text(), retry);
    if (error == NO_ERROR) {
        error = WriteNewFile(temp.Text(), kept ? kept : FILE_ATTRIBUTE_NORMAL, text, length, retry);
        folder_refused = FolderRefusedNewFile(error, temp.Text());
    }
    if (error == NO_ERROR) {
        error = SwapIn(temp.Text(), file.Text(), retry);
        folder_refused = error == ERROR_ACCESS_DENIED;
    }
    // Also a new file a launcher ended by force left behind goes.
    if (error != NO_ERROR) DeleteFileW(temp.Text());
    if (folder_refused && exists) error = WriteInPlace(file.Text(), text, length, retry);
    CloseHandle(lock);
    return error;
}

}  // namespace

int MoxIni::SaveIni(const char* path) {
    char text[kFileBytesMax];
    const size_t length = FormatFile(*this, text, sizeof text);
    if (length == 0) return 1;
    const DWORD error = Save(path, text, length);
    if (error == NO_ERROR) return 0;
    ReportSystemError("can't write kaz7.ini", error);
    return 1;
}
