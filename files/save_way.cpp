#include "files/save_way.h"

#include "files/file_errors.h"

SaveWay ChooseSaveWay(const SaveSeen& seen) {
    if (seen.swap_impossible) return seen.file_there ? SaveWay::kInPlace : SaveWay::kRefuse;
    return seen.step_error == NO_ERROR ? SaveWay::kSwap : SaveWay::kRefuse;
}

bool SwapCantBeMade(DWORD error, bool blocked, const WCHAR* scratch_path) {
    return blocked || FolderRefusedNewFile(error, scratch_path) || NoRoom(error);
}
