#include "platform.h"

#include "files/save_file.h"
#include "files/system_error.h"
#include "files/wide_path.h"
#include "settings/format_ini_text.h"
#include "settings/mox_ini.h"

int MoxIni::SaveIni(const char* path) {
    char text[kIniTextBytesMax];
    const size_t length = FormatIniText(*this, text, sizeof text);
    if (length == 0) return 1;
    WidePath wide_path;
    const DWORD error =
        wide_path.AssignAscii(path) ? SaveFile(wide_path, text, length) : ERROR_INVALID_PARAMETER;
    if (error == NO_ERROR) return 0;
    ReportSystemError("can't write kaz7.ini", error);
    return 1;
}
