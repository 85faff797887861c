// Where the launcher lives: its own folder, whatever the current directory was when it
// was started.
#pragma once

#include <cstddef>

// The length of the folder part of a program path, closing separator included (the
// length of "C:\Games\KAZ7\" for "C:\Games\KAZ7\config.exe"). The path is in the ANSI
// code page 932, where the second byte of a double-byte character may be the byte of
// "\" and is no separator.
size_t FolderLength(const char* path);

// The folder of the running program, with its closing separator, however long its path.
// Held on the heap for the object's life.
class ModuleFolder {
  public:
    ModuleFolder();
    ~ModuleFolder();
    ModuleFolder(const ModuleFolder&) = delete;
    ModuleFolder& operator=(const ModuleFolder&) = delete;

    // Empty when the system can't tell the program's path.
    const char* Path() const { return path_ ? path_ : ""; }

  private:
    char* path_;
};
