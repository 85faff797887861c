// Any bytes as "kaz7.ini": the reader must neither crash nor write outside the record.
#include <cstdlib>
#include <cstring>

#include "fake_kernel.h"
#include "fuzz_file.h"
#include "settings/ini_keys.h"
#include "settings/mox_ini.h"

namespace {
// The key index must pick what trying every key in table order picks, for any line.
void CheckKeyIndex(const uint8_t* bytes, size_t size) {
    const std::string line(reinterpret_cast<const char*>(bytes), size);
    const IniReadKey* by_table = nullptr;
    for (size_t k = 0; k < kIniReadKeyCount && by_table == nullptr; ++k) {
        if (strncmp(line.c_str(), kIniReadKeys[k].key, kIniReadKeys[k].key_length) == 0) {
            by_table = &kIniReadKeys[k];
        }
    }
    const size_t equals = strcspn(line.c_str(), "=");
    const IniReadKey* by_index =
        line.c_str()[equals] == '=' ? FindIniReadKey(line.c_str(), equals) : nullptr;
    if (by_index != by_table) abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    CheckKeyIndex(bytes, size);
    // The stand-in remembers every call; forget them so each run allocates what it frees.
    fake::reset_kernel();
    const std::string& path = FuzzFile(bytes, size);
    // The record sits between guards so that a write past any field shows.
    struct Guarded {
        uint8_t before[64];
        MoxIni ini;
        uint8_t after[64];
    } g;
    memset(&g, 0xA5, sizeof g);
    const int result = g.ini.LoadIni(path.c_str(), "KAZ7");
    for (size_t i = 0; i < sizeof g.before; ++i) {
        if (g.before[i] != 0xA5 || g.after[i] != 0xA5) abort();
    }
    if (memchr(g.ini.VER, 0, sizeof g.ini.VER) == nullptr) abort();  // VER stays a string
    if (result == 0 && strcmp(g.ini.VER, "KAZ7") != 0) abort();
    if (g.ini.data != nullptr) abort();
    return 0;
}
