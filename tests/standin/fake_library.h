// Test controls of the DLL-loading stand-in. Every load succeeds and hands out one of three
// modules: the shell's for a name ending in "shell32.dll", whose ShellExecuteExW is the
// process stand-in's (fake_process.h), advapi32's, whose OpenProcessToken and
// GetTokenInformation are the process stand-in's too, and DirectInput's for any other,
// whose every procedure is the DirectInput stand-in's DirectInput8Create; the names, flags and
// procedures asked for are recorded for the tests to check. Tests can
// refuse the search flag (as Windows 7 does without its loader update) or every load, take
// the entry away, and see what is still loaded.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform.h"

#define ERROR_MOD_NOT_FOUND 126
#define ERROR_PROC_NOT_FOUND 127

namespace fake {

struct LoadLibraryCall {
    std::u16string name;
    DWORD flags;
    HMODULE result;
};

struct LibraryState {
    // Set by tests.
    std::u16string system_folder = u"C:\\Windows\\system32";
    bool refuse_search_flag = false;  // LOAD_LIBRARY_SEARCH_SYSTEM32 fails, ERROR_INVALID_PARAMETER
    bool refuse_load = false;         // every load fails, ERROR_MOD_NOT_FOUND
    bool lacks_entry = false;         // GetProcAddress finds nothing
    std::function<void()> on_load;    // called inside every successful load
    std::function<void()> on_free;    // called inside every FreeLibrary that unloads

    // What the code did.
    std::vector<LoadLibraryCall> loads;
    std::vector<std::string> procedures;  // names asked of GetProcAddress
    int system_folder_calls = 0;
    int frees = 0;
    int bad_frees = 0;  // FreeLibrary of a handle that holds no load
    int loaded = 0;     // loads not yet freed
};

LibraryState& library();
void reset_library();

}  // namespace fake
