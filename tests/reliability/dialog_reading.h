// What the start button will do with the dialog as it stands, worked out from the controls
// alone: the warning it must give, or the file it must write.
#pragma once

#include <string>

#include "launcher_session.h"
#include "tests/support/sample_files.h"

namespace reliability {

struct DialogReading {
    // The warning the start button gives, or null when it accepts the dialog.
    const char* warning = nullptr;
    // The file written when it accepts.
    samples::SavedSettings saved;
};

// `draw_effect` and `debug_flag` are not shown by the dialog: the caller knows them from
// the file loaded and the presets pressed.
DialogReading ReadDialog(const e2e::LauncherSession& run, unsigned draw_effect,
                         unsigned debug_flag);

// A button field's number as the launcher reads it: the first three bytes of its code page
// 932 text, converted the way atoi does.
int ButtonNumber(const std::wstring& text);

// Whether `bytes` is a file the launcher may write: 20 or 21 CR LF lines, each key of
// the writer's in its order, a decimal value after every key but "VER=".
bool IsWrittenFile(const std::string& bytes);

}  // namespace reliability
