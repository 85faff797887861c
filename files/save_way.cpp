#include "files/save_way.h"

SaveWay ChooseSaveWay(const SaveSeen& seen) {
    const bool swap_impossible = !seen.name_known || seen.scratch_blocked || seen.folder_refused ||
                                 seen.no_room || seen.writable_beside_holder;
    if (seen.file_there && swap_impossible) return SaveWay::kInPlace;
    if (seen.step_error == NO_ERROR && seen.name_known) return SaveWay::kSwap;
    return SaveWay::kRefuse;
}
