#include <cstdio>
#include <cstring>

#include "platform.h"

#include "settings/busy_retry.h"
#include "settings/ini_keys.h"
#include "settings/mox_ini.h"
#include "settings/record_layout.h"
#include "settings/save_lock.h"

namespace {

// The settings file is the one thing of the player's that the launcher holds, so the
// new file is written beside it and only swapped in once it is complete on disk. Both
// names beside it are as long as each other, and short, for deep game folders.
constexpr char kTempSuffix[] = ".new";
constexpr char kLockSuffix[] = ".lck";

// The longest file: 27 lines of at most a 28-byte key, a 27-byte text or 10 digits, CR LF.
constexpr size_t kFileBytesMax = 27 * (28 + 27 + 2);

bool WithSuffix(const char* path, const char (&suffix)[5], char (&out)[MAX_PATH]) {
    const size_t length = strlen(path);
    if (length + sizeof suffix > sizeof out) return false;
    memcpy(out, path, length);
    memcpy(out + length, suffix, sizeof suffix);
    return true;
}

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

// A file we may not replace: marked read-only, or held open by the game or any other
// program beyond the save's patience. Windows would refuse to write it in place, so
// the save refuses too.
bool TargetIsLocked(const char* path, BusyRetry& retry) {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;  // no file yet
    if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) return true;
    for (;;) {
        HANDLE probe = CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe != INVALID_HANDLE_VALUE) {
            CloseHandle(probe);
            return false;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return false;
        if (!retry.Again(error, path)) return true;
    }
}

// Creates (or overwrites a left-over) new file, writes it whole and forces it to disk.
bool WriteNewFile(const char* temp_path, const char* text, size_t length, BusyRetry& retry) {
    HANDLE file;
    while ((file = CreateFileA(temp_path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr)) == INVALID_HANDLE_VALUE) {
        if (!retry.Again(GetLastError(), temp_path)) return false;
    }
    DWORD written = 0;
    bool ok = WriteFile(file, text, static_cast<DWORD>(length), &written, nullptr) != 0 &&
              written == length;
    ok = ok && FlushFileBuffers(file) != 0;
    ok = CloseHandle(file) != 0 && ok;
    return ok;
}

bool SwapIn(const char* temp_path, const char* path, BusyRetry& retry) {
    while (!MoveFileExA(temp_path, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        if (!retry.Again(GetLastError(), path)) return false;
    }
    return true;
}

}  // namespace

int MoxIni::SaveIni(const char* path) {
    char temp_path[MAX_PATH];
    char lock_path[MAX_PATH];
    if (!WithSuffix(path, kTempSuffix, temp_path) || !WithSuffix(path, kLockSuffix, lock_path)) {
        return 1;
    }
    char text[kFileBytesMax];
    const size_t length = FormatFile(*this, text, sizeof text);
    if (length == 0) return 1;

    BusyRetry retry;
    HANDLE lock = TakeSaveLock(lock_path, retry);
    if (lock == INVALID_HANDLE_VALUE) return 1;
    const bool saved = !TargetIsLocked(path, retry) &&
                       WriteNewFile(temp_path, text, length, retry) &&
                       SwapIn(temp_path, path, retry);
    // Also a new file a launcher ended by force left behind goes.
    if (!saved) DeleteFileA(temp_path);
    CloseHandle(lock);
    return saved ? 0 : 1;
}
