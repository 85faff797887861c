// One game folder with config.exe, the stub game and maybe a settings file, and the
// launcher runs in it; what a run left behind, read back for the checks.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "game_folder.h"
#include "launcher_session.h"

namespace reliability {

// Where config.exe and the stub game are, from the command line.
struct Programs {
    std::wstring config;
    std::wstring stub;
};

const DWORD kTimeoutMs = 20000;

class LauncherRun {
  public:
    // `ini`: the settings file before the first run, or null for none.
    LauncherRun(const Programs& programs, const std::string* ini);
    LauncherRun(const LauncherRun&) = delete;
    LauncherRun& operator=(const LauncherRun&) = delete;
    ~LauncherRun();

    bool Ready() const { return ready_; }
    const e2e::GameFolder& Folder() const { return folder_; }
    std::wstring IniPath() const { return folder_.Game() + L"kaz7.ini"; }
    std::wstring NewIniPath() const { return folder_.Game() + L"kaz7.ini.new"; }
    std::wstring ProgramPath() const { return folder_.Game() + L"config.exe"; }

    // Starts the launcher (again) from another folder and waits for its dialog.
    bool Open();
    // Only starts it, for a run that ends before any dialog.
    bool Start();
    e2e::LauncherSession& Session() { return *session_; }
    // Waits for the launcher to end; false when it hangs (it is then ended by force).
    bool WaitForExit(DWORD* exit_code);

    // The settings file now; false when there is none.
    bool Ini(std::string* bytes) const;
    // Files in the game folder other than the launcher's, the game's, "kaz7.ini" and the
    // game's record of its start, by name in UTF-8.
    std::vector<std::string> StrayFiles() const;
    // Whether the game was started; waits a while for its record when `expected`.
    bool GameStarted(bool expected) const;
    // Removes the game's record, so that a later run starts from a clean slate.
    void ForgetGameStart() const;

    // Makes the game folder take no new files, as for a player without the right to add
    // to it (root ignores it: run as an unprivileged user). The game's record is made
    // first, so that the stub game can still write it. Undone as the run ends.
    bool TakeNoNewFiles();

    // Keeps the folder for a look after a failure.
    void Keep() { folder_.Keep(); }

  private:
    e2e::GameFolder folder_;
    std::unique_ptr<e2e::LauncherSession> session_;
    bool ready_ = false;
    bool closed_folder_ = false;

    bool SetFolderMode(const char* mode);
};

// Names joined for a message.
std::string Joined(const std::vector<std::string>& names);

}  // namespace reliability
