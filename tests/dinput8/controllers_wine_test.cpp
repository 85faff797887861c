// The real config.exe with scripted game controllers under Wine: the test DirectInput
// (test_dinput8.dll) in the place of the system's dinput8.dll, its script given through
// the launcher's environment, its log read back.
// Usage: controllers_test GROUP CONFIG_EXE TEST_DLL GAME_EXE
//   opening   0 to 6 controllers and each failing call: how they are opened and released
//   press     a press filling each kind of button-number box, and what must change nothing
//   reading   presses between two readings, and a controller unplugged and plugged back
//   stalled   a close and a start while the enumeration hangs
//   plugged   controllers plugged in and pulled out while the dialog is open, the system's
//             notice sent to every top-level window
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dbt.h>
#include <memory>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/dinput8/installed_dinput8.h"
#include "tests/e2e/launcher_session.h"
#include "tests/support/check.h"
#include "tests/support/windows_files.h"

namespace {

using dinput8::CountStarting;
using dinput8::Has;

enum class Route { Escape, Exit, CloseBox, Start };

// What the test DirectInput plays in one run (tests/dinput8/pad_script.h).
struct Script {
    int pads = 0;
    const char* fault = "";
    const char* presses = "";
    // Presses timed from when the driver starts the clock; else from each acquire.
    bool clocked = true;
    // "gate": the enumeration waits for the driver; "never": it never returns.
    const char* stall = "";
    // The controllers attached as the launcher starts, by number in enumeration order, the
    // driver plugging and pulling them from then on (Run::Plug); null: 1 to `pads`, for good.
    const char* attached = nullptr;
};

std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

std::string Hex(HWND window) {
    return check::Format("%llx",
                         static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
}

int FaultPad(const Script& s) {
    const char* at = strchr(s.fault, '@');
    return at ? atoi(at + 1) : 0;
}

bool FaultIs(const Script& s, const char* name, int pad) {
    const size_t n = strlen(name);
    if (strncmp(s.fault, name, n) != 0 || (s.fault[n] != 0 && s.fault[n] != '@')) return false;
    return FaultPad(s) == 0 || FaultPad(s) == pad;
}

// One run of config.exe in the test folder under a script.
class Run {
  public:
    Run(const std::wstring& folder, const Script& script, int n)
        : folder_(folder),
          log_(folder + L"\\dinput8-" + std::to_wstring(n) + L".log"),
          clock_(folder + L"\\clock-" + std::to_wstring(n) + L".txt"),
          attached_(folder + L"\\attached-" + std::to_wstring(n) + L".txt") {
        const std::string gate_name = check::Format("kaz7-gate-%lu-%d", GetCurrentProcessId(), n);
        gate_ = CreateEventA(nullptr, TRUE, FALSE, gate_name.c_str());
        DeleteFileW(log_.c_str());
        DeleteFileW(clock_.c_str());
        DeleteFileW((folder + L"\\started.txt").c_str());
        DeleteFileW((folder + L"\\kaz7.ini").c_str());
        SetEnvironmentVariableW(L"KAZ7_DINPUT8_LOG", log_.c_str());
        SetEnvironmentVariableW(L"KAZ7_PADS", std::to_wstring(script.pads).c_str());
        SetEnvironmentVariableW(L"KAZ7_PAD_FAULT", Wide(script.fault).c_str());
        SetEnvironmentVariableW(L"KAZ7_PAD_PRESSES", Wide(script.presses).c_str());
        SetEnvironmentVariableW(L"KAZ7_PAD_CLOCK", script.clocked ? clock_.c_str() : nullptr);
        DeleteFileW(attached_.c_str());
        if (script.attached != nullptr) files::WriteBytes(attached_, script.attached);
        SetEnvironmentVariableW(L"KAZ7_PADS_ATTACHED",
                                script.attached != nullptr ? attached_.c_str() : nullptr);
        const bool never = strcmp(script.stall, "never") == 0;
        SetEnvironmentVariableW(L"KAZ7_ENUM_DELAY_MS", never ? L"never" : L"0");
        SetEnvironmentVariableW(L"KAZ7_ENUM_GATE", strcmp(script.stall, "gate") == 0
                                                       ? Wide(gate_name).c_str()
                                                       : nullptr);
        started_ = session.Start(folder + L"\\config.exe", folder) && session.WaitForDialog(60000);
    }
    ~Run() {
        SetEvent(gate_);
        CloseHandle(gate_);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    bool Started() const { return started_; }
    std::vector<std::string> Events() const { return dinput8::Events(log_); }
    bool WaitFor(const std::string& event, DWORD timeout_ms) const {
        return dinput8::WaitForEvent(log_, event, timeout_ms);
    }
    // The presses' time 0 is now.
    void StartClock() const { files::WriteBytes(clock_, std::to_string(GetTickCount())); }
    void OpenGate() const { SetEvent(gate_); }
    // The next enumeration waits again until the gate opens.
    void CloseGate() const { ResetEvent(gate_); }
    // The controllers attached from now on, by number in enumeration order ("2 1"), then
    // the system's notice to every top-level window, as Windows gives it when a device comes
    // or goes, `notices` times (a hub brings several). Posted, so that the notices of one
    // change reach the dialog together however busy the machine is.
    bool Plug(const std::string& pads, int notices) const {
        const std::wstring next = attached_ + L".next";
        bool moved = files::WriteBytes(next, pads);
        // A rename never replaces a file the test DirectInput has open at that moment.
        for (int tries = 0;
             moved && !MoveFileExW(next.c_str(), attached_.c_str(), MOVEFILE_REPLACE_EXISTING);
             ++tries) {
            moved = tries < 200;
            Sleep(5);
        }
        for (int i = 0; i < notices; ++i) {
            PostMessageW(HWND_BROADCAST, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
        }
        return moved;
    }
    bool GameStarted() const { return files::FileExists(folder_ + L"\\started.txt"); }

    void Close(Route route) const {
        switch (route) {
            case Route::Escape:
                session.PressEscape();
                break;
            case Route::Exit:
                session.PressLater(IDC_EXIT);
                break;
            case Route::CloseBox:
                session.PressCloseBox();
                break;
            case Route::Start:
                session.PressLater(IDOK);
                break;
        }
    }

    mutable e2e::LauncherSession session;

  private:
    std::wstring folder_, log_, clock_, attached_;
    HANDLE gate_ = nullptr;
    bool started_ = false;
};

// Where the dialog's thread has its focus and active window, as the system sees it.
GUITHREADINFO ThreadInfo(HWND dialog) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
    return info;
}

// The keyboard focus put in a control of the dialog by its own dialog manager, as a tab
// to it would.
void FocusControl(HWND dialog, int id) {
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, id)), TRUE);
}

// Every rule of the opening, for the controllers the run created, in the order of the
// log: the joystick format, non-exclusive foreground on the dialog, the axes' range, a
// bounded acquire; configured up to the step a fault stopped.
void CheckOpening(const std::vector<std::string>& events, const Script& s,
                  const std::vector<int>& created, HWND dialog) {
    CHECK_NUM(CountStarting(events, "device "),
              static_cast<int>(created.size()) + (FaultIs(s, "device", 1) ? 1 : 0));
    CHECK(!Has(events, "keyboard asked"), "the keyboard is not opened");
    CHECK(!Has(events, "wide asked") && !Has(events, "other interface asked"),
          "DirectInput 8's ANSI interface asked for");
    CHECK(CountStarting(events, "version ") == 0, "DirectInput version 0x0800");
    for (int n : created) {
        const check::Context context(check::Format("controller %d", n));
        const std::string k = std::to_string(n);
        CHECK(Has(events, "device " + k + " created"), "created");
        CHECK(Has(events, "format " + k + " joystick"), "the joystick data format");
        if (FaultIs(s, "format", n)) {
            CHECK_NUM(CountStarting(events, "cooperative " + k + " "), 0);
            continue;
        }
        CHECK(Has(events, "cooperative " + k + " " + Hex(dialog) + " 6"),
              "non-exclusive foreground access on the dialog's window");
        if (FaultIs(s, "cooperative", n)) {
            CHECK_NUM(CountStarting(events, "objects " + k + " "), 0);
            continue;
        }
        CHECK(Has(events, "objects " + k + " flags=3"), "the axes enumerated");
        if (FaultIs(s, "objects", n)) continue;
        if (FaultIs(s, "range", n)) {
            CHECK(Has(events, "range " + k + " X refused"), "the range asked for");
            CHECK_NUM(CountStarting(events, "range " + k + " "), 1);
        } else {
            for (const char* axis : {"X", "Y", "Rx", "Ry"}) {
                CHECK(Has(events, "range " + k + " " + axis + " -1024 1024"), "axis %s", axis);
            }
            CHECK_NUM(CountStarting(events, "range " + k + " "), 4);
        }
        CHECK(Has(events, "acquired " + k) == !FaultIs(s, "lost", n), "acquired unless lost");
    }
}

// Every controller created let go, DirectInput released after them, its DLL freed last.
void CheckReleased(const std::vector<std::string>& events, const std::vector<int>& created,
                   bool direct_input) {
    size_t di_released = events.size();
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i] == "released") di_released = i;
    }
    CHECK((di_released < events.size()) == direct_input, "DirectInput released: %s",
          dinput8::Joined(events).c_str());
    for (int n : created) {
        const std::string k = std::to_string(n);
        size_t unacquired = events.size(), released = events.size();
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i] == "unacquired " + k && unacquired == events.size()) unacquired = i;
            if (events[i].compare(0, 9 + k.size() + 1, "released " + k + " ") == 0) released = i;
        }
        CHECK(released < events.size(), "controller %d released", n);
        CHECK(unacquired < released, "controller %d unacquired before its release", n);
        CHECK(released < di_released, "controller %d released before DirectInput", n);
    }
    CHECK(!events.empty() && events.back() == "unloaded",
          "the DLL freed last, before the process ended: %s", dinput8::Joined(events).c_str());
}

// The number of state reads of controller n, from its release line; -1 without one.
int Reads(const std::vector<std::string>& events, int n) {
    const std::string head = "released " + std::to_string(n) + " ";
    for (const std::string& e : events) {
        if (e.compare(0, head.size(), head) != 0) continue;
        size_t at = e.find("reads=");
        return at == std::string::npos ? -1 : atoi(e.c_str() + at + 6);
    }
    return -1;
}

// The last event of controller n's configuration, as far as the script lets it go.
std::string LastConfigured(const Script& s, int n) {
    const std::string k = std::to_string(n);
    if (FaultIs(s, "format", n)) return "format " + k + " ";
    if (FaultIs(s, "cooperative", n)) return "cooperative " + k + " ";
    if (FaultIs(s, "objects", n)) return "objects " + k + " ";
    if (FaultIs(s, "range", n)) return "range " + k + " X refused";
    if (FaultIs(s, "lost", n)) return "range " + k + " Ry ";
    return "acquired " + k;
}

bool Configured(const std::vector<std::string>& events, const Script& s,
                const std::vector<int>& created) {
    if (!Has(events, "enumerated") && !Has(events, "enumeration refused") &&
        !Has(events, "create refused")) {
        return false;
    }
    for (int n : created) {
        if (CountStarting(events, LastConfigured(s, n)) == 0) return false;
    }
    return true;
}

struct OpeningCase {
    const char* name;
    Script script;
    std::vector<int> created;  // the controllers that must be created, by number
    Route route;
};

const OpeningCase kOpenings[] = {
    {"no controller", {0}, {}, Route::Escape},
    {"one controller", {1}, {1}, Route::Exit},
    {"two controllers", {2}, {1, 2}, Route::CloseBox},
    {"four controllers", {4}, {1, 2, 3, 4}, Route::Escape},
    {"six controllers: the first four taken", {6}, {1, 2, 3, 4}, Route::Exit},
    {"DirectInput not created", {2, "create"}, {}, Route::Escape},
    {"enumeration fails", {2, "enum"}, {}, Route::Exit},
    {"first controller's creation fails", {2, "device@1"}, {2}, Route::Escape},
    {"data format refused", {2, "format@1"}, {1, 2}, Route::CloseBox},
    {"cooperative level refused", {2, "cooperative"}, {1, 2}, Route::Escape},
    {"axis enumeration fails", {2, "objects@2"}, {1, 2}, Route::Exit},
    {"axis range refused", {2, "range@1"}, {1, 2}, Route::Escape},
    {"input lost at every acquire", {2, "lost"}, {1, 2}, Route::Exit},
    {"the start button", {2}, {1, 2}, Route::Start},
};

void Opening(const std::wstring& folder) {
    int n = 0;
    for (const OpeningCase& c : kOpenings) {
        const check::Context context(c.name);
        Run run(folder, c.script, n++);
        if (!CHECK(run.Started(), "dialog shown")) continue;
        const bool created = strcmp(c.script.fault, "create") != 0;
        // Opened: the enumeration over and every controller it gave configured.
        for (int waited = 0; waited < 30000 && !Configured(run.Events(), c.script, c.created);
             waited += 20) {
            Sleep(20);
        }
        CHECK(run.session.DialogOpen(), "dialog open and answering after the opening");
        const std::vector<std::string> open = run.Events();
        CHECK(Has(open, "created") == created, "DirectInput created: %s",
              dinput8::Joined(open).c_str());
        if (created) {
            CHECK(Has(open, "enumerating class=4 flags=1"),
                  "attached game controllers enumerated: %s", dinput8::Joined(open).c_str());
        }
        CheckOpening(open, c.script, c.created, run.session.Dialog());
        CHECK(!Has(open, "released") && CountStarting(open, "released ") == 0,
              "nothing released while the dialog is open");
        run.Close(c.route);
        DWORD code = 1;
        CHECK(run.session.WaitForExit(30000, &code) && code == 0, "ended with 0");
        const std::vector<std::string> closed = run.Events();
        CheckReleased(closed, c.created, created);
        for (int k : c.created) {
            CHECK_NUM(Reads(closed, k), 0);  // no box had the focus: nothing read
        }
        if (c.route == Route::Start) {
            for (int waited = 0; waited < 5000 && !run.GameStarted(); waited += 20) Sleep(20);
        }
        CHECK(run.GameStarted() == (c.route == Route::Start), "game started only by a start");
    }
}

struct PressCase {
    const char* name;
    Script script;
    int box;                  // the control that gets the focus
    int pad;                  // the controller whose reads show the script was played; 0: none
    const wchar_t* expected;  // the box's text afterwards
    bool dialog_active;
    const char* saved;       // the settings file's line after a start; null: closed by Esc
    const char* first_seen;  // what the first read of `pad` must have seen; null: anything
    int then_focus;          // the control the focus moves on to before the presses; 0: none
};

// Every box starts at "16", which no press here gives. Columns: the case; controllers,
// failing call, presses; the box in focus; the controller whose reads show the presses
// were played (0: nothing may be read); the box's text afterwards; the dialog active; the
// line the settings file then holds (closed by the start button), or none (Esc); what the
// first read of that controller saw; the control the focus moves on to before the presses.
const wchar_t kKept[] = L"16";
// clang-format off
const PressCase kPresses[] = {
    // Each box takes its own controller's press.
    {"Joystick1 A from controller 1",     {2, "", "1.b5@0-100"},  IDC_PAD1_A,     1, L"6",  true, "PAD1_A=6\r\n", nullptr, 0},
    {"Joystick1 B from controller 1",     {2, "", "1.b0@0-100"},  IDC_PAD1_B,     1, L"1",  true, nullptr, nullptr, 0},
    {"Joystick1 X from controller 1",     {2, "", "1.b9@0-100"},  IDC_PAD1_X,     1, L"10", true, nullptr, nullptr, 0},
    {"Joystick1 START from controller 1", {2, "", "1.b14@0-100"}, IDC_PAD1_START, 1, L"15", true, nullptr, nullptr, 0},
    {"Joystick2 A from controller 2",     {2, "", "2.b3@0-100"},  IDC_PAD2_A,     2, L"4",  true, nullptr, nullptr, 0},
    {"Joystick2 B from controller 2",     {2, "", "2.b11@0-100"}, IDC_PAD2_B,     2, L"12", true, nullptr, nullptr, 0},
    {"Joystick2 X from controller 2",     {2, "", "2.b7@0-100"},  IDC_PAD2_X,     2, L"8",  true, nullptr, nullptr, 0},
    {"Joystick2 START from controller 2", {2, "", "2.b1@0-100"},  IDC_PAD2_START, 2, L"2",  true, "PAD2_START=2\r\n", nullptr, 0},
    {"a short tap",                       {1, "", "1.b2@0-50"},   IDC_PAD1_A,     1, L"3",  true, nullptr, nullptr, 0},
    {"the later of two presses",          {1, "", "1.b2@0-100 1.b6@400-500"}, IDC_PAD1_B, 1, L"7", true, nullptr, nullptr, 0},
    {"both controllers at once",          {2, "", "1.b4@0-100 2.b8@0-100"},   IDC_PAD2_X, 2, L"9", true, nullptr, nullptr, 0},
    // What must change nothing.
    {"the other controller, Joystick1's box", {2, "", "2.b5@0-100"}, IDC_PAD1_A, 1, kKept, true, "PAD1_A=16\r\n", nullptr, 0},
    {"the other controller, Joystick2's box", {2, "", "1.b5@0-100"}, IDC_PAD2_A, 2, kKept, true, nullptr, nullptr, 0},
    {"Joystick2's box with one controller",   {1, "", "1.b5@0-100"}, IDC_PAD2_B, 0, kKept, true, nullptr, nullptr, 0},
    {"button 17",                 {1, "", "1.b16@0-100"},      IDC_PAD1_A,     1, kKept, true, nullptr, nullptr, 0},
    {"button 32",                 {1, "", "1.b31@0-100"},      IDC_PAD1_X,     1, kKept, true, nullptr, nullptr, 0},
    {"up",                        {1, "", "1.pov0@0-100"},     IDC_PAD1_A,     1, kKept, true, nullptr, nullptr, 0},
    {"right",                     {1, "", "1.pov9000@0-100"},  IDC_PAD1_A,     1, kKept, true, nullptr, nullptr, 0},
    {"down and left",             {1, "", "1.pov22500@0-100"}, IDC_PAD1_START, 1, kKept, true, nullptr, nullptr, 0},
    {"held when the focus came",  {1, "", "1.b5@0-4000", false}, IDC_PAD1_A,   1, kKept, true, nullptr, "seen 1 b5 down", 0},
    {"no controller",             {0, "", ""},                 IDC_PAD1_A,     0, kKept, true, nullptr, nullptr, 0},
    {"state can't be read",       {1, "state", "1.b5@0-100"},  IDC_PAD1_A,     0, kKept, true, nullptr, nullptr, 0},
    {"focus moved on to a device box", {1, "", "1.b5@0-100"},  IDC_PAD1_A,     0, kKept, true, nullptr, nullptr, IDC_PLAYER1_PAD},
    {"dialog not active",         {1, "", "1.b5@0-100"},       IDC_PAD1_A,     0, kKept, false, nullptr, nullptr, 0},
};
// clang-format on

// A window of the driver's own, made the foreground window, so that the dialog isn't.
class OtherWindow {
  public:
    OtherWindow() {
        window_ = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0,
                                  100, 100, nullptr, nullptr, nullptr, nullptr);
        SetForegroundWindow(window_);
        Pump();
    }
    ~OtherWindow() { DestroyWindow(window_); }
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;
    HWND Window() const { return window_; }
    static void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }

  private:
    HWND window_ = nullptr;
};

// Presses shorter than any reading period, taken from the buffered events, however they
// fall between the readings; a controller unplugged and plugged back while its box has the
// focus, a button held as it comes back not taken.
// clang-format off
const PressCase kReadings[] = {
    {"a 5 ms press",                 {1, "", "1.b6@0-5"},                      IDC_PAD1_A, 1, L"7", true, nullptr, nullptr, 0},
    {"a 1 ms press",                 {1, "", "1.b12@0-1"},                     IDC_PAD1_X, 1, L"13", true, nullptr, nullptr, 0},
    {"a 5 ms press on Joystick2's controller", {2, "", "2.b3@0-5"},            IDC_PAD2_B, 2, L"4", true, "PAD2_B=4\r\n", nullptr, 0},
    {"three presses of 5 ms, 8 and 12 ms apart: the last",
                                     {1, "", "1.b2@0-5 1.b9@13-18 1.b4@30-35"}, IDC_PAD1_B, 1, L"5", true, nullptr, nullptr, 0},
    {"a 5 ms press on the other controller", {2, "", "2.b3@0-5"},              IDC_PAD1_START, 1, kKept, true, nullptr, nullptr, 0},
    {"held across a loss and return", {1, "", "1.lost@200-1200 1.b5@700-3000"}, IDC_PAD1_A, 1, kKept, true, nullptr, nullptr, 0},
    {"a press once back from a loss", {1, "", "1.lost@100-600 1.b7@1200-1205"}, IDC_PAD1_A, 1, L"8", true, "PAD1_A=8\r\n", nullptr, 0},
};
// clang-format on

// Each button event of controller `pad` handed to the launcher, in order.
std::vector<std::string> TakenEvents(const std::vector<std::string>& events, int pad) {
    const std::string head = "event " + std::to_string(pad) + " ";
    std::vector<std::string> taken;
    for (const std::string& e : events) {
        if (e.compare(0, head.size(), head) == 0) taken.push_back(e.substr(head.size()));
    }
    return taken;
}

void Presses(const std::wstring& folder, const PressCase* cases, size_t count, int n) {
    for (const PressCase* p = cases; p != cases + count; ++p) {
        const PressCase& c = *p;
        const check::Context context(c.name);
        Run run(folder, c.script, n++);
        if (!CHECK(run.Started(), "dialog shown")) continue;
        HWND dialog = run.session.Dialog();
        // The controllers usable: the opening over.
        std::vector<int> created;
        for (int k = 1; k <= c.script.pads && k <= 4; ++k) created.push_back(k);
        for (int waited = 0; waited < 30000 && !Configured(run.Events(), c.script, created);
             waited += 20) {
            Sleep(20);
        }
        for (int id : {IDC_PAD1_A, IDC_PAD1_B, IDC_PAD1_X, IDC_PAD1_START, IDC_PAD2_A, IDC_PAD2_B,
                       IDC_PAD2_X, IDC_PAD2_START}) {
            run.session.SetText(id, kKept);
        }
        SetForegroundWindow(dialog);
        FocusControl(dialog, c.box);
        GUITHREADINFO info = ThreadInfo(dialog);
        CHECK(info.hwndFocus == GetDlgItem(dialog, c.box), "focus in the box");
        CHECK(info.hwndActive == dialog, "dialog active");
        if (c.then_focus != 0) {
            // Read while the box had the focus, so that stopping is what is proven.
            if (c.script.pads > 0) run.WaitFor("reading 1", 10000);
            FocusControl(dialog, c.then_focus);
            CHECK(ThreadInfo(dialog).hwndFocus == GetDlgItem(dialog, c.then_focus),
                  "focus moved on");
        }
        std::unique_ptr<OtherWindow> other;
        if (!c.dialog_active) {
            other.reset(new OtherWindow);
            CHECK(GetForegroundWindow() == other->Window(), "another window in front");
            CHECK(ThreadInfo(dialog).hwndActive != dialog, "dialog no longer active");
        }
        // The presses start once the box's controller is being read.
        if (c.pad) {
            CHECK(run.WaitFor("reading " + std::to_string(c.pad), 10000),
                  "the box's controller read once it has the focus");
        }
        run.StartClock();
        if (c.pad) {
            CHECK(run.WaitFor("script-end " + std::to_string(c.pad), 10000),
                  "the box's controller read through the presses: %s",
                  dinput8::Joined(run.Events()).c_str());
        } else {
            for (int waited = 0; waited < 1500; waited += 50) {
                OtherWindow::Pump();
                Sleep(50);
            }
        }
        // A read the launcher is still handling is done by the time it answers.
        CHECK(run.session.DialogOpen(), "dialog answering");
        CHECK_WIDE(run.session.Text(c.box), c.expected);
        if (wcscmp(c.expected, kKept) != 0) {
            DWORD start = 0, end = 0;
            SendDlgItemMessageW(dialog, c.box, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                reinterpret_cast<LPARAM>(&end));
            CHECK(start == 0 && end == wcslen(c.expected), "the number selected (%lu-%lu)", start,
                  end);
        }
        for (int id : {IDC_PAD1_A, IDC_PAD1_B, IDC_PAD1_X, IDC_PAD1_START, IDC_PAD2_A, IDC_PAD2_B,
                       IDC_PAD2_X, IDC_PAD2_START}) {
            if (id != c.box) CHECK_WIDE(run.session.Text(id), kKept);
        }
        const std::vector<std::string> events = run.Events();
        if (c.first_seen != nullptr) {
            const std::string first = "first-read " + std::to_string(c.pad);
            bool seen = false;
            for (size_t i = 0; i + 1 < events.size(); ++i) {
                if (events[i] == first) seen = events[i + 1] == c.first_seen;
            }
            CHECK(seen, "\"%s\" at the first read: %s", c.first_seen,
                  dinput8::Joined(events).c_str());
        }
        if (c.pad == 0) {
            CHECK(CountStarting(events, "first-read ") == 0, "nothing read during the presses: %s",
                  dinput8::Joined(events).c_str());
        }
        other.reset();
        run.Close(c.saved ? Route::Start : Route::Escape);
        DWORD code = 1;
        CHECK(run.session.WaitForExit(30000, &code) && code == 0, "ended with 0");
        if (c.saved != nullptr) {
            std::string file;
            files::ReadBytes(folder + L"\\kaz7.ini", &file);
            CHECK(file.find(c.saved) != std::string::npos, "the settings file holds %s",
                  check::Printable(c.saved).c_str());
        }
        CheckReleased(run.Events(), created, true);
    }
}

// The readings' rows, then what the log shows of them: the buffer asked for once, of the
// unacquired controller; every press handed over once, in order; the loss seen; no state
// read.
void Readings(const std::wstring& folder) {
    Presses(folder, kReadings, sizeof kReadings / sizeof kReadings[0], 300);
    const struct {
        int run;
        int pad;
        std::vector<std::string> taken;  // the button events handed over, in order
        bool lost;
    } logs[] = {
        {300, 1, {"b6 down", "b6 up"}, false},
        {303, 1, {"b2 down", "b2 up", "b9 down", "b9 up", "b4 down", "b4 up"}, false},
        {305, 1, {"b5 down", "b5 up"}, true},
        {306, 1, {"b7 down", "b7 up"}, true},
    };
    for (const auto& l : logs) {
        const check::Context context(kReadings[l.run - 300].name);
        const std::vector<std::string> events =
            dinput8::Events(folder + L"\\dinput8-" + std::to_wstring(l.run) + L".log");
        const std::string k = std::to_string(l.pad);
        CHECK(Has(events, "buffer " + k + " 256"),
              "a buffer of 256 events asked for, unacquired: %s", dinput8::Joined(events).c_str());
        CHECK_NUM(CountStarting(events, "buffer " + k + " "), 1);
        CHECK(dinput8::Joined(TakenEvents(events, l.pad)) == dinput8::Joined(l.taken),
              "each press handed over once, in order: %s",
              dinput8::Joined(TakenEvents(events, l.pad)).c_str());
        CHECK(Has(events, "lost " + k) == l.lost, "the loss seen");
        CHECK(CountStarting(events, "overflow ") == 0, "no overflow");
        // A reading is a poll and a read of the buffer: the state is not read.
        CHECK_NUM(Reads(events, l.pad), 0);
    }
}

struct StallCase {
    const char* name;
    const char* stall;
    Route route;
};

const StallCase kStalls[] = {
    {"Esc while the enumeration waits", "gate", Route::Escape},
    {"Exit while the enumeration waits", "gate", Route::Exit},
    {"close box while the enumeration waits", "gate", Route::CloseBox},
    {"start while the enumeration waits", "gate", Route::Start},
    {"Esc while the enumeration never returns", "never", Route::Escape},
    {"start while the enumeration never returns", "never", Route::Start},
};

// How long the dialog may take to answer a message while the enumeration hangs, to close
// once asked, and the process to end once the dialog is gone.
constexpr DWORD kAnswerMs = 1000;
constexpr DWORD kCloseMs = 2000;
constexpr DWORD kEndMs = 10000;

void Stalls(const std::wstring& folder) {
    int n = 200;
    for (const StallCase& c : kStalls) {
        const check::Context context(c.name);
        Script script;
        script.pads = 2;
        script.stall = c.stall;
        Run run(folder, script, n++);
        if (!CHECK(run.Started(), "dialog shown")) continue;
        HWND dialog = run.session.Dialog();
        CHECK(run.WaitFor("enumerating class=4 flags=1", 30000), "enumeration under way");
        const DWORD asked = GetTickCount();
        DWORD_PTR answer = 0;
        const bool answered =
            SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerMs, &answer) != 0;
        const DWORD answer_ms = GetTickCount() - asked;
        CHECK(answered, "the dialog answered within %lu ms (took %lu)", kAnswerMs, answer_ms);
        run.Close(c.route);
        const DWORD closing = GetTickCount();
        while (IsWindow(dialog) && GetTickCount() - closing < kCloseMs) Sleep(10);
        CHECK(!IsWindow(dialog), "the dialog closed within %lu ms", kCloseMs);
        if (c.route == Route::Start) {
            for (int waited = 0; waited < 5000 && !run.GameStarted(); waited += 20) Sleep(20);
            CHECK(run.GameStarted(), "game started");
            CHECK(files::FileExists(folder + L"\\kaz7.ini"), "settings saved");
        }
        // The controllers come after the dialog has gone.
        run.OpenGate();
        DWORD code = 1;
        const DWORD ending = GetTickCount();
        const bool ended = run.session.WaitForExit(kEndMs, &code);
        const DWORD took = GetTickCount() - ending;
        CHECK(ended && code == 0, "ended with 0 within %lu ms of the dialog's close (took %lu)",
              kEndMs, took);
        const std::vector<std::string> events = run.Events();
        if (strcmp(c.stall, "gate") == 0) {
            CHECK(Has(events, "enumerated"), "the enumeration ended");
            CheckReleased(events, {1, 2}, true);
        } else {
            CHECK(!Has(events, "enumerated"), "the enumeration never ended");
            // No DLL's detach code ran: where the stuck thread holds the loader's lock, it
            // would wait for it for ever.
            CHECK(!Has(events, "process-exit"), "ended without the DLLs' detach code: %s",
                  dinput8::Joined(events).c_str());
        }
    }
}

// Until the log holds `count` events that start with `prefix`.
bool WaitForCount(const Run& run, const std::string& prefix, int count, DWORD timeout_ms) {
    for (DWORD waited = 0; waited < timeout_ms; waited += 20) {
        if (CountStarting(run.Events(), prefix) >= count) return true;
        Sleep(20);
    }
    return CountStarting(run.Events(), prefix) >= count;
}

struct PlugCase {
    const char* name;
    int pads;                 // the controllers the script knows, 1 to pads
    const char* at_start;     // attached as the launcher starts
    DWORD plug_ms;            // the change, after the dialog showed
    const char* then;         // attached from then on
    int notices;              // the system's notices of it
    int box;                  // the control with the focus before the change
    const char* presses;      // once the controllers are opened again
    int pad;                  // the controller the box listens to then
    const wchar_t* expected;  // the box's text afterwards
};

// Every box starts at "16". Which controller is first and second follows the enumeration
// order after the change, as at the dialog's opening.
// clang-format off
const PlugCase kPlugs[] = {
    {"a pad attached 1 s after the dialog shows", 2, "",  1000, "1",   1, IDC_PAD1_A, "1.b5@0-100", 1, L"6"},
    {"a pad removed and another attached",        2, "1", 1000, "2",   1, IDC_PAD1_B, "1.b3@0-100 2.b7@0-100", 2, L"8"},
    {"a second pad attached: Joystick2's box",    2, "1", 500,  "1 2", 1, IDC_PAD2_A, "1.b3@0-100 2.b9@0-100", 2, L"10"},
    {"a hub's storm of notices, in its order",    3, "",  500,  "3 1", 6, IDC_PAD2_X, "3.b1@0-100 1.b4@0-100", 1, L"5"},
};
// clang-format on

void Plugs(const std::wstring& folder) {
    int n = 400;
    for (const PlugCase& c : kPlugs) {
        const check::Context context(c.name);
        Script script;
        script.pads = c.pads;
        script.presses = c.presses;
        script.attached = c.at_start;
        Run run(folder, script, n++);
        if (!CHECK(run.Started(), "dialog shown")) continue;
        const DWORD shown = GetTickCount();
        HWND dialog = run.session.Dialog();
        CHECK(WaitForCount(run, "enumerated", 1, 30000), "opened as the dialog showed");
        for (int id : {IDC_PAD1_A, IDC_PAD1_B, IDC_PAD1_X, IDC_PAD1_START, IDC_PAD2_A, IDC_PAD2_B,
                       IDC_PAD2_X, IDC_PAD2_START}) {
            run.session.SetText(id, kKept);
        }
        SetForegroundWindow(dialog);
        FocusControl(dialog, c.box);
        const DWORD since = GetTickCount() - shown;
        if (since < c.plug_ms) Sleep(c.plug_ms - since);
        CHECK(run.Plug(c.then, c.notices), "controllers %s attached", c.then);
        CHECK(WaitForCount(run, "enumerated", 2, 30000), "opened again: %s",
              dinput8::Joined(run.Events()).c_str());
        CHECK(run.WaitFor("reading " + std::to_string(c.pad), 10000),
              "the focused box listens to controller %d: %s", c.pad,
              dinput8::Joined(run.Events()).c_str());
        run.StartClock();
        CHECK(run.WaitFor("script-end " + std::to_string(c.pad), 10000),
              "controller %d read through the presses", c.pad);
        CHECK(run.session.DialogOpen(), "dialog answering");
        CHECK_WIDE(run.session.Text(c.box), c.expected);
        for (int id : {IDC_PAD1_A, IDC_PAD1_B, IDC_PAD1_X, IDC_PAD1_START, IDC_PAD2_A, IDC_PAD2_B,
                       IDC_PAD2_X, IDC_PAD2_START}) {
            if (id != c.box) CHECK_WIDE(run.session.Text(id), kKept);
        }
        // However many notices: one opening as the dialog showed, one after the change.
        Sleep(500);
        const std::vector<std::string> open = run.Events();
        CHECK_NUM(CountStarting(open, "enumerating "), 2);
        // What the first opening held was let go, DLL and all, before the second began.
        size_t unloaded = open.size(), second = open.size();
        for (size_t i = 0; i < open.size(); ++i) {
            if (open[i] == "unloaded" && unloaded == open.size()) unloaded = i;
            if (open[i].compare(0, 12, "enumerating ") == 0) second = i;
        }
        CHECK(unloaded < second, "the first opening let go before the second: %s",
              dinput8::Joined(open).c_str());
        run.Close(Route::Escape);
        DWORD code = 1;
        CHECK(run.session.WaitForExit(30000, &code) && code == 0, "ended with 0");
        std::vector<int> now;
        for (const char* at = c.then; *at; ++at) {
            if (*at >= '1' && *at <= '9') now.push_back(*at - '0');
        }
        std::vector<std::string> events = run.Events();
        events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(second));
        CheckReleased(events, now, true);
    }
}

struct ReopenStallCase {
    const char* name;
    Route route;
};

const ReopenStallCase kReopenStalls[] = {
    {"Esc while the opening after a change waits", Route::Escape},
    {"start while the opening after a change waits", Route::Start},
};

// A change while the dialog is open, whose opening then hangs in the enumeration: the
// dialog answers and closes at once, and the launcher ends once the opening does.
void ReopenStalls(const std::wstring& folder) {
    int n = 450;
    for (const ReopenStallCase& c : kReopenStalls) {
        const check::Context context(c.name);
        Script script;
        script.pads = 2;
        script.stall = "gate";
        script.attached = "1";
        Run run(folder, script, n++);
        if (!CHECK(run.Started(), "dialog shown")) continue;
        HWND dialog = run.session.Dialog();
        run.OpenGate();
        CHECK(WaitForCount(run, "enumerated", 1, 30000), "opened as the dialog showed");
        run.CloseGate();
        CHECK(run.Plug("1 2", 1), "a second controller attached");
        CHECK(WaitForCount(run, "enumerating ", 2, 30000), "opened again: %s",
              dinput8::Joined(run.Events()).c_str());
        const DWORD asked = GetTickCount();
        DWORD_PTR answer = 0;
        const bool answered =
            SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerMs, &answer) != 0;
        CHECK(answered, "the dialog answered within %lu ms (took %lu)", kAnswerMs,
              GetTickCount() - asked);
        run.Close(c.route);
        const DWORD closing = GetTickCount();
        while (IsWindow(dialog) && GetTickCount() - closing < kCloseMs) Sleep(10);
        CHECK(!IsWindow(dialog), "the dialog closed within %lu ms", kCloseMs);
        if (c.route == Route::Start) {
            for (int waited = 0; waited < 5000 && !run.GameStarted(); waited += 20) Sleep(20);
            CHECK(run.GameStarted(), "game started");
        }
        run.OpenGate();
        DWORD code = 1;
        CHECK(run.session.WaitForExit(kEndMs, &code) && code == 0, "ended with 0");
        const std::vector<std::string> events = run.Events();
        CHECK_NUM(CountStarting(events, "enumerated"), 2);
        CHECK(!events.empty() && events.back() == "unloaded", "everything let go, the DLL last: %s",
              dinput8::Joined(events).c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::printf(
            "usage: controllers_test opening|press|reading|stalled|plugged CONFIG_EXE TEST_DLL "
            "GAME_EXE\n");
        return 2;
    }
    const std::string group = argv[1];
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder =
        std::wstring(temp) + L"kaz7-pads-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    CHECK(CopyFileW(files::PathArgument(2).c_str(), (folder + L"\\config.exe").c_str(), FALSE),
          "config.exe copied");
    CHECK(CopyFileW(files::PathArgument(4).c_str(), (folder + L"\\kaz7.exe").c_str(), FALSE),
          "game copied");
    {
        dinput8::NativeFirst native_first;
        CHECK(native_first.Set(), "dinput8 set to native first");
        dinput8::TestDinput8InSystemFolder installed(files::PathArgument(3));
        CHECK(installed.Ok(), "test DirectInput installed in the system folder");
        if (group == "opening") {
            Opening(folder);
        } else if (group == "press") {
            Presses(folder, kPresses, sizeof kPresses / sizeof kPresses[0], 100);
        } else if (group == "reading") {
            Readings(folder);
        } else if (group == "stalled") {
            Stalls(folder);
        } else if (group == "plugged") {
            Plugs(folder);
            ReopenStalls(folder);
        } else {
            std::printf("unknown group %s\n", group.c_str());
            return 2;
        }
    }
    return check::Finish();
}
