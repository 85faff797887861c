// kernel32 stand-in: files, mapped onto the host's files, and the conversion of code page
// 932 text to UTF-16.
#pragma once

#include "win_types.h"

struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
struct OVERLAPPED;
typedef OVERLAPPED* LPOVERLAPPED;

#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define INVALID_FILE_ATTRIBUTES ((DWORD)0xFFFFFFFF)

#define DELETE 0x00010000u
#define SYNCHRONIZE 0x00100000u
#define FILE_READ_ATTRIBUTES 0x00000080u
#define FILE_WRITE_ATTRIBUTES 0x00000100u
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400u
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u
#define FILE_FLAG_OPEN_REPARSE_POINT 0x00200000u
#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_WRITE_THROUGH 0x00000008u
#define FILE_BEGIN 0
#define INVALID_SET_FILE_POINTER ((DWORD)0xFFFFFFFF)
#define FILE_NAME_NORMALIZED 0x0u
#define VOLUME_NAME_DOS 0x0u

#define NO_ERROR 0
#define ERROR_SUCCESS 0
#define ERROR_INVALID_FUNCTION 1
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_GEN_FAILURE 31
#define ERROR_SHARING_VIOLATION 32
#define ERROR_LOCK_VIOLATION 33
#define ERROR_HANDLE_EOF 38
#define ERROR_HANDLE_DISK_FULL 39
#define ERROR_NOT_SUPPORTED 50
#define ERROR_FILE_EXISTS 80
#define ERROR_INVALID_PARAMETER 87
#define ERROR_DISK_FULL 112
#define ERROR_INSUFFICIENT_BUFFER 122
#define ERROR_INVALID_NAME 123
#define ERROR_ALREADY_EXISTS 183
#define ERROR_NO_UNICODE_TRANSLATION 1113

#define MB_ERR_INVALID_CHARS 0x00000008u

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct BY_HANDLE_FILE_INFORMATION {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD dwVolumeSerialNumber;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD nNumberOfLinks;
    DWORD nFileIndexHigh;
    DWORD nFileIndexLow;
};

union LARGE_INTEGER {
    int64_t QuadPart;
};

typedef unsigned char BOOLEAN;

enum FILE_INFO_BY_HANDLE_CLASS { FileBasicInfo = 0, FileRenameInfo = 3, FileDispositionInfo = 4 };

struct FILE_BASIC_INFO {
    LARGE_INTEGER CreationTime;
    LARGE_INTEGER LastAccessTime;
    LARGE_INTEGER LastWriteTime;
    LARGE_INTEGER ChangeTime;
    DWORD FileAttributes;
};

struct FILE_DISPOSITION_INFO {
    BOOLEAN DeleteFile;
};

// The new name of a file renamed through its handle: FileNameLength bytes of FileName,
// which runs on past the structure's end.
struct FILE_RENAME_INFO {
    BOOLEAN ReplaceIfExists;
    HANDLE RootDirectory;
    DWORD FileNameLength;
    WCHAR FileName[1];
};

DWORD WINAPI GetLastError();
void WINAPI SetLastError(DWORD error);

// Only the Unicode forms of the file calls: the settings file's real name may lie in any
// folder, and a program that called an ANSI form would not build here. Names are UTF-16,
// taken as host paths (UTF-8). As on Windows, whoever runs the tests: a read-only file
// (no write bit) is not opened for writing, deleted on close or replaced by a move, and a
// hidden or system file is not overwritten by CREATE_ALWAYS without those attributes.
// Hidden and system are kept with the file (its inode) for the test's life. Share modes
// hold between the stand-in's own handles, as on Windows (a deletion too); a rename onto a
// file that any handle has open is refused with access denied, whatever the holder
// shares, as Microsoft documents for a rename that replaces, and a rename by name of a
// link moves the link itself. Names under fake::KernelState::volume_roots are Windows
// names (`\\?\D:\kaz7.ini`), taken as they are: a doubled separator after the root is
// an invalid name. As on Windows, an open follows a link unless it asks
// for the link itself (FILE_FLAG_OPEN_REPARSE_POINT), so CREATE_ALWAYS and
// delete-on-close act on the link's target; a folder opens only with
// FILE_FLAG_BACKUP_SEMANTICS; a link that leads nowhere has attributes (the reparse bit)
// but opens as not there. fake::KernelState::links_followed plays Wine instead.
HANDLE WINAPI CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                          DWORD creation, DWORD flags, HANDLE template_file);
DWORD WINAPI GetFileSize(HANDLE file, LPDWORD size_high);
BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD to_read, LPDWORD read,
                     LPOVERLAPPED overlapped);
BOOL WINAPI CloseHandle(HANDLE object);
BOOL WINAPI MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);
BOOL WINAPI DeleteFileW(LPCWSTR name);
DWORD WINAPI GetFileAttributesW(LPCWSTR name);
BOOL WINAPI SetFileAttributesW(LPCWSTR name, DWORD attributes);
// The host's own full path of the open file, links followed; under one of
// fake::KernelState::volume_roots, the Windows name, a root with its separator.
DWORD WINAPI GetFinalPathNameByHandleW(HANDLE file, LPWSTR path, DWORD size, DWORD flags);
// Attributes (the reparse bit for a link held as itself), links and identity of the open
// file.
BOOL WINAPI GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* info);
// FileDispositionInfo (the handle needs DELETE access; a read-only file is refused),
// FileBasicInfo's attributes (FILE_WRITE_ATTRIBUTES) and FileRenameInfo (DELETE access;
// the open file itself moves, wherever its name now is, under the refusals of a rename). The name
// deleted on close is the one the handle was opened by, or a link's target where the open followed
// it.
BOOL WINAPI SetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS info_class,
                                       LPVOID info, DWORD size);
BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD to_write, LPDWORD written,
                      LPOVERLAPPED overlapped);
DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, LONG* distance_high, DWORD method);
BOOL WINAPI SetEndOfFile(HANDLE file);
BOOL WINAPI FlushFileBuffers(HANDLE file);
// Recorded, never slept: host tests don't wait.
void WINAPI Sleep(DWORD milliseconds);

// Code page 932 only. Unlike Windows, bytes that are no code page 932 text are always
// refused (ERROR_NO_UNICODE_TRANSLATION), whether MB_ERR_INVALID_CHARS is given or not.
int WINAPI MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR text, int length, LPWSTR wide,
                               int wide_size);
