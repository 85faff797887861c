#include <cstdlib>
#include <cstring>

#include "platform.h"

#include "files/busy_retry.h"
#include "files/file_errors.h"
#include "files/link_target.h"
#include "files/open_file.h"
#include "files/system_error.h"
#include "files/wide_path.h"
#include "settings/mox_ini.h"
#include "settings/parse_ini_text.h"
#include "settings/record_layout.h"
#include "settings/trace_null.h"

namespace {
// A file that can't be read leaves the settings block cleared, without even the pad
// defaults, so the caller's preset starts from nothing. A file that is read is cleared by
// the reader itself.
int NotRead(MoxIni& ini, int result) {
    uint8_t* const record = reinterpret_cast<uint8_t*>(&ini);
    memset(record + kSettingsBlockBegin, 0, kSettingsBlockEnd - kSettingsBlockBegin);
    return result;
}

int Unreadable(MoxIni& ini, DWORD error) {
    ReportSystemError("can't read kaz7.ini", error);
    return NotRead(ini, LOAD_INI_UNREADABLE);
}

// Reads the whole open file into data and size, the zero after them included; false with
// the system's error in `*error`.
bool ReadWhole(HANDLE file, uint8_t** data, uint32_t* size, DWORD* error) {
    *size = GetFileSize(file, nullptr);
    if (*size == INVALID_FILE_SIZE) {
        *error = GetLastError();
        return false;
    }
    *data = static_cast<uint8_t*>(malloc(static_cast<size_t>(*size) + 1));
    if (*data == nullptr) {
        *error = ERROR_NOT_ENOUGH_MEMORY;
        return false;
    }
    // A short read leaves the rest zero; every zero byte just ends an empty line.
    memset(*data, 0, static_cast<size_t>(*size) + 1);
    DWORD read_count = 0;
    if (!ReadFile(file, *data, *size, &read_count, nullptr)) {
        *error = GetLastError();
        free(*data);
        *data = nullptr;
        return false;
    }
    return true;
}
}  // namespace

void MoxIni::ParseIni() {
    ParseIniText(*this, reinterpret_cast<char*>(data), size);
}

int MoxIni::LoadIni(const char* path, const char* expected_ver) {
    WidePath wide_path;
    if (!wide_path.AssignAscii(path)) return Unreadable(*this, ERROR_INVALID_PARAMETER);
    // Shared every way, so that a sync client, an editor or the game reading it doesn't
    // stand in the way. One that shares nothing is waited for; held beyond that, the file
    // is still there, and the player's: it reads as unreadable, never as missing. So does a
    // link whose target can't be reached (a drive unplugged, a share asleep).
    BusyRetry retry;
    DWORD error = NO_ERROR;
    HANDLE file = OpenWithRetry(wide_path.Text(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, retry, &error);
    if (file == INVALID_HANDLE_VALUE) {
        TraceNull("MoxIni::LoadIni can not open file %s\n", path);
        const bool missing = NoSuchFile(error) && !NameLeadsNowhere(wide_path.Text());
        return missing ? NotRead(*this, LOAD_INI_USE_DEFAULTS) : Unreadable(*this, error);
    }
    const bool read = ReadWhole(file, &data, &size, &error);
    CloseHandle(file);
    if (!read) return Unreadable(*this, error);

    ParseIni();
    free(data);
    data = nullptr;

    const size_t expected_length = strlen(expected_ver);
    if (expected_length >= sizeof(VER)) return LOAD_INI_USE_DEFAULTS;
    return memcmp(VER, expected_ver, expected_length + 1) == 0 ? LOAD_INI_READ
                                                               : LOAD_INI_USE_DEFAULTS;
}
