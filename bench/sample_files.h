// The settings files every benchmark reads: the file the launcher itself writes, a
// 64-line file as the game might leave it, and that file repeated to 1 MiB.
#pragma once

#include <string>

struct SampleFile {
    const char* name;
    std::string bytes;
};

// Made once, in a scratch folder that becomes the current directory, as for the launcher.
const SampleFile* SampleFiles();  // kSampleFileCount entries
constexpr int kSampleFileCount = 3;

// The scratch folder (on a memory file system when there is one, so a save's forced
// write measures the program and not the disk).
const std::string& ScratchFolder();
