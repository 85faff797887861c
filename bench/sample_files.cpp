#include "bench/sample_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "settings/mox_ini.h"

namespace {

std::string ReadAll(const char* path) {
    std::string bytes;
    FILE* f = fopen(path, "rb");
    if (f == nullptr) return bytes;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
    fclose(f);
    return bytes;
}

// What the launcher writes after the High preset: its own save, not a copy of it.
std::string LauncherFile() {
    MoxIni ini;
    memset(&ini, 0, sizeof ini);
    ini.SetDefaultHigh();
    strcpy(ini.VER, "KAZ7");
    for (int device : {DEVICE_JOYSTICK1, DEVICE_JOYSTICK2}) {
        for (int row : {PAD_Y, PAD_L, PAD_R}) ini.PAD_BUTTON[row][device] = 0;
    }
    if (ini.SaveIni("kaz7.ini") != 0) abort();
    return ReadAll("kaz7.ini");
}

// The launcher's lines, the game's own keys, keys neither knows and comments.
std::string GameFile(const std::string& launcher_file) {
    std::string s = launcher_file;
    s += "SHADOWMAP=1\r\nTEX_Q=2\r\nPAD1_Y=4\r\nPAD1_L=5\r\nPAD1_R=6\r\n";
    int lines = 0;
    for (char c : s) lines += c == '\n';
    for (int i = 0; lines < 64; ++i, ++lines) {
        char line[64];
        if (i % 2 == 0) {
            snprintf(line, sizeof line, "; note %d written by the game\r\n", i);
        } else {
            snprintf(line, sizeof line, "STAGE%d_CLEAR_TIME=%d\r\n", i, 1000 + i * 37);
        }
        s += line;
    }
    return s;
}

std::string MebibyteFile(const std::string& block) {
    const size_t target = 1u << 20;
    std::string s;
    while (s.size() + block.size() <= target) s += block;
    // Fill up to exactly 1 MiB with one comment line.
    s += ";";
    s.append(target - s.size() - 2, '-');
    s += "\r\n";
    return s;
}

}  // namespace

const std::string& ScratchFolder() {
    static const std::string folder = [] {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string templ = std::string(base) + "/kaz7-bench.XXXXXX";
        if (mkdtemp(&templ[0]) == nullptr || chdir(templ.c_str()) != 0) abort();
        return templ;
    }();
    return folder;
}

const SampleFile* SampleFiles() {
    static const SampleFile* files = [] {
        ScratchFolder();
        static SampleFile made[kSampleFileCount];
        const std::string launcher = LauncherFile();
        const std::string game = GameFile(launcher);
        made[0] = {"launcher_20_lines", launcher};
        made[1] = {"game_64_lines", game};
        made[2] = {"repeated_1_MiB", MebibyteFile(game)};
        for (const SampleFile& f : made) {
            FILE* out = fopen(f.name, "wb");
            if (out == nullptr || fwrite(f.bytes.data(), 1, f.bytes.size(), out) != f.bytes.size())
                abort();
            fclose(out);
        }
        return made;
    }();
    return files;
}
