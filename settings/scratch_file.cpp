#include "settings/scratch_file.h"

void ReclaimScratchFile(const WCHAR* path) {
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    const DWORD foreign = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    // Whether this worked shows in the open that follows.
    if (attributes & foreign) SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
}
