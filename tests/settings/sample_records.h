// The settings records behind the shared sample files, for the host tests and the
// Windows test program alike.
#pragma once

#include <string>

#include "settings/mox_ini.h"
#include "tests/support/sample_files.h"

// The record the launcher saves `settings` from: the pad defaults for the players and
// columns the file does not name, and Y, L and R of both joysticks 0, as the dialog
// leaves them, so that their lines stay out of the file.
MoxIni RecordToSave(const samples::SavedSettings& settings);

// The record a load of the file written from `settings` gives: as RecordToSave, but Y, L
// and R, whose lines the file leaves out, hold their pad defaults again.
MoxIni RecordAsRead(const samples::SavedSettings& settings);

// The settings block as one line per field, VER in full, so that two records compare
// with a readable difference.
std::string SettingsListing(const MoxIni& ini);
