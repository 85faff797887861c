// Starts two programs alternately and times each from CreateProcess until its dialog is
// visible, and until it is painted: visible, with no update region in the dialog or any of
// its controls, and still none after a WM_NULL sent to the dialog has been answered (the
// region is cleared when painting starts, so the round trip lets a paint under way end).
// The painted time is that of the check the round trip confirmed. Then it times until the
// dialog answers the player: right after the painted check it posts the keys that type
// "77" over the first button-number box, as a player's typing would arrive, behind
// whatever the dialog has queued for itself, and the time is that of the first look at the
// box that finds "77" in it. Then, HOLD_MS later (0 unless given: time for work the program
// starts once it is idle, such as the launcher's opening of the controllers, to begin), it
// closes the dialog with Esc's command and waits for the program to end.
// Usage: time_to_dialog RUNS PROGRAM_A PROGRAM_B [HOLD_MS]   (both started in their own folder)
// The untimed first start of PROGRAM_A is closed with the start button instead, so the
// launcher writes its own settings file, which every timed start then reads.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "resources/resource_ids.h"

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

BOOL CALLBACK FindPendingControl(HWND control, LPARAM context) {
    if (GetUpdateRect(control, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(context) = true;
        return FALSE;
    }
    return TRUE;
}

bool NothingToPaint(HWND dialog) {
    if (!IsWindowVisible(dialog) || GetUpdateRect(dialog, nullptr, FALSE)) return false;
    bool pending = false;
    EnumChildWindows(dialog, FindPendingControl, reinterpret_cast<LPARAM>(&pending));
    return !pending;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
    return static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

struct StartTimes {
    double visible;  // milliseconds; negative when the dialog never came
    double painted;
    double answered;
};

// Typed over the box's text: select it all, then two keys.
void TypeIntoBox(HWND box) {
    PostMessageA(box, EM_SETSEL, 0, -1);
    PostMessageA(box, WM_CHAR, '7', 1);
    PostMessageA(box, WM_CHAR, '7', 1);
}

bool BoxReads77(HWND box) {
    char text[8] = {};
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(box, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                             SMTO_NORMAL, 60000, &length)) {
        return false;
    }
    return lstrcmpA(text, "77") == 0;
}

StartTimes TimeOneStart(const char* program, WPARAM close_command, DWORD hold_ms) {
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
        return {-1, -1, -1};
    }
    Search search = {process.dwProcessId, nullptr};
    StartTimes times = {-2, -2, -2};
    for (;;) {
        QueryPerformanceCounter(&now);
        const double ms = Seconds(start, now, frequency) * 1000.0;
        if (search.found == nullptr) {
            EnumWindows(FindVisibleDialog, reinterpret_cast<LPARAM>(&search));
            if (search.found != nullptr) times.visible = ms;
        }
        if (search.found != nullptr && NothingToPaint(search.found)) {
            DWORD_PTR answer = 0;
            if (SendMessageTimeoutA(search.found, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer) &&
                NothingToPaint(search.found)) {
                times.painted = ms;
                break;
            }
        }
        if (ms > 60000.0) break;
        if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;
    }
    HWND box = search.found != nullptr ? GetDlgItem(search.found, IDC_PAD1_A) : nullptr;
    // The untimed start closed with the start button keeps its box as it was.
    if (times.painted >= 0 && box != nullptr && close_command == IDCANCEL) {
        TypeIntoBox(box);
        for (;;) {
            const bool typed = BoxReads77(box);
            QueryPerformanceCounter(&now);
            const double ms = Seconds(start, now, frequency) * 1000.0;
            if (typed) {
                times.answered = ms;
                break;
            }
            if (ms > 60000.0) break;
            Sleep(1);
        }
    }
    if (search.found != nullptr) {
        Sleep(hold_ms);
        PostMessageA(search.found, WM_COMMAND, close_command, 0);
    }
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        times = {-3, -3, -3};
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return times;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        fprintf(stderr, "usage: time_to_dialog RUNS PROGRAM_A PROGRAM_B [HOLD_MS]\n");
        return 2;
    }
    const int runs = atoi(argv[1]);
    const DWORD hold_ms = argc == 5 ? static_cast<DWORD>(atoi(argv[4])) : 0;
    const char* programs[2] = {argv[2], argv[3]};
    std::vector<double> visible[2], painted[2], answered[2];
    // One start of each first, so that neither pays for loading the system's files.
    TimeOneStart(programs[0], IDOK, hold_ms);
    TimeOneStart(programs[1], IDCANCEL, hold_ms);
    for (int run = 0; run < runs; ++run) {
        // Alternate which one goes first, so a slow moment on the machine hits both.
        for (int k = 0; k < 2; ++k) {
            const int which = (run + k) % 2;
            const StartTimes t = TimeOneStart(programs[which], IDCANCEL, hold_ms);
            if (t.visible < 0 || t.painted < 0 || t.answered < 0) {
                fprintf(stderr, "%s: no painted and answering dialog (%g, %g, %g)\n",
                        programs[which], t.visible, t.painted, t.answered);
                return 1;
            }
            visible[which].push_back(t.visible);
            painted[which].push_back(t.painted);
            answered[which].push_back(t.answered);
            printf("run %2d %-28s visible %8.2f ms  painted %8.2f ms  answered %8.2f ms\n", run,
                   programs[which], t.visible, t.painted, t.answered);
            fflush(stdout);
        }
    }
    const double va = Median(visible[0]), vb = Median(visible[1]);
    const double pa = Median(painted[0]), pb = Median(painted[1]);
    const double aa = Median(answered[0]), ab = Median(answered[1]);
    for (int i = 0; i < 2; ++i) {
        printf(
            "median %-28s visible %8.2f ms  painted %8.2f ms  answered %8.2f ms  over %d starts\n",
            programs[i], i ? vb : va, i ? pb : pa, i ? ab : aa, runs);
    }
    printf("ratio  %s / %s  visible %.3f  painted %.3f  answered %.3f\n", programs[0], programs[1],
           va / vb, pa / pb, aa / ab);
    return 0;
}
