// What a launcher run must have left behind, checked the same way by every case.
#pragma once

#include <windows.h>

#include <string>

#include "launcher_run.h"

namespace reliability {

// The launcher's own warning after its dialog: no owner, this text, answered.
void ExpectLauncherWarning(e2e::LauncherSession& session, const char* text);
// A warning of the dialog's, answered; the dialog stays open.
void ExpectDialogWarning(e2e::LauncherSession& session, const char* text);

// Presses start and waits, without pausing, for the dialog to go: the save begins
// right after. False when it stays.
bool StartAndWaitForDialogToClose(e2e::LauncherSession& session);

// Nothing written: the settings file as `before` (or still absent when null), no stray
// file, no game started.
void ExpectNothingWritten(const LauncherRun& run, const std::string* before);
// Saved: the settings file is `expected` and a valid written file, no stray file, the
// game started.
void ExpectSaved(const LauncherRun& run, const std::string& expected);

// One run that shows the player's file, switches Vsync and saves with the start button:
// the file at `saved_path` is then the text the dialog showed, no stray file is left and the
// game started. The text it saved, or "" when the run failed. Each save changes the file.
// `stays`: a name beside kaz7.ini that the save must leave where it is.
std::string SaveOnce(LauncherRun& run, const std::wstring& saved_path, const char* stays = nullptr);

// Prints "<group>, <name>: ok" or "FAILED" for a case that began at `failures_before`
// failed checks, and keeps a failed case's folder for a look.
void ReportCase(const char* group, const std::string& name, int failures_before, LauncherRun& run);

}  // namespace reliability
