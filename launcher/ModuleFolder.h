// Where the launcher lives: its own folder, whatever the current directory was when it
// was started.
#pragma once

#include <string>

// The folder part of a program path, with its closing separator ("C:\Games\KAZ7\" for
// "C:\Games\KAZ7\config.exe"). The path is in the ANSI code page 932, where the second
// byte of a double-byte character may be the byte of "\" and is no separator.
std::string FolderOfPath(const char* path);

// The folder of the running program, however long its path. Empty when the system
// can't tell the program's path.
std::string ModuleFolder();
