// Files, folders and texts for the Windows test programs, all through the Unicode calls:
// a path holds its characters whatever the ANSI code page of the run.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace files {

bool WriteBytes(const std::wstring& path, const std::string& bytes);
// False when the file can't be read, e.g. because there is none. Reads beside a program
// that has the file open for writing.
bool ReadBytes(const std::wstring& path, std::string* bytes);
bool FileExists(const std::wstring& path);
// Removes `folder` (which ends with "\") and everything below it, read-only files too.
bool RemoveTree(const std::wstring& folder);
// Every file below `folder` (which ends with "\") whose name begins with `prefix`.
std::vector<std::wstring> FindFiles(const std::wstring& folder, const std::wstring& prefix);
// The names of the files and folders in `folder` (which ends with "\"), without "." and "..".
std::vector<std::wstring> Names(const std::wstring& folder);

// Command-line argument `index` (0: the program) as a Windows path: read in UTF-16, as an
// argv in the ANSI code page loses every character that code page lacks, and a Linux
// path (as ctest passes under Wine) made a path on drive Z:. Empty when there is none.
std::wstring PathArgument(int index);

// Texts between UTF-16 and the bytes of a code page.
std::wstring Decode(UINT code_page, const std::string& bytes);
std::string Encode(UINT code_page, const std::wstring& text);
// The launcher's texts are code page 932 bytes; windows show UTF-16.
inline std::wstring FromCp932(const std::string& bytes) {
    return Decode(932, bytes);
}
inline std::string ToCp932(const std::wstring& text) {
    return Encode(932, text);
}
// For names printed in messages and records the stub game writes.
inline std::wstring FromUtf8(const std::string& bytes) {
    return Decode(CP_UTF8, bytes);
}
inline std::string ToUtf8(const std::wstring& text) {
    return Encode(CP_UTF8, text);
}

}  // namespace files
