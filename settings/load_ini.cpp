#include <cstdlib>
#include <cstring>

#include "platform.h"

#include "settings/busy_retry.h"
#include "settings/file_errors.h"
#include "settings/mox_ini.h"
#include "settings/parse_ini_text.h"
#include "settings/record_layout.h"
#include "settings/system_error.h"
#include "settings/trace_null.h"
#include "settings/wide_path.h"

namespace {
int Unreadable(DWORD error) {
    ReportSystemError("can't read kaz7.ini", error);
    return LOAD_INI_UNREADABLE;
}
}  // namespace

void MoxIni::ParseIni() {
    ParseIniText(*this, reinterpret_cast<char*>(data), size);
}

int MoxIni::LoadIni(const char* path, const char* expected_ver) {
    // A file that can't be read leaves the settings block cleared, without even the pad
    // defaults, so the caller's preset starts from nothing.
    uint8_t* const record = reinterpret_cast<uint8_t*>(this);
    memset(record + kSettingsBlockBegin, 0, kSettingsBlockEnd - kSettingsBlockBegin);

    WidePath wide_path;
    if (!wide_path.AssignAscii(path)) return Unreadable(ERROR_INVALID_PARAMETER);
    // Shared every way, so that a sync client, an editor or the game reading it doesn't
    // stand in the way. One that shares nothing is waited for; held beyond that, the file
    // is still there, and the player's: it reads as unreadable, never as missing.
    BusyRetry retry;
    HANDLE file;
    while ((file = CreateFileW(wide_path.Text(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) ==
           INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (!retry.Again(error, wide_path.Text())) {
            TraceNull("MoxIni::LoadIni can not open file %s\n", path);
            return NoSuchFile(error) ? LOAD_INI_USE_DEFAULTS : Unreadable(error);
        }
    }
    size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        return Unreadable(error);
    }
    data = static_cast<uint8_t*>(malloc(static_cast<size_t>(size) + 1));
    if (data == nullptr) {
        CloseHandle(file);
        return Unreadable(ERROR_NOT_ENOUGH_MEMORY);
    }
    // A short read leaves the rest zero; every zero byte just ends an empty line.
    memset(data, 0, static_cast<size_t>(size) + 1);
    DWORD read_count = 0;
    if (!ReadFile(file, data, size, &read_count, nullptr)) {
        const DWORD error = GetLastError();
        free(data);
        data = nullptr;
        CloseHandle(file);
        return Unreadable(error);
    }

    ParseIni();

    free(data);
    data = nullptr;
    CloseHandle(file);

    const size_t expected_length = strlen(expected_ver);
    if (expected_length >= sizeof(VER)) return LOAD_INI_USE_DEFAULTS;
    return memcmp(VER, expected_ver, expected_length + 1) == 0 ? LOAD_INI_READ
                                                               : LOAD_INI_USE_DEFAULTS;
}
