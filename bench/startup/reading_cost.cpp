// What one reading of a button-number box's controller costs on the system's DirectInput:
// one poll and one state read (a controller without a buffer, and the reading before the
// buffer came), against one poll and one read of up to 32 buffered events (the reading now),
// and all three calls for comparison. No game
// controller is attached to the machines this runs on, so the system keyboard stands in:
// DirectInput keeps its state and its buffer the same way. Prints microseconds per reading,
// the median of several rounds, as measured.
// Usage: reading_cost [readings per round, default 20000] [rounds, default 7]
#include <windows.h>

#define DIRECTINPUT_VERSION 0x0800
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dinput.h>
#include <vector>

namespace {

double Now() {
    static LARGE_INTEGER frequency = {};
    if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Microseconds per reading over `n` readings.
double Round(IDirectInputDevice8A* device, int n, bool state, bool buffered) {
    BYTE keys[256];
    DIDEVICEOBJECTDATA events[32];
    const double start = Now();
    for (int i = 0; i < n; ++i) {
        device->Poll();
        if (state) device->GetDeviceState(sizeof keys, keys);
        if (buffered) {
            DWORD count = 32;
            device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events, &count, 0);
        }
    }
    return (Now() - start) * 1e6 / n;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? atoi(argv[1]) : 20000;
    const int rounds = argc > 2 ? atoi(argv[2]) : 7;
    HWND window = CreateWindowExA(0, "STATIC", "reading cost", WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, nullptr, nullptr);
    IDirectInput8A* input = nullptr;
    IDirectInputDevice8A* device = nullptr;
    if (FAILED(DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION,
                                  IID_IDirectInput8A, reinterpret_cast<void**>(&input), nullptr)) ||
        FAILED(input->CreateDevice(GUID_SysKeyboard, &device, nullptr)) ||
        FAILED(device->SetDataFormat(&c_dfDIKeyboard)) ||
        FAILED(device->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND))) {
        std::printf("reading_cost: DirectInput's keyboard could not be set up\n");
        return 1;
    }
    DIPROPDWORD size = {};
    size.diph.dwSize = sizeof size;
    size.diph.dwHeaderSize = sizeof size.diph;
    size.diph.dwHow = DIPH_DEVICE;
    size.dwData = 256;
    const HRESULT sized = device->SetProperty(DIPROP_BUFFERSIZE, &size.diph);
    const HRESULT acquired = device->Acquire();
    DWORD count = 32;
    DIDEVICEOBJECTDATA probe[32];
    const HRESULT data = device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), probe, &count, 0);
    std::printf("buffer size set: %08lx, acquired: %08lx, first buffer read: %08lx\n",
                static_cast<unsigned long>(sized), static_cast<unsigned long>(acquired),
                static_cast<unsigned long>(data));
    std::vector<double> state_only, buffer_only, both;
    for (int r = 0; r < rounds; ++r) {
        state_only.push_back(Round(device, n, true, false));
        buffer_only.push_back(Round(device, n, false, true));
        both.push_back(Round(device, n, true, true));
    }
    const double a = Median(state_only), b = Median(buffer_only), c = Median(both);
    std::printf("readings per round: %d, rounds: %d (medians)\n", n, rounds);
    std::printf("poll + state read:                %.3f us per reading\n", a);
    std::printf("poll + buffer read:               %.3f us per reading, %.2f times the first\n", b,
                b / a);
    std::printf("poll + state read + buffer read:  %.3f us per reading, %.2f times the first\n", c,
                c / a);
    device->Unacquire();
    device->Release();
    input->Release();
    DestroyWindow(window);
    return 0;
}
