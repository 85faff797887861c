#include <cstdio>
#include <cstring>

#include "platform.h"
#include "settings/MoxIni.h"
#include "settings/ini_keys.h"
#include "settings/record_layout.h"

namespace {

// The settings file is the one thing of the player's that the launcher holds, so the
// new file is written beside it and only swapped in once it is complete on disk.
constexpr char kTempSuffix[] = ".new";

// A file we may not replace: marked read-only, or held open by the game or any other
// program. Windows would refuse to write it in place, so the save refuses too.
bool TargetIsLocked(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;  // no file yet
    if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) return true;
    HANDLE probe =
        CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return GetLastError() != ERROR_FILE_NOT_FOUND;
    CloseHandle(probe);
    return false;
}

bool WriteLines(FILE* out, const MoxIni& ini) {
    const uint8_t* const record = reinterpret_cast<const uint8_t*>(&ini);
    bool ok = true;
    for (size_t i = 0; i < kIniWriteLineCount; ++i) {
        const IniWriteLine& line = kIniWriteLines[i];
        const uint8_t* const field = record + line.field_offset;
        if (line.is_text) {
            ok &= fprintf(out, "%s%s\r\n", line.key, reinterpret_cast<const char*>(field)) > 0;
            continue;
        }
        uint32_t value;
        memcpy(&value, field, sizeof value);
        if (line.when == WRITE_IF_NONZERO && value == 0) continue;
        ok &= fprintf(out, "%s%u\r\n", line.key, static_cast<unsigned>(value)) > 0;
    }
    return ok;
}

}  // namespace

int MoxIni::SaveIni(const char* path) {
    char temp_path[MAX_PATH];
    const size_t path_length = strlen(path);
    if (path_length + sizeof(kTempSuffix) > sizeof(temp_path)) return 1;
    memcpy(temp_path, path, path_length);
    memcpy(temp_path + path_length, kTempSuffix, sizeof(kTempSuffix));

    if (TargetIsLocked(path)) return 1;

    FILE* out = fopen(temp_path, "wb");
    if (out == nullptr) return 1;
    bool ok = WriteLines(out, *this);
    ok &= fflush(out) == 0;
    ok &= _commit(_fileno(out)) == 0;
    ok &= fclose(out) == 0;
    if (ok)
        ok = MoveFileExA(temp_path, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) {
        DeleteFileA(temp_path);
        return 1;
    }
    return 0;
}
