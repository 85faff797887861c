#include "fuzz_file.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {
std::string Scratch(const char* name) {
    const char* dir = getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/kaz7-fuzz-" + std::to_string(getpid()) + "-" + name;
}
}  // namespace

const std::string& FuzzFile(const uint8_t* bytes, size_t size) {
    static const std::string path = Scratch("in.ini");
    FILE* f = fopen(path.c_str(), "wb");
    if (f == nullptr) abort();
    if (size != 0 && fwrite(bytes, 1, size, f) != size) abort();
    if (fclose(f) != 0) abort();
    return path;
}

const std::string& FuzzSavePath() {
    static const std::string path = Scratch("out.ini");
    return path;
}
