// The Linux side of a Wine run, reached from a Windows test program: the launcher's
// own Linux process (for its resource limits and signals) and Linux commands.
#pragma once

#include <windows.h>

#include <string>

namespace reliability {

// The Linux process id of the running program whose command line holds `windows_path`
// (compared without regard to case), or 0.
unsigned long UnixProcessOf(const std::wstring& windows_path);
// Whether that Linux process ignores SIGXFSZ, so that a write past its file size limit
// fails with an error instead of ending it.
bool IgnoresFileSizeSignal(unsigned long unix_pid);
// The soft file size limit of that Linux process in bytes, or -1 for none or unknown.
long long FileSizeLimit(unsigned long unix_pid);
// Starts a Linux command line (program by its full Linux path). Wine neither waits for a
// Linux program's end nor passes on its exit code: wait for what the command does.
bool RunUnix(const std::string& command_line);
// Waits up to `timeout_ms` for `done` to become true.
template <typename Done>
bool WaitUntil(Done done, DWORD timeout_ms) {
    for (DWORD waited = 0; waited < timeout_ms; waited += 10) {
        if (done()) return true;
        Sleep(10);
    }
    return done();
}
// Runs a Linux command line, and again if `done` isn't seen within 4 s (at most five
// times): Wine tells neither when a Linux program has ended nor how.
template <typename Done>
bool RunUnixUntil(const std::string& command_line, Done done) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (RunUnix(command_line) && WaitUntil(done, 4000)) return true;
    }
    return false;
}
// The Linux path of a Windows path, or "" outside Wine.
std::string UnixPath(const std::wstring& windows_path);

}  // namespace reliability
