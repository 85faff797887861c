#include "run_checks.h"

#include "check.h"
#include "dialog_reading.h"
#include "launcher_texts.h"

namespace reliability {

void ExpectLauncherWarning(e2e::LauncherSession& session, const char* text) {
    e2e::MessageBoxSeen box = session.AnswerMessageBox(kTimeoutMs);
    if (!E2E_CHECK(box.found, "the launcher's warning shows")) return;
    E2E_CHECK_TEXT(e2e::ToCp932(box.text), text);
    E2E_CHECK(box.owner == nullptr, "the launcher's warning has no owner");
}

void ExpectDialogWarning(e2e::LauncherSession& session, const char* text) {
    e2e::MessageBoxSeen box = session.AnswerMessageBox(kTimeoutMs);
    if (!E2E_CHECK(box.found, "the dialog's warning shows")) return;
    E2E_CHECK_TEXT(e2e::ToCp932(box.text), text);
    E2E_CHECK(box.owner == session.Dialog(), "the warning belongs to the dialog");
    E2E_CHECK(session.DialogOpen(), "the dialog stays open after the warning");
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
        if (E2E_CHECK(has_file, "kaz7.ini still there")) E2E_CHECK_TEXT(now, *before);
    } else {
        E2E_CHECK(!has_file, "no kaz7.ini created");
    }
    E2E_CHECK(run.StrayFiles().empty(), "no stray file, found: " + Joined(run.StrayFiles()));
    E2E_CHECK(!run.GameStarted(false), "no game started");
}

void ExpectSaved(const LauncherRun& run, const std::string& expected) {
    std::string now;
    if (E2E_CHECK(run.Ini(&now), "kaz7.ini written")) {
        E2E_CHECK_TEXT(now, expected);
        E2E_CHECK(IsWrittenFile(now), "a valid file: " + e2e::Printable(now));
    }
    E2E_CHECK(run.StrayFiles().empty(), "no stray file, found: " + Joined(run.StrayFiles()));
    E2E_CHECK(run.GameStarted(true), "the game started");
}

}  // namespace reliability
