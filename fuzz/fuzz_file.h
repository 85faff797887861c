// The fuzz input as a settings file on disk, since the reader opens files by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes the bytes to this process's scratch file and returns its path.
const std::string& FuzzFile(const uint8_t* bytes, size_t size);
// A second scratch path, for what a save writes.
const std::string& FuzzSavePath();
