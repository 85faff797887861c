#include "launcher_run.h"

#include "tests/support/check.h"

namespace reliability {

LauncherRun::LauncherRun(const Programs& programs, const std::string* ini) : folder_("game") {
    if (!CHECK(folder_.Ok(), "fresh game folder")) return;
    bool ok =
        CHECK(CopyFileA(programs.config.c_str(), ProgramPath().c_str(), TRUE), "config.exe copied");
    ok = CHECK(CopyFileA(programs.stub.c_str(), (folder_.Game() + "kaz7.exe").c_str(), TRUE),
               "stub game copied") &&
         ok;
    if (ini) ok = CHECK(e2e::WriteBytes(IniPath(), *ini), "settings file written") && ok;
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
    if (!CHECK(session_->Start(ProgramPath(), folder_.Elsewhere()), "config.exe started")) {
        return false;
    }
    return CHECK(session_->WaitForDialog(kTimeoutMs), "the dialog shows");
}

bool LauncherRun::WaitForExit(DWORD* exit_code) {
    return CHECK(session_->WaitForExit(kTimeoutMs, exit_code), "config.exe ends (no hang)");
}

bool LauncherRun::Ini(std::string* bytes) const {
    return e2e::ReadBytes(IniPath(), bytes);
}

std::vector<std::string> LauncherRun::StrayFiles() const {
    std::vector<std::string> stray;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder_.Game() + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return stray;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == ".." || name == "config.exe" || name == "kaz7.exe" ||
            name == "kaz7.ini" || name == "started.txt") {
            continue;
        }
        stray.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return stray;
}

bool LauncherRun::GameStarted(bool expected) const {
    const std::string record = folder_.Game() + "started.txt";
    std::string text;
    for (DWORD waited = 0; expected && waited < kTimeoutMs; waited += 20) {
        if (e2e::ReadBytes(record, &text) && !text.empty() && text.back() == '\n') return true;
        Sleep(20);
    }
    return e2e::FileExists(record) || (session_ && session_->HasRunningChild());
}

void LauncherRun::ForgetGameStart() const {
    if (session_) session_->WaitForChildren(kTimeoutMs);
    DeleteFileA((folder_.Game() + "started.txt").c_str());
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace reliability
