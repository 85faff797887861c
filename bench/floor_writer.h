// The floor for a crash-safe save: the same bytes, already formatted, written with one
// fwrite to a temporary file, forced to disk and renamed over the target.
#pragma once

#include <string>

int SaveBytesSafely(const char* path, const std::string& bytes);
