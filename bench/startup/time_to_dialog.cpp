// Starts two programs alternately and times each from CreateProcess until its dialog is
// visible; then closes the dialog with Esc's command and waits for the program to end.
// Usage: time_to_dialog RUNS PROGRAM_A PROGRAM_B   (both started in their own folder)
// The untimed first start of PROGRAM_A is closed with the start button instead, so the
// launcher writes its own settings file, which every timed start then reads.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Search {
    DWORD process_id;
    HWND found;
};

BOOL CALLBACK FindVisibleDialog(HWND window, LPARAM context) {
    Search* search = reinterpret_cast<Search*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char class_name[16] = {};
    GetClassNameA(window, class_name, sizeof class_name);
    if (owner == search->process_id && IsWindowVisible(window) &&
        lstrcmpA(class_name, "#32770") == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
    return static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

// Milliseconds to the visible dialog, or a negative number when it never came.
double TimeOneStart(const char* program, WPARAM close_command) {
    char command[MAX_PATH + 2];
    wsprintfA(command, "\"%s\"", program);
    char folder[MAX_PATH];
    lstrcpynA(folder, program, MAX_PATH);
    char* slash = std::max(strrchr(folder, '\\'), strrchr(folder, '/'));
    if (slash != nullptr) *slash = 0;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr,
                        slash != nullptr ? folder : nullptr, &startup, &process)) {
        return -1;
    }
    Search search = {process.dwProcessId, nullptr};
    double ms = -2;
    for (;;) {
        EnumWindows(FindVisibleDialog, reinterpret_cast<LPARAM>(&search));
        QueryPerformanceCounter(&now);
        if (search.found != nullptr) {
            ms = Seconds(start, now, frequency) * 1000.0;
            break;
        }
        if (Seconds(start, now, frequency) > 30.0) break;
        if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;
    }
    if (search.found != nullptr) PostMessageA(search.found, WM_COMMAND, close_command, 0);
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        ms = -3;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: time_to_dialog RUNS PROGRAM_A PROGRAM_B\n");
        return 2;
    }
    const int runs = atoi(argv[1]);
    const char* programs[2] = {argv[2], argv[3]};
    std::vector<double> times[2];
    // One start of each first, so that neither pays for loading the system's files.
    TimeOneStart(programs[0], IDOK);
    TimeOneStart(programs[1], IDCANCEL);
    for (int run = 0; run < runs; ++run) {
        // Alternate which one goes first, so a slow moment on the machine hits both.
        for (int k = 0; k < 2; ++k) {
            const int which = (run + k) % 2;
            const double ms = TimeOneStart(programs[which], IDCANCEL);
            if (ms < 0) {
                fprintf(stderr, "%s: no visible dialog (%g)\n", programs[which], ms);
                return 1;
            }
            times[which].push_back(ms);
            printf("run %2d %-40s %8.2f ms\n", run, programs[which], ms);
        }
    }
    const double a = Median(times[0]), b = Median(times[1]);
    printf("median %-40s %8.2f ms over %d starts\n", programs[0], a, runs);
    printf("median %-40s %8.2f ms over %d starts\n", programs[1], b, runs);
    printf("ratio  %s / %s = %.3f\n", programs[0], programs[1], a / b);
    return 0;
}
