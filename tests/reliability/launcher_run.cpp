#include "launcher_run.h"

#include "tests/support/check.h"
#include "tests/support/windows_files.h"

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
}

bool LauncherRun::Open() {
    if (session_) session_->WaitForChildren(kTimeoutMs);
    session_.reset(new e2e::LauncherSession());
    if (!CHECK(session_->Start(ProgramPath(), folder_.Elsewhere()), "config.exe started, error %lu",
               session_->StartError())) {
        return false;
    }
    return CHECK(session_->WaitForDialog(kTimeoutMs), "the dialog shows");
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
    return files::FileExists(record) || (session_ && session_->HasRunningChild());
}

void LauncherRun::ForgetGameStart() const {
    if (session_) session_->WaitForChildren(kTimeoutMs);
    DeleteFileW((folder_.Game() + L"started.txt").c_str());
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace reliability
