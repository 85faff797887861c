#include "run_checks.h"

#include <cstdio>
#include <vector>

#include "dialog/dialog_texts.h"
#include "dialog_controls.h"
#include "dialog_reading.h"
#include "launcher/launcher_texts.h"
#include "tests/support/check.h"
#include "tests/support/sample_files.h"
#include "tests/support/windows_files.h"

namespace reliability {

void ExpectLauncherWarning(e2e::LauncherSession& session, const char* text) {
    e2e::MessageBoxSeen box = session.AnswerMessageBox(kTimeoutMs);
    if (!CHECK(box.found, "the launcher's warning shows")) return;
    CHECK_TEXT(files::ToCp932(box.text), text);
    CHECK(box.owner == nullptr, "the launcher's warning has no owner");
}

void ExpectDialogWarning(e2e::LauncherSession& session, const char* text) {
    e2e::MessageBoxSeen box = session.AnswerMessageBox(kTimeoutMs);
    if (!CHECK(box.found, "the dialog's warning shows")) return;
    CHECK_TEXT(files::ToCp932(box.text), text);
    CHECK(box.owner == session.Dialog(), "the warning belongs to the dialog");
    CHECK(session.DialogOpen(), "the dialog stays open after the warning");
}

bool StartAndWaitForDialogToClose(e2e::LauncherSession& session) {
    const HWND dialog = session.Dialog();
    session.PressLater(kStart);
    const DWORD started = GetTickCount();
    while (IsWindow(dialog)) {
        if (GetTickCount() - started > kTimeoutMs) return false;
    }
    return true;
}

void ExpectNothingWritten(const LauncherRun& run, const std::string* before) {
    std::string now;
    const bool has_file = run.Ini(&now);
    if (before) {
        if (CHECK(has_file, "kaz7.ini still there")) CHECK_TEXT(now, *before);
    } else {
        CHECK(!has_file, "no kaz7.ini created");
    }
    CHECK(run.StrayFiles().empty(), "no stray file, found: %s", Joined(run.StrayFiles()).c_str());
    CHECK(!run.GameStarted(false), "no game started");
}

void ExpectSaved(const LauncherRun& run, const std::string& expected) {
    std::string now;
    if (CHECK(run.Ini(&now), "kaz7.ini written")) {
        CHECK_TEXT(now, expected);
        CHECK(IsWrittenFile(now), "a valid file: %s", check::Printable(now).c_str());
    }
    CHECK(run.StrayFiles().empty(), "no stray file, found: %s", Joined(run.StrayFiles()).c_str());
    CHECK(run.GameStarted(true), "the game started");
}

std::string SaveOnce(LauncherRun& run, const std::wstring& saved_path, const char* stays) {
    run.ForgetGameStart();
    if (!run.Open()) return "";
    run.Session().SetChecked(kVsync, !run.Session().Checked(kVsync));
    DialogReading reading = ReadDialog(run.Session(), 0, 0);
    CHECK(reading.warning == nullptr, "the dialog is ready to start");
    const std::string expected = samples::FileText(reading.saved);
    run.Session().PressLater(kStart);
    DWORD exit_code = 1;
    if (run.WaitForExit(&exit_code)) CHECK_NUM(exit_code, 0);
    std::string now;
    CHECK(files::ReadBytes(saved_path, &now), "the settings saved");
    CHECK_TEXT(now, expected);
    std::vector<std::string> stray = run.StrayFiles();
    if (stays != nullptr) {
        CHECK(stray.size() == 1 && stray[0] == stays, "%s stays", stays);
        stray.clear();
    }
    CHECK(stray.empty(), "no stray file, found: %s", Joined(stray).c_str());
    CHECK(run.GameStarted(true), "the game started");
    return expected;
}

void ReportCase(const char* group, const std::string& name, int failures_before, LauncherRun& run) {
    const bool ok = check::Failures() == failures_before;
    if (!ok) run.Keep();
    std::printf("%s, %s: %s\n", group, name.c_str(), ok ? "ok" : "FAILED");
    std::fflush(stdout);
}

}  // namespace reliability
