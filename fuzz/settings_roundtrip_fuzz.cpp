// Any bytes as "kaz7.ini", taken through the launcher's own path: load (or the High
// preset when the file is not ours), save, load again. The second load must give the
// record the first one gave, for everything the file carries.
#include <cstdlib>
#include <cstring>

#include "fake_kernel.h"
#include "fuzz_file.h"
#include "settings/mox_ini.h"

namespace {
bool SameSettings(const MoxIni& a, const MoxIni& b) {
    if (strcmp(a.VER, b.VER) != 0) return false;
    // SHADOWMAP and TEX_Q belong to the game: read, never written back.
    const int32_t fa[] = {a.WINDOW_MODE, a.FULLSCREEN_R8G8B8, a.VSYNC, a.DEPTH_24, a.RESO,
                          a.DRAW_EDGE,   a.DRAW_EFFECT,       a.SOUND, a.SYSTEM,   a.DEBUG_FLAG};
    const int32_t fb[] = {b.WINDOW_MODE, b.FULLSCREEN_R8G8B8, b.VSYNC, b.DEPTH_24, b.RESO,
                          b.DRAW_EDGE,   b.DRAW_EFFECT,       b.SOUND, b.SYSTEM,   b.DEBUG_FLAG};
    return memcmp(fa, fb, sizeof fa) == 0 &&
           memcmp(a.PLAYER_PAD, b.PLAYER_PAD, sizeof a.PLAYER_PAD) == 0 &&
           memcmp(a.PAD_BUTTON, b.PAD_BUTTON, sizeof a.PAD_BUTTON) == 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // The stand-in remembers every call; forget them so each run allocates what it frees.
    fake::reset_kernel();
    const std::string& in = FuzzFile(bytes, size);
    MoxIni first;
    memset(&first, 0, sizeof first);
    if (first.LoadIni(in.c_str(), "KAZ7") != 0) {
        first.SetDefaultHigh();
        strcpy(first.VER, "KAZ7");
    }
    first.DRAW_EFFECT = 0;  // written but never read back, so it only survives as 0
    if (first.SaveIni(FuzzSavePath().c_str()) != 0) abort();
    MoxIni second;
    memset(&second, 0x5A, sizeof second);
    if (second.LoadIni(FuzzSavePath().c_str(), "KAZ7") != 0) abort();
    // A Y, L or R button of 0 means "not set": its line is left out of the file, and
    // the reader fills in the default again.
    const int32_t default_button[] = {4, 5, 6};
    for (int device : {DEVICE_JOYSTICK1, DEVICE_JOYSTICK2}) {
        for (int row : {PAD_Y, PAD_L, PAD_R}) {
            if (first.PAD_BUTTON[row][device] == 0) {
                first.PAD_BUTTON[row][device] = default_button[row - PAD_Y];
            }
        }
    }
    if (!SameSettings(first, second)) abort();
    return 0;
}
