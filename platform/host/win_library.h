// kernel32 stand-in: loading a DLL at run time and taking a function from it. The only
// DLL the stand-in knows is DirectInput 8; fake_library.h scripts and records the calls.
#pragma once

#include "win_types.h"

typedef INT_PTR(WINAPI* FARPROC)();

#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008u
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800u

HMODULE WINAPI LoadLibraryExW(LPCWSTR name, HANDLE reserved, DWORD flags);
UINT WINAPI GetSystemDirectoryW(LPWSTR buffer, UINT size);
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name);
BOOL WINAPI FreeLibrary(HMODULE module);
