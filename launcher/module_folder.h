// Where the launcher lives: its own folder, whatever the current directory was when it
// was started. Kept in UTF-16, as the system names it, so that a folder name may hold any
// character whatever the system's ANSI code page.
#pragma once

#include <cstddef>

#include "platform.h"

// The length of the folder part of a program path, closing separator included (the
// length of "C:\Games\KAZ7\" for "C:\Games\KAZ7\config.exe").
size_t FolderLength(const WCHAR* path);

// The folder of the running program, with its closing separator, however long its path.
// Held on the heap for the object's life.
class ModuleFolder {
  public:
    ModuleFolder();
    ~ModuleFolder();
    ModuleFolder(const ModuleFolder&) = delete;
    ModuleFolder& operator=(const ModuleFolder&) = delete;

    // Empty when the system can't tell the program's path.
    const WCHAR* Path() const;

  private:
    WCHAR* path_;
};
