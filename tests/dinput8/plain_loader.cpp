// Loads dinput8.dll by its bare name, the way a program that imports it does: the
// program's own folder is searched first. Exit code 0 when it loaded.
#include <windows.h>

int main() {
    return LoadLibraryW(L"dinput8.dll") != nullptr ? 0 : 1;
}
