// One run of config.exe, played from outside as the player would: find its dialog, read
// and change the controls, press buttons, answer message boxes, wait for its end.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

struct MessageBoxSeen {
    bool found = false;
    std::wstring text;
    HWND owner = nullptr;
};

// One control of the dialog as another program sees it.
struct ControlSeen {
    int id = 0;
    std::wstring class_name;
    std::wstring text;
};

// The id of the game (kaz7.exe) that the launcher whose process `launcher` is (a handle
// that may query it, held since its start) started and that still runs, or 0.
DWORD RunningGame(HANDLE launcher);

// The launcher runs with this session as its debugger, which takes in what it writes to
// its debug output (why a file or the game could not be had); a session that saw a check
// fail prints that beside the failure as it ends.
class LauncherSession {
  public:
    LauncherSession();
    ~LauncherSession();
    LauncherSession(const LauncherSession&) = delete;
    LauncherSession& operator=(const LauncherSession&) = delete;

    // Starts `program` with `current_directory` as its current directory and at the
    // head of its search path.
    bool Start(const std::wstring& program, const std::wstring& current_directory);
    // Why Start failed: the system's error.
    DWORD StartError() const { return start_error_; }
    // What the launcher has written to its debug output so far, in UTF-8.
    std::string DebugOutput() const;
    void PrintDebugOutput() const;
    // Waits for the configuration dialog to show.
    bool WaitForDialog(DWORD timeout_ms);
    HWND Dialog() const { return dialog_; }
    DWORD ProcessId() const { return process_.dwProcessId; }

    std::wstring Title() const;
    bool Checked(int id) const;
    void SetChecked(int id, bool checked) const;
    int Selection(int id) const;
    void Select(int id, int item) const;
    std::wstring Item(int id, int item) const;
    int ItemCount(int id) const;
    std::wstring Text(int id) const;
    // Every control of the dialog, in z-order (top first), with its text as UTF-16.
    std::vector<ControlSeen> Controls() const;
    void SetText(int id, const std::wstring& text) const;

    // A button that opens no message box: returns after the dialog has handled it.
    void Press(int id) const;
    // A button that may open a message box or end the dialog: returns at once.
    void PressLater(int id) const;
    void PressEscape() const;
    void PressCloseBox() const;

    // Waits for a message box of the launcher, reads it and presses its OK button.
    MessageBoxSeen AnswerMessageBox(DWORD timeout_ms);
    // True while the dialog is open and answering.
    bool DialogOpen() const;

    // Waits for the launcher to end. False on a timeout (then it is ended by force).
    bool WaitForExit(DWORD timeout_ms, DWORD* exit_code);
    // The id of the game (kaz7.exe) the launcher started, while it runs; else 0.
    DWORD RunningChild() const;
    // Whether the launcher started the game (kaz7.exe) and it is still running.
    bool HasRunningChild() const;
    // Waits until the game the launcher started is no longer running.
    void WaitForChildren(DWORD timeout_ms) const;

  private:
    static DWORD WINAPI Debugger(void* session);
    void Heard(const OUTPUT_DEBUG_STRING_INFO& said);

    PROCESS_INFORMATION process_ = {};
    HWND dialog_ = nullptr;
    // The debugger thread starts the launcher from these and says so by `start_done_`.
    std::wstring program_;
    std::wstring command_line_;
    std::wstring directory_;
    bool started_ = false;
    DWORD start_error_ = 0;
    HANDLE start_done_ = nullptr;
    HANDLE debugger_ = nullptr;
    mutable CRITICAL_SECTION said_lock_;
    std::string said_;
    int failures_at_start_ = 0;
};

}  // namespace e2e
