// shell32 stand-in: the shell's start of a program, as Explorer starts one. Only the
// structure and flags: the launcher takes the call from the DLL at run time, and the
// stand-in's version of it is handed out by GetProcAddress (fake_library.h).
#pragma once

#include "win_types.h"

#define ERROR_CANCELLED 1223

// The call waits until the start is done (the launcher ends right after it), and shows no
// message box of its own on failure: the launcher warns.
#define SEE_MASK_NOCLOSEPROCESS 0x00000040u
#define SEE_MASK_NOASYNC 0x00000100u
#define SEE_MASK_FLAG_NO_UI 0x00000400u

struct HKEY__;
typedef HKEY__* HKEY;

// What the size field must say is the structure's own size.
struct SHELLEXECUTEINFOW {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    void* lpIDList;
    LPCWSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;
};
typedef SHELLEXECUTEINFOW* LPSHELLEXECUTEINFOW;
