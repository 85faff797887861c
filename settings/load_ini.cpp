#include <cstdlib>
#include <cstring>

#include "platform.h"

#include "settings/busy_retry.h"
#include "settings/mox_ini.h"
#include "settings/parse_ini_text.h"
#include "settings/record_layout.h"
#include "settings/trace_null.h"

void MoxIni::ParseIni() {
    ParseIniText(*this, reinterpret_cast<char*>(data), size);
}

int MoxIni::LoadIni(const char* path, const char* expected_ver) {
    // A file that can't be read leaves the settings block cleared, without even the pad
    // defaults, so the caller's preset starts from nothing.
    uint8_t* const record = reinterpret_cast<uint8_t*>(this);
    memset(record + kSettingsBlockBegin, 0, kSettingsBlockEnd - kSettingsBlockBegin);

    // A file another program holds for a moment (a virus scanner, a sync client, another
    // launcher's save) is waited for: read as missing, the dialog would show the defaults,
    // and the start button would save them over the player's settings.
    BusyRetry retry;
    HANDLE file;
    while ((file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr)) == INVALID_HANDLE_VALUE) {
        if (!retry.Again(GetLastError(), path)) {
            TraceNull("MoxIni::LoadIni can not open file %s\n", path);
            return 1;
        }
    }
    // A size that can't be read, or a buffer that can't be had, counts as a file that
    // can't be read: the caller falls back to the defaults.
    size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE) {
        CloseHandle(file);
        return 1;
    }
    data = static_cast<uint8_t*>(malloc(static_cast<size_t>(size) + 1));
    if (data == nullptr) {
        CloseHandle(file);
        return 1;
    }
    // A short read leaves the rest zero; every zero byte just ends an empty line.
    memset(data, 0, static_cast<size_t>(size) + 1);
    DWORD read_count = 0;
    ReadFile(file, data, size, &read_count, nullptr);

    ParseIni();

    free(data);
    data = nullptr;
    CloseHandle(file);

    const size_t expected_length = strlen(expected_ver);
    if (expected_length >= sizeof(VER)) return 1;
    return memcmp(VER, expected_ver, expected_length + 1) == 0 ? 0 : 1;
}
