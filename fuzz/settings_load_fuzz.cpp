// Any bytes as "kaz7.ini": the reader must neither crash nor write outside the record.
#include <cstdlib>
#include <cstring>

#include "fake_kernel.h"
#include "fuzz_file.h"
#include "settings/mox_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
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
