// Stands in for the game: notes where and how it was started in "started.txt" beside
// itself (current directory on the first line, command line on the second), then ends.
#include <windows.h>

#include <cstdio>
#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char record[4 * MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, record, sizeof record);
    if (length == 0 || length >= sizeof record) return 1;
    char* name = std::strrchr(record, '\\');
    if (!name) return 1;
    std::strcpy(name + 1, "started.txt");

    char directory[4 * MAX_PATH];
    if (GetCurrentDirectoryA(sizeof directory, directory) == 0) directory[0] = '\0';
    // Appended, so that a second start shows as a second pair of lines.
    FILE* out = std::fopen(record, "ab");
    if (!out) return 1;
    std::fprintf(out, "%s\n%s\n", directory, GetCommandLineA());
    return std::fclose(out) == 0 ? 0 : 1;
}
