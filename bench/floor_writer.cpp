#include "bench/floor_writer.h"

#include <cstdio>
#include <unistd.h>

int SaveBytesSafely(const char* path, const std::string& bytes) {
    const std::string temp = std::string(path) + ".new";
    FILE* out = fopen(temp.c_str(), "wb");
    if (out == nullptr) return 1;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    ok &= fflush(out) == 0;
    ok &= fsync(fileno(out)) == 0;
    ok &= fclose(out) == 0;
    return ok && rename(temp.c_str(), path) == 0 ? 0 : 1;
}
