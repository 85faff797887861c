#include "launcher_run.h"

#include "tests/support/check.h"
#include "tests/support/windows_files.h"
#include "unix_side.h"

namespace reliability {

LauncherRun::LauncherRun(const Programs& programs, const std::string* ini) : folder_(L"game") {
    if (!CHECK(folder_.Ok(), "fresh game folder")) return;
    bool ok =
        CHECK(CopyFileW(programs.config.c_str(), ProgramPath().c_str(), TRUE), "config.exe copied");
    ok = CHECK(CopyFileW(programs.stub.c_str(), (folder_.Game() + L"kaz7.exe").c_str(), TRUE),
               "stub game copied") &&
         ok;
    if (ini) ok = CHECK(files::WriteBytes(IniPath(), *ini), "settings file written") && ok;
    ready_ = ok;
}

LauncherRun::~LauncherRun() {
    // The game may still be on its way out; its folder goes once it has ended.
    if (session_) session_->WaitForChildren(kTimeoutMs);
    session_.reset();
    if (closed_folder_) SetFolderMode("u+w");
}

bool LauncherRun::SetFolderMode(const char* mode) {
    const std::string folder = UnixPath(folder_.Game());
    const std::string elsewhere = UnixPath(folder_.Elsewhere());
    if (folder.empty() || elsewhere.empty()) return false;
    // A mark beside the game folder says the change is done: Wine doesn't wait for a
    // Linux program, and a probe file made while the change lands may stay for good.
    const std::wstring mark = folder_.Elsewhere() + L"mode-changed";
    DeleteFileW(mark.c_str());
    const bool changed = RunUnixUntil("/bin/sh -c \"chmod " + std::string(mode) + " '" + folder +
                                          "' && touch '" + elsewhere + "mode-changed'\"",
                                      [&] { return files::FileExists(mark); });
    DeleteFileW(mark.c_str());
    return changed;
}

bool LauncherRun::TakeNoNewFiles() {
    if (!CHECK(files::WriteBytes(folder_.Game() + L"started.txt", ""), "game record made") ||
        !CHECK(SetFolderMode("a-w"), "the game folder made read-only")) {
        return false;
    }
    closed_folder_ = true;
    const std::wstring probe = folder_.Game() + L"probe";
    const bool writable = files::WriteBytes(probe, "x");
    DeleteFileW(probe.c_str());
    return CHECK(!writable,
                 "the folder refuses new files (root ignores it: run this as an unprivileged "
                 "user)");
}

bool LauncherRun::Start() {
    if (session_) session_->WaitForChildren(kTimeoutMs);
    session_.reset(new e2e::LauncherSession());
    return CHECK(session_->Start(ProgramPath(), folder_.Elsewhere()),
                 "config.exe started, error %lu", session_->StartError());
}

bool LauncherRun::Open() {
    return Start() && CHECK(session_->WaitForDialog(kTimeoutMs), "the dialog shows");
}

bool LauncherRun::WaitForExit(DWORD* exit_code) {
    return CHECK(session_->WaitForExit(kTimeoutMs, exit_code), "config.exe ends (no hang)");
}

bool LauncherRun::Ini(std::string* bytes) const {
    return files::ReadBytes(IniPath(), bytes);
}

std::vector<std::string> LauncherRun::StrayFiles() const {
    std::vector<std::string> stray;
    for (const std::wstring& name : files::Names(folder_.Game())) {
        if (name != L"config.exe" && name != L"kaz7.exe" && name != L"kaz7.ini" &&
            name != L"started.txt") {
            stray.push_back(files::ToUtf8(name));
        }
    }
    return stray;
}

bool LauncherRun::GameStarted(bool expected) const {
    const std::wstring record = folder_.Game() + L"started.txt";
    std::string text;
    for (DWORD waited = 0; expected && waited < kTimeoutMs; waited += 20) {
        if (files::ReadBytes(record, &text) && !text.empty() && text.back() == '\n') return true;
        Sleep(20);
    }
    // An empty record is one made for a folder that takes no new files.
    return (files::ReadBytes(record, &text) && !text.empty()) ||
           (session_ && session_->HasRunningChild());
}

void LauncherRun::ForgetGameStart() const {
    if (session_) session_->WaitForChildren(kTimeoutMs);
    const std::wstring record = folder_.Game() + L"started.txt";
    // Where the folder takes no new files, the record stays, emptied.
    if (!DeleteFileW(record.c_str()) && files::FileExists(record)) files::WriteBytes(record, "");
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace reliability
