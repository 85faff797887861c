#include "launcher/virtual_store.h"

#include "files/wide_path.h"
#include "input/system_library.h"

namespace {
const WCHAR kTokenLibrary[] = {'a', 'd', 'v', 'a', 'p', 'i', '3', '2', '.', 'd', 'l', 'l', 0};
const WCHAR kLocalAppData[] = {'L', 'O', 'C', 'A', 'L', 'A', 'P', 'P', 'D', 'A', 'T', 'A', 0};
const char kStore[] = "VirtualStore\\";
const char kSeparatorAndStore[] = "\\VirtualStore\\";
const char kSettingsFile[] = "kaz7.ini";

typedef BOOL(WINAPI* OpenProcessTokenCall)(HANDLE process, DWORD access, HANDLE* token);
typedef BOOL(WINAPI* GetTokenInformationCall)(HANDLE token, TOKEN_INFORMATION_CLASS what,
                                              LPVOID information, DWORD size, DWORD* returned);

template <typename Call>
Call Procedure(HMODULE module, const char* name) {
    return reinterpret_cast<Call>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// What the process token says of the launcher's virtualisation. The token calls come from
// advapi32 at run time, from the system folder, as the shell's start does; the launcher
// imports nothing beyond its three system DLLs.
bool RunsVirtualised() {
    HMODULE library = LoadSystemLibrary(kTokenLibrary);
    if (library == nullptr) return false;
    const OpenProcessTokenCall open_token =
        Procedure<OpenProcessTokenCall>(library, "OpenProcessToken");
    const GetTokenInformationCall query =
        Procedure<GetTokenInformationCall>(library, "GetTokenInformation");
    HANDLE token = nullptr;
    DWORD enabled = 0;
    DWORD returned = 0;
    bool virtualised = false;
    if (open_token != nullptr && query != nullptr &&
        open_token(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        virtualised =
            query(token, TokenVirtualizationEnabled, &enabled, sizeof enabled, &returned) &&
            enabled != 0;
        CloseHandle(token);
        token = nullptr;
    }
    FreeLibrary(library);
    library = nullptr;
    return virtualised;
}

// A folder on a drive: "X:\" and what follows it.
bool OnADrive(const WCHAR* folder) {
    const WCHAR letter = folder[0];
    const bool is_letter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    return is_letter && folder[1] == ':' && folder[2] == '\\';
}

// "%LOCALAPPDATA%\VirtualStore\<folder without its drive>kaz7.ini".
bool StoreCopyName(const WCHAR* folder, WidePath* copy) {
    WCHAR store[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(kLocalAppData, store, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    const bool closed = store[length - 1] == '\\';
    WidePath base, in_store, with_folder;
    return base.Assign(store, length) &&
           base.WithSuffix(closed ? kStore : kSeparatorAndStore, &in_store) &&
           in_store.Join(folder + 3, &with_folder) && with_folder.WithSuffix(kSettingsFile, copy);
}

bool IsFile(const WCHAR* name) {
    const DWORD attributes = GetFileAttributesW(name);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
}  // namespace

bool SettingsKeptInVirtualStore(const WCHAR* folder) {
    if (!OnADrive(folder) || !RunsVirtualised()) return false;
    WidePath copy;
    return StoreCopyName(folder, &copy) && IsFile(copy.Text());
}
