#include "fake_kernel.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fake_code_page.h"
#include "fake_thread.h"

namespace fake {

namespace {
KernelState g_kernel;

// Handles are file descriptors moved away from the small integers, so a confusion of
// the two shows up in a test.
constexpr intptr_t kHandleBase = 0x1000;

HANDLE HandleFromFd(int fd) {
    return reinterpret_cast<HANDLE>(kHandleBase + fd);
}
int FdFromHandle(HANDLE h) {
    return static_cast<int>(reinterpret_cast<intptr_t>(h) - kHandleBase);
}

DWORD ErrorFromErrno(int e) {
    switch (e) {
        case ENOENT:
        case ENOTDIR:
            return ERROR_FILE_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return ERROR_ACCESS_DENIED;
        case ENOSPC:
        case EFBIG:
            return ERROR_HANDLE_DISK_FULL;
        case EEXIST:
            return ERROR_FILE_EXISTS;
        default:
            return ERROR_ACCESS_DENIED;
    }
}

std::string LastPart(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Plays back a holder armed in `busy` for the call `event`: true (with the error set)
// when the call is refused.
bool ScriptedRefusal(const std::string& event) {
    for (BusyFile& busy : g_kernel.busy) {
        if (busy.call != event || busy.calls == 0) continue;
        if (busy.calls > 0) --busy.calls;
        g_kernel.last_error = busy.error;
        return true;
    }
    return false;
}

// Notes a file call, then gives another program its turn.
void Note(const std::string& event) {
    g_kernel.file_events.push_back(event);
    if (g_kernel.after_event) g_kernel.after_event(event);
}

// Notes a file call, then plays back a holder armed for it.
bool RefusedAsBusy(const std::string& event) {
    Note(event);
    return ScriptedRefusal(event);
}
}  // namespace

KernelState& kernel() {
    return g_kernel;
}
void reset_kernel() {
    g_kernel = KernelState();
}

}  // namespace fake

using fake::g_kernel;

DWORD WINAPI GetLastError() {
    return g_kernel.last_error;
}
void WINAPI SetLastError(DWORD error) {
    g_kernel.last_error = error;
}

namespace fake {
namespace {
bool EndsInSeparator(const std::string& name) {
    return !name.empty() && name.back() == '\\';
}

// A UTF-16 name as the host path it stands for; empty when it is no UTF-16 text, or a
// name the system would refuse. A Windows separator in a name the product joined stands
// for the host's. A name under the volume's Windows name is taken as it is, as the system
// takes a name after `\\?\`: an empty part (a doubled separator) names nothing.
std::string HostName(LPCWSTR name) {
    std::string path;
    if (!name || !Utf16ToUtf8(name, &path)) return std::string();
    const std::string& volume = g_kernel.volume_name;
    if (!volume.empty() && path.compare(0, volume.size(), volume) == 0) {
        std::string rest = path.substr(volume.size());
        if (!EndsInSeparator(volume) && !rest.empty()) {
            if (rest[0] != '\\') return std::string();
            rest.erase(0, 1);
        }
        if (rest.empty()) return g_kernel.volume_folder;
        if (rest[0] == '\\' || rest.find("\\\\") != std::string::npos) return std::string();
        path = g_kernel.volume_folder + "/" + rest;
    }
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The name the system gives a host path: under the volume's folder, its Windows name.
std::string WindowsName(const std::string& host_path) {
    const std::string& folder = g_kernel.volume_folder;
    if (folder.empty() || host_path.compare(0, folder.size(), folder) != 0) return host_path;
    if (host_path.size() == folder.size()) return g_kernel.volume_name;
    if (host_path[folder.size()] != '/') return host_path;
    std::string rest = host_path.substr(folder.size() + 1);
    std::replace(rest.begin(), rest.end(), '/', '\\');
    return g_kernel.volume_name + (EndsInSeparator(g_kernel.volume_name) ? "" : "\\") + rest;
}

std::pair<uint64_t, uint64_t> FileId(const struct stat& st) {
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

constexpr DWORD kDataAccess = GENERIC_READ | GENERIC_WRITE | DELETE;

// Whether an open for `access` sharing `share` is refused by a handle already open on the
// file `id`, as Windows checks share modes (opens for attributes only are never refused).
bool ShareConflict(const std::pair<uint64_t, uint64_t>& id, DWORD access, DWORD share) {
    if ((access & kDataAccess) == 0) return false;
    for (const auto& open : g_kernel.open_files) {
        const OpenFile& other = open.second;
        if (other.id != id || (other.access & kDataAccess) == 0) continue;
        if (((access & GENERIC_READ) && !(other.share & FILE_SHARE_READ)) ||
            ((access & GENERIC_WRITE) && !(other.share & FILE_SHARE_WRITE)) ||
            ((access & DELETE) && !(other.share & FILE_SHARE_DELETE)) ||
            ((other.access & GENERIC_READ) && !(share & FILE_SHARE_READ)) ||
            ((other.access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE)) ||
            ((other.access & DELETE) && !(share & FILE_SHARE_DELETE))) {
            return true;
        }
    }
    return false;
}

// Whether a handle holds the file `id`, which keeps a rename from replacing it: Windows
// refuses to replace a file that is open (access denied, whatever the holder shares), and
// so does Wine.
bool HeldAgainstReplacing(const std::pair<uint64_t, uint64_t>& id) {
    for (const auto& open : g_kernel.open_files) {
        if (open.second.id == id) return true;
    }
    return false;
}

// Whether a handle open on the file `id` does not share deleting, which keeps its name
// from being deleted or renamed by another.
bool HeldAgainstDeleting(const std::pair<uint64_t, uint64_t>& id) {
    for (const auto& open : g_kernel.open_files) {
        const OpenFile& other = open.second;
        if (other.id == id && (other.access & kDataAccess) && !(other.share & FILE_SHARE_DELETE)) {
            return true;
        }
    }
    return false;
}

bool IsLink(const std::string& name) {
    struct stat st;
    return lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The file a name leads to, links followed; the name itself where that fails.
std::string Resolved(const std::string& name) {
    char real[PATH_MAX];
    return realpath(name.c_str(), real) ? std::string(real) : name;
}

// Where the open file `file` is now, as the host names it; empty once it is deleted.
std::string OpenFilePath(HANDLE file) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", FdFromHandle(file));
    char target[PATH_MAX];
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0) return std::string();
    const std::string path(target, static_cast<size_t>(length));
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() &&
        path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0) {
        return std::string();
    }
    return path;
}

bool WriteProtected(const struct stat& st) {
    return !S_ISDIR(st.st_mode) && !(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH));
}

// Whether `path` lies in the folder that takes no new files.
bool InClosedFolder(const std::string& path) {
    if (g_kernel.no_new_files_in.empty()) return false;
    const size_t slash = path.find_last_of("/\\");
    return slash != std::string::npos && path.substr(0, slash) == g_kernel.no_new_files_in;
}

DWORD& DosAttributes(const struct stat& st) {
    return g_kernel
        .dos_attributes[{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)}];
}
// What refuses a rename of `from` onto `to`, replacing it where `replace` says so, as
// Windows refuses it; NO_ERROR where nothing does.
DWORD RenameRefusal(const std::string& from, const std::string& to, bool replace) {
    if (to.empty()) return ERROR_INVALID_NAME;
    if (g_kernel.fail_rename) return g_kernel.rename_error;
    if (InClosedFolder(from) || InClosedFolder(to)) return ERROR_ACCESS_DENIED;
    struct stat target;
    if (lstat(to.c_str(), &target) == 0) {
        if (!replace) return ERROR_ALREADY_EXISTS;
        if (S_ISDIR(target.st_mode) || WriteProtected(target) ||
            HeldAgainstReplacing(FileId(target))) {
            return ERROR_ACCESS_DENIED;
        }
    }
    return NO_ERROR;
}

constexpr DWORD kDosOnly = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
}  // namespace
}  // namespace fake

HANDLE WINAPI CreateFileW(LPCWSTR wide_name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES,
                          DWORD creation, DWORD flags, HANDLE) {
    const std::string name = fake::HostName(wide_name);
    g_kernel.create_file_calls.push_back({name, access, share, creation, flags});
    // An open that asks for no access only names the file: no holder stands in its way.
    if (access == 0) {
        fake::Note("name " + fake::LastPart(name));
    } else if (fake::RefusedAsBusy("open " + fake::LastPart(name))) {
        return INVALID_HANDLE_VALUE;
    }
    if (name.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    const bool link_itself =
        (flags & FILE_FLAG_OPEN_REPARSE_POINT) && !g_kernel.links_followed && fake::IsLink(name);
    struct stat before;
    const bool exists =
        link_itself ? lstat(name.c_str(), &before) == 0 : stat(name.c_str(), &before) == 0;
    if (!exists && creation != OPEN_EXISTING && fake::InClosedFolder(name)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    if (exists && creation == CREATE_NEW) {
        SetLastError(ERROR_FILE_EXISTS);
        return INVALID_HANDLE_VALUE;
    }
    if (exists) {
        const bool writes = (access & GENERIC_WRITE) || (flags & FILE_FLAG_DELETE_ON_CLOSE);
        const DWORD dos = fake::DosAttributes(before);
        if ((writes && fake::WriteProtected(before)) ||
            (creation == CREATE_ALWAYS && (dos & ~flags & fake::kDosOnly) != 0)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        const DWORD asked = access | ((flags & FILE_FLAG_DELETE_ON_CLOSE) ? DELETE : 0);
        if (fake::ShareConflict(fake::FileId(before), asked, share)) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return INVALID_HANDLE_VALUE;
        }
    }
    int fd;
    if (link_itself) {
        fd = open(name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    } else if (exists && S_ISDIR(before.st_mode)) {
        // A folder opens only for its name and attributes, and only when asked for as one.
        if (!(flags & FILE_FLAG_BACKUP_SEMANTICS)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        fd = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } else {
        int mode =
            (access & GENERIC_WRITE) ? ((access & GENERIC_READ) ? O_RDWR : O_WRONLY) : O_RDONLY;
        if (creation == CREATE_ALWAYS) mode |= O_CREAT | O_TRUNC;
        if (creation == OPEN_ALWAYS) mode |= O_CREAT;
        if (creation == CREATE_NEW) mode |= O_CREAT | O_EXCL;
        fd = open(name.c_str(), mode | O_CLOEXEC, 0644);
    }
    if (fd < 0) {
        SetLastError(fake::ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    struct stat st;
    fstat(fd, &st);
    if (creation == CREATE_ALWAYS || creation == CREATE_NEW) {
        fake::DosAttributes(st) = flags & fake::kDosOnly;
    }
    ++g_kernel.open_handles;
    SetLastError(NO_ERROR);
    HANDLE handle = fake::HandleFromFd(fd);
    const bool delete_on_close = (flags & FILE_FLAG_DELETE_ON_CLOSE) != 0;
    if (delete_on_close) access |= DELETE;
    g_kernel.open_files[handle] = {
        name,  delete_on_close, link_itself ? name : fake::Resolved(name), fake::FileId(st), access,
        share, link_itself};
    return handle;
}

DWORD WINAPI GetFileSize(HANDLE file, LPDWORD size_high) {
    struct stat st;
    if (g_kernel.fail_get_file_size || fstat(fake::FdFromHandle(file), &st) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    uint64_t size = static_cast<uint64_t>(st.st_size);
    if (g_kernel.file_size_override >= 0) size = static_cast<uint64_t>(g_kernel.file_size_override);
    if (size_high) *size_high = static_cast<DWORD>(size >> 32);
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(size);
}

BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD to_read, LPDWORD read_count, LPOVERLAPPED) {
    ++g_kernel.read_file_calls;
    if (g_kernel.fail_read_file) {
        if (read_count) *read_count = 0;
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (g_kernel.read_limit >= 0 && to_read > static_cast<DWORD>(g_kernel.read_limit)) {
        to_read = static_cast<DWORD>(g_kernel.read_limit);
    }
    DWORD done = 0;
    char* out = static_cast<char*>(buffer);
    while (done < to_read) {
        ssize_t n = read(fake::FdFromHandle(file), out + done, to_read - done);
        if (n < 0) {
            if (read_count) *read_count = done;
            SetLastError(fake::ErrorFromErrno(errno));
            return FALSE;
        }
        if (n == 0) break;
        done += static_cast<DWORD>(n);
    }
    if (read_count) *read_count = done;
    return TRUE;
}

BOOL WINAPI CloseHandle(HANDLE object) {
    if (fake::CloseThreadHandle(object)) return TRUE;
    if (close(fake::FdFromHandle(object)) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const auto open = g_kernel.open_files.find(object);
    if (open != g_kernel.open_files.end()) {
        fake::Note("close " + fake::LastPart(open->second.path));
        if (open->second.delete_on_close) unlink(open->second.delete_path.c_str());
        g_kernel.open_files.erase(open);
    }
    --g_kernel.open_handles;
    return TRUE;
}

BOOL WINAPI MoveFileExW(LPCWSTR wide_from, LPCWSTR wide_to, DWORD flags) {
    std::string from = fake::HostName(wide_from);
    const std::string to = fake::HostName(wide_to);
    g_kernel.rename_calls.push_back({from, to, flags, false});
    if (fake::RefusedAsBusy("move " + fake::LastPart(from) + " " + fake::LastPart(to))) {
        return FALSE;
    }
    // Wine moves the file a link at the source leads to; Windows the link itself.
    if (g_kernel.links_followed) from = fake::Resolved(from);
    struct stat source;
    if (from.empty() || lstat(from.c_str(), &source) != 0) {
        SetLastError(from.empty() ? ERROR_INVALID_NAME : ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    if (fake::HeldAgainstDeleting(fake::FileId(source))) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    const DWORD refused = fake::RenameRefusal(from, to, (flags & MOVEFILE_REPLACE_EXISTING) != 0);
    if (refused != NO_ERROR) {
        SetLastError(refused);
        return FALSE;
    }
    if (rename(from.c_str(), to.c_str()) != 0) {
        SetLastError(fake::ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI DeleteFileW(LPCWSTR wide_name) {
    const std::string name = fake::HostName(wide_name);
    fake::Note("delete " + fake::LastPart(name));
    struct stat st;
    const bool exists = lstat(name.c_str(), &st) == 0;
    if (name.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return FALSE;
    }
    if ((exists && fake::WriteProtected(st)) || fake::InClosedFolder(name)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (exists && fake::HeldAgainstDeleting(fake::FileId(st))) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    if (unlink(name.c_str()) != 0) {
        SetLastError(fake::ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI GetFileAttributesW(LPCWSTR wide_name) {
    const std::string name = fake::HostName(wide_name);
    if (fake::ScriptedRefusal("query " + fake::LastPart(name))) return INVALID_FILE_ATTRIBUTES;
    if (name.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_FILE_ATTRIBUTES;
    }
    struct stat st;
    const bool link = !g_kernel.links_followed && fake::IsLink(name);
    if (stat(name.c_str(), &st) != 0) {
        // Windows shows a link that leads nowhere by its own attributes.
        if (link) return FILE_ATTRIBUTE_REPARSE_POINT;
        SetLastError(fake::ErrorFromErrno(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = fake::DosAttributes(st);
    if (link) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    // As Wine does: a file nobody may write is a read-only file.
    if (fake::WriteProtected(st)) attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

BOOL WINAPI SetFileAttributesW(LPCWSTR wide_name, DWORD attributes) {
    const std::string name = fake::HostName(wide_name);
    fake::Note("attributes " + fake::LastPart(name));
    struct stat st;
    if (stat(name.c_str(), &st) != 0) {
        SetLastError(fake::ErrorFromErrno(errno));
        return FALSE;
    }
    const mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY)
                            ? (st.st_mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH))
                            : (st.st_mode | S_IWUSR);
    if (chmod(name.c_str(), mode & 07777) != 0) {
        SetLastError(fake::ErrorFromErrno(errno));
        return FALSE;
    }
    fake::DosAttributes(st) = attributes & fake::kDosOnly;
    return TRUE;
}

DWORD WINAPI GetFinalPathNameByHandleW(HANDLE file, LPWSTR path, DWORD size, DWORD) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fake::FdFromHandle(file));
    char target[4096];
    const ssize_t length = readlink(link, target, sizeof target - 1);
    std::u16string wide;
    if (g_kernel.fail_final_path || length <= 0 ||
        !fake::Utf8ToUtf16(fake::WindowsName(std::string(target, static_cast<size_t>(length))),
                           &wide)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // Too small: the size needed, terminator included; otherwise the length without it.
    if (wide.size() >= size) return static_cast<DWORD>(wide.size() + 1);
    std::copy(wide.begin(), wide.end(), path);
    path[wide.size()] = 0;
    return static_cast<DWORD>(wide.size());
}

BOOL WINAPI GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* info) {
    struct stat st;
    if (fstat(fake::FdFromHandle(file), &st) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *info = BY_HANDLE_FILE_INFORMATION();
    DWORD attributes = fake::DosAttributes(st);
    if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (S_ISLNK(st.st_mode)) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    if (fake::WriteProtected(st) && !S_ISLNK(st.st_mode)) attributes |= FILE_ATTRIBUTE_READONLY;
    info->dwFileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    info->dwVolumeSerialNumber = static_cast<DWORD>(st.st_dev);
    info->nFileSizeLow = static_cast<DWORD>(st.st_size);
    info->nNumberOfLinks = static_cast<DWORD>(st.st_nlink);
    info->nFileIndexLow = static_cast<DWORD>(st.st_ino);
    info->nFileIndexHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_ino) >> 32);
    return TRUE;
}

BOOL WINAPI SetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS info_class,
                                       LPVOID info, DWORD size) {
    const auto open = g_kernel.open_files.find(file);
    struct stat st;
    if (open == g_kernel.open_files.end() || fstat(fake::FdFromHandle(file), &st) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    fake::OpenFile& handle = open->second;
    if (info_class == FileRenameInfo && size >= sizeof(FILE_RENAME_INFO)) {
        const FILE_RENAME_INFO* rename_info = static_cast<const FILE_RENAME_INFO*>(info);
        const std::u16string wide_to(rename_info->FileName,
                                     rename_info->FileNameLength / sizeof(WCHAR));
        const std::string to = fake::HostName(wide_to.c_str());
        const bool replace = rename_info->ReplaceIfExists != 0;
        g_kernel.rename_calls.push_back(
            {handle.path, to, replace ? static_cast<DWORD>(MOVEFILE_REPLACE_EXISTING) : 0u, true});
        // The open file itself, wherever its name is now.
        const std::string from = fake::OpenFilePath(file);
        if (fake::RefusedAsBusy("rename " + fake::LastPart(handle.path) + " " +
                                fake::LastPart(to))) {
            return FALSE;
        }
        DWORD refused = !(handle.access & DELETE) ? static_cast<DWORD>(ERROR_ACCESS_DENIED)
                                                  : fake::RenameRefusal(from, to, replace);
        if (refused == NO_ERROR && from.empty()) refused = ERROR_FILE_NOT_FOUND;
        if (refused == NO_ERROR && rename(from.c_str(), to.c_str()) != 0) {
            refused = fake::ErrorFromErrno(errno);
        }
        if (refused != NO_ERROR) {
            SetLastError(refused);
            return FALSE;
        }
        handle.path = to;
        handle.delete_path = to;
        return TRUE;
    }
    if (info_class == FileDispositionInfo && size >= sizeof(FILE_DISPOSITION_INFO)) {
        if (fake::RefusedAsBusy("dispose " + fake::LastPart(handle.path))) return FALSE;
        if (!(handle.access & DELETE) || (fake::WriteProtected(st) && !S_ISLNK(st.st_mode)) ||
            fake::InClosedFolder(handle.delete_path)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        handle.delete_on_close = static_cast<FILE_DISPOSITION_INFO*>(info)->DeleteFile != 0;
        return TRUE;
    }
    if (info_class == FileBasicInfo && size >= sizeof(FILE_BASIC_INFO)) {
        fake::Note("attributes " + fake::LastPart(handle.path));
        const DWORD attributes = static_cast<FILE_BASIC_INFO*>(info)->FileAttributes;
        if (!(handle.access & FILE_WRITE_ATTRIBUTES)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (attributes == 0 || handle.link_itself) return TRUE;
        const mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY)
                                ? (st.st_mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH))
                                : (st.st_mode | S_IWUSR);
        if (fchmod(fake::FdFromHandle(file), mode & 07777) != 0) {
            SetLastError(fake::ErrorFromErrno(errno));
            return FALSE;
        }
        fake::DosAttributes(st) = attributes & fake::kDosOnly;
        return TRUE;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD to_write, LPDWORD written, LPOVERLAPPED) {
    DWORD done = 0;
    const char* in = static_cast<const char*>(buffer);
    if (g_kernel.short_write >= 0 && g_kernel.short_write_after > 0) {
        --g_kernel.short_write_after;
    } else if (g_kernel.short_write >= 0) {
        const DWORD allowed = to_write < static_cast<DWORD>(g_kernel.short_write)
                                  ? to_write
                                  : static_cast<DWORD>(g_kernel.short_write);
        g_kernel.short_write = -1;
        const ssize_t n = allowed ? write(fake::FdFromHandle(file), in, allowed) : 0;
        if (written) *written = n > 0 ? static_cast<DWORD>(n) : 0;
        if (n > 0 && g_kernel.after_change) g_kernel.after_change();
        SetLastError(ERROR_HANDLE_DISK_FULL);
        return FALSE;
    }
    while (done < to_write) {
        ssize_t n = write(fake::FdFromHandle(file), in + done, to_write - done);
        if (n <= 0) {
            if (written) *written = done;
            SetLastError(n < 0 ? fake::ErrorFromErrno(errno) : ERROR_HANDLE_DISK_FULL);
            return FALSE;
        }
        done += static_cast<DWORD>(n);
    }
    if (written) *written = done;
    if (g_kernel.after_change) g_kernel.after_change();
    return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, LONG* distance_high, DWORD method) {
    if (distance_high != nullptr || method != FILE_BEGIN || distance < 0 ||
        lseek(fake::FdFromHandle(file), distance, SEEK_SET) < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    return static_cast<DWORD>(distance);
}

BOOL WINAPI SetEndOfFile(HANDLE file) {
    const int fd = fake::FdFromHandle(file);
    const off_t at = lseek(fd, 0, SEEK_CUR);
    if (g_kernel.fail_set_end_of_file || at < 0 || ftruncate(fd, at) != 0) {
        SetLastError(at < 0 ? ERROR_INVALID_HANDLE : ERROR_HANDLE_DISK_FULL);
        return FALSE;
    }
    if (g_kernel.after_change) g_kernel.after_change();
    return TRUE;
}

BOOL WINAPI FlushFileBuffers(HANDLE file) {
    if (g_kernel.fail_flush_file_buffers || fsync(fake::FdFromHandle(file)) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

void WINAPI Sleep(DWORD milliseconds) {
    g_kernel.sleeps.push_back(milliseconds);
}
