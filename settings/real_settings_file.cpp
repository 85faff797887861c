#include "settings/real_settings_file.h"

#include <cstdlib>

bool RealSettingsFile(const WidePath& path, WidePath* real) {
    // No access asked for: this open only names the file, and no holder can refuse it.
    HANDLE file =
        CreateFileW(path.Text(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return real->Assign(path.Text(), path.Length());
    bool named = false;
    const DWORD needed = GetFinalPathNameByHandleW(file, nullptr, 0, FILE_NAME_NORMALIZED);
    if (needed != 0) {
        WCHAR* name = static_cast<WCHAR*>(std::malloc(needed * sizeof(WCHAR)));
        if (name != nullptr) {
            const DWORD length =
                GetFinalPathNameByHandleW(file, name, needed, FILE_NAME_NORMALIZED);
            named = length != 0 && length < needed && real->Assign(name, length);
            std::free(name);
        }
    }
    CloseHandle(file);
    return named || real->Assign(path.Text(), path.Length());
}
