#include "bench/inih_reader.h"

#include <cstring>
#include <ini.h>

#include "settings/ini_keys.h"
#include "settings/record_layout.h"
#include "settings/store_ini_value.h"

namespace {

int Handler(void* user, const char*, const char* name, const char* value) {
    const IniReadKey* found = FindIniReadKey(name, strlen(name));
    if (found != nullptr) StoreIniValue(static_cast<uint8_t*>(user), *found, value);
    return 1;
}

}  // namespace

int LoadWithInih(MoxIni& ini, const char* bytes, const char* expected_ver) {
    uint8_t* const record = reinterpret_cast<uint8_t*>(&ini);
    memset(record + kSettingsBlockBegin, 0, kSettingsBlockEnd - kSettingsBlockBegin);
    ini.SetPadDefaults();
    ini_parse_string(bytes, Handler, record);
    return strcmp(ini.VER, expected_ver) == 0 ? 0 : 1;
}
