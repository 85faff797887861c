// The same pairs as settings_bench, for valgrind's callgrind: each case runs a few times
// to warm up, then `calls` times between a zeroing and a dump of the counters named after
// the case. scripts/bench-callgrind.sh runs it and divides.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <valgrind/callgrind.h>

#include "bench/floor_writer.h"
#include "bench/inih_reader.h"
#include "bench/sample_files.h"
#include "fake_kernel.h"
#include "settings/mox_ini.h"

namespace {

template <typename Call>
void Count(const std::string& name, int calls, Call call) {
    for (int i = 0; i < 3; ++i) call();
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < calls; ++i) call();
    CALLGRIND_DUMP_STATS_AT(name.c_str());
}

std::string ReadAll(const char* path) {
    std::string bytes(4096, '\0');
    FILE* in = fopen(path, "rb");
    bytes.resize(in ? fread(&bytes[0], 1, bytes.size(), in) : 0);
    if (in) fclose(in);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const int calls = argc > 1 ? atoi(argv[1]) : 10;
    const SampleFile* files = SampleFiles();
    // The stand-in kernel remembers each open; room for all of them up front keeps that
    // bookkeeping from reallocating inside a measured call.
    fake::kernel().create_file_calls.reserve(static_cast<size_t>(calls + 8) * 16);
    MoxIni ini;
    for (int i = 0; i < kSampleFileCount; ++i) {
        const SampleFile& f = files[i];
        const std::string n = f.name;
        memset(&ini, 0, sizeof ini);
        Count("LoadIni/" + n, calls, [&] { ini.LoadIni(f.name, "KAZ7"); });
        Count("inih/" + n, calls, [&] { LoadWithInih(ini, f.bytes.c_str(), "KAZ7"); });
        ini.LoadIni(f.name, "KAZ7");
        Count("SaveIni/" + n, calls, [&] { ini.SaveIni("saved.ini"); });
        const std::string saved = ReadAll("saved.ini");
        Count("save_floor/" + n, calls, [&] { SaveBytesSafely("floor.ini", saved); });
        printf("%s %zu\n", f.name, f.bytes.size());
    }
    return 0;
}
