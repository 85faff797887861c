// Test controls of the kernel32 stand-in: fail chosen calls, shorten reads, and see
// every file call with its arguments and every handle still open.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform.h"

namespace fake {

struct CreateFileCall {
    std::string name;
    DWORD access;
    DWORD share;
    DWORD creation;
    DWORD flags;
};

// A rename: by name (MoveFileExW, with its flags) or through an open handle
// (SetFileInformationByHandle, `from` the name the handle was opened by).
struct RenameCall {
    std::string from;
    std::string to;
    DWORD flags;  // MoveFileExW's; through a handle: MOVEFILE_REPLACE_EXISTING where asked
    bool through_handle;
};

// Another program holding a file for a while: the next `calls` calls named by `call` (as
// in `file_events`, e.g. "open kaz7.ini" or "rename kaz7.ini.new kaz7.ini"; and "query
// kaz7.ini.lck" for GetFileAttributesW, which is not noted there) fail with `error`, as
// Windows answers them; -1 calls: all of them.
struct BusyFile {
    std::string call;
    DWORD error;
    int calls;
};

struct OpenFile {
    std::string path;
    bool delete_on_close;
    std::string delete_path;           // what delete-on-close removes: the name, or a link's target
    std::pair<uint64_t, uint64_t> id;  // device and inode
    DWORD access;
    DWORD share;
    bool link_itself;  // a link opened as itself
};

struct KernelState {
    // Faults a test can arm; reset_kernel() clears them.
    bool fail_get_file_size = false;
    long long file_size_override = -1;  // GetFileSize reports this instead; -1: the real size
    long read_limit = -1;               // ReadFile hands out at most this many bytes; -1: no limit
    bool fail_rename = false;           // every rename, by name or through a handle, fails
    DWORD rename_error = ERROR_ACCESS_DENIED;
    std::vector<BusyFile> busy;
    bool fail_flush_file_buffers = false;
    long short_write = -1;      // a WriteFile writes this many bytes and fails (once)...
    int short_write_after = 0;  // ...after this many more have written in full
    // Another program's turn after each call noted in `file_events`, with its event.
    std::function<void(const std::string& event)> after_event;
    // A host folder the system names by a Windows name (`\\?\D:\` for a drive's root,
    // `\\?\UNC\server\share\`, `\\?\C:\Games`), in UTF-8: the folder's final name is
    // that name as it is, a file in it the name and its own, with one separator.
    std::string volume_folder;
    std::string volume_name;
    // Called after each WriteFile and SetEndOfFile that changed a file: what a launcher
    // ended right there would leave.
    std::function<void()> after_change;
    bool fail_read_file = false;        // ReadFile refuses (access denied), reads nothing
    bool fail_final_path = false;       // GetFinalPathNameByHandleW knows no name
    bool fail_set_end_of_file = false;  // SetEndOfFile refuses, as on a full disk
    // A folder (host path) that takes no new files, as for a user without the right to
    // add to it: creating, renaming into or out of it and deleting in it are refused with
    // access denied; its files may still be written.
    std::string no_new_files_in;
    bool no_code_page_932 = false;  // MultiByteToWideChar: a system without its tables
    // Links as Wine has them: FILE_FLAG_OPEN_REPARSE_POINT is ignored (an open always
    // follows a link), no reparse bit, a link that leads nowhere is not there at all, and a
    // rename by name moves the file a link at its source leads to.
    bool links_followed = false;

    // What the code did.
    std::vector<CreateFileCall> create_file_calls;
    std::vector<RenameCall> rename_calls;
    int read_file_calls = 0;
    int open_handles = 0;
    DWORD last_error = 0;
    std::vector<DWORD> sleeps;
    // "open", "close", "move" (by name), "rename" (through a handle), "dispose", "delete"
    // and "attributes" with the last part of each path, in order.
    std::vector<std::string> file_events;
    std::map<HANDLE, OpenFile> open_files;
    // Hidden and system, which a host file can't carry, by device and inode.
    std::map<std::pair<uint64_t, uint64_t>, DWORD> dos_attributes;
};

KernelState& kernel();
void reset_kernel();

}  // namespace fake
