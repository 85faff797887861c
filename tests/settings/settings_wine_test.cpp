// The settings file on the real platform: what the host stand-in can't show, namely
// how Windows (or Wine) itself treats read-only and locked files.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform.h"

#include "files/save_lock.h"
#include "sample_records.h"
#include "settings/mox_ini.h"
#include "tests/support/check.h"
#include "tests/support/sample_files.h"
#include "tests/support/windows_files.h"

namespace {

const std::string kHighFile = samples::HighFile();
// The player's file already in place, which a refused save must leave as it is.
const std::string kOldFile = samples::PlayerFile();

// The settings calls take the file's name in the ANSI code page, as the launcher gives it;
// the test's own file calls go through the shared Unicode helpers.
std::wstring Wide(const std::string& path) {
    return files::Decode(CP_ACP, path);
}

std::string ReadAll(const std::string& path) {
    std::string bytes;
    return files::ReadBytes(Wide(path), &bytes) ? bytes : "<missing>";
}

void WriteAll(const std::string& path, const std::string& bytes) {
    CHECK(files::WriteBytes(Wide(path), bytes), "%s written", path.c_str());
}

bool Exists(const std::string& path) {
    return files::FileExists(Wide(path));
}

MoxIni HighRecord() {
    return RecordToSave(samples::SavedSettings());
}

std::string MakeFolder() {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    char name[MAX_PATH];
    std::snprintf(name, sizeof name, "%skaz7-settings-%lu", temp,
                  static_cast<unsigned long>(GetCurrentProcessId()));
    CreateDirectoryA(name, nullptr);
    return name;
}

void SavesAndReplaces(const std::string& dir) {
    const std::string path = dir + "\\kaz7.ini";
    WriteAll(path, kOldFile);
    MoxIni ini = HighRecord();
    CHECK(ini.SaveIni(path.c_str()) == 0);
    CHECK_TEXT(ReadAll(path), kHighFile);
    CHECK(!Exists(path + ".new"));
    MoxIni back;
    CHECK(back.LoadIni(path.c_str(), "KAZ7") == 0);
    CHECK(std::memcmp(back.PAD_BUTTON, ini.PAD_BUTTON, 4 * 4 * 3) == 0);
}

void ReadOnlyFileIsKept(const std::string& dir) {
    const std::string path = dir + "\\kaz7.ini";
    WriteAll(path, kOldFile);
    CHECK(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    MoxIni ini = HighRecord();
    const DWORD started = GetTickCount();
    CHECK(ini.SaveIni(path.c_str()) == 1);
    // Read-only stays read-only: refused at once, without waiting for it to change.
    const DWORD took = GetTickCount() - started;
    CHECK(took < 500, "refused after %lu ms", took);
    CHECK_TEXT(ReadAll(path), kOldFile);
    CHECK(!Exists(path + ".new"));
    // Reading a read-only file is fine.
    MoxIni back;
    CHECK(back.LoadIni(path.c_str(), "KAZ7") == 0);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

void LockedFileIsKept(const std::string& dir) {
    const std::string path = dir + "\\kaz7.ini";
    WriteAll(path, kOldFile);
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    CHECK(held != INVALID_HANDLE_VALUE);
    MoxIni ini = HighRecord();
    CHECK(ini.SaveIni(path.c_str()) == 1);
    // The reader can't open it either, and says so with a cleared record: a file that is
    // there, not a missing one.
    MoxIni back;
    std::memset(&back, 0x5A, sizeof back);
    CHECK(back.LoadIni(path.c_str(), "KAZ7") == LOAD_INI_UNREADABLE);
    CHECK(back.VER[0] == 0 && back.PAD_BUTTON[PAD_A][DEVICE_JOYSTICK1] == 0);
    CloseHandle(held);
    CHECK_TEXT(ReadAll(path), kOldFile);
    CHECK(!Exists(path + ".new"));
}

// Another program reading the file and sharing it, as a sync client, an editor or the
// game does: the reader reads it all the same.
void SharingReaderDoesNotHideTheFile(const std::string& dir) {
    const std::string path = dir + "\\kaz7.ini";
    WriteAll(path, kOldFile);
    const DWORD shares[] = {FILE_SHARE_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE};
    for (DWORD share : shares) {
        const check::Context context("held, sharing " + std::to_string(share));
        HANDLE held = CreateFileW(Wide(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        CHECK(held != INVALID_HANDLE_VALUE);
        MoxIni back;
        const DWORD started = GetTickCount();
        CHECK(back.LoadIni(path.c_str(), "KAZ7") == LOAD_INI_READ);
        CHECK(GetTickCount() - started < 500, "read without waiting for the holder");
        CHECK(back.PLAYER_PAD[1] == RecordToSave(samples::PlayerSettings()).PLAYER_PAD[1]);
        CloseHandle(held);
    }
}

struct DelayedClose {
    HANDLE file;
    DWORD after_ms;
};

DWORD WINAPI CloseLater(void* context) {
    const DelayedClose* close = static_cast<const DelayedClose*>(context);
    Sleep(close->after_ms);
    CloseHandle(close->file);
    return 0;
}

// A scanner reading the file for a moment: the save waits for it and goes through.
void FileHeldForAMomentIsSaved(const std::string& dir) {
    const std::string path = dir + "\\kaz7.ini";
    WriteAll(path, kOldFile);
    DelayedClose holder = {CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr),
                           300};
    CHECK(holder.file != INVALID_HANDLE_VALUE);
    HANDLE thread = CreateThread(nullptr, 0, CloseLater, &holder, 0, nullptr);
    CHECK(thread != nullptr);
    const DWORD started = GetTickCount();
    MoxIni ini = HighRecord();
    CHECK(ini.SaveIni(path.c_str()) == 0);
    const DWORD took = GetTickCount() - started;
    CHECK(took >= 250, "saved after %lu ms, before the holder let go", took);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CHECK_TEXT(ReadAll(path), kHighFile);
    CHECK(!Exists(path + ".new") && !Exists(path + ".lck"));
}

struct Ender {
    HANDLE process;
    DWORD after_ms;
};

DWORD WINAPI EndLater(LPVOID parameter) {
    const Ender* ender = static_cast<const Ender*>(parameter);
    Sleep(ender->after_ms);
    TerminateProcess(ender->process, 0xDEAD);
    return 0;
}

// Another launcher in the middle of its save (here a process holding the save lock) that
// is ended by force after 1.5 s, longer than a passing holder is waited for: the save waits
// for it, its lock goes with its handles, and the save goes through.
void SaveLockOfAKilledLauncherGoes(const std::string& dir, const char* program) {
    const std::string path = dir + "\\kaz7.ini";
    const std::string lock = path + ".lck";
    WriteAll(path, kOldFile);
    std::string command = "\"" + std::string(program) + "\" hold-save-lock \"" + lock + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION holder = {};
    CHECK(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                         &startup, &holder));
    if (!holder.hProcess) return;
    for (int i = 0; i < 1000 && !Exists(lock); ++i) Sleep(10);
    CHECK(Exists(lock));
    Ender ender = {holder.hProcess, 1500};
    HANDLE thread = CreateThread(nullptr, 0, EndLater, &ender, 0, nullptr);
    CHECK(thread != nullptr);
    MoxIni ini = HighRecord();
    const DWORD started = GetTickCount();
    CHECK(ini.SaveIni(path.c_str()) == 0);
    const DWORD waited = GetTickCount() - started;
    CHECK(waited >= 1400, "saved after %lu ms, before the other launcher ended", waited);
    if (thread) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    WaitForSingleObject(holder.hProcess, INFINITE);
    CloseHandle(holder.hProcess);
    CloseHandle(holder.hThread);
    CHECK_TEXT(ReadAll(path), kHighFile);
    CHECK(!Exists(path + ".new") && !Exists(lock));
}

}  // namespace

int main(int argc, char** argv) {
    // The stand-in for another launcher in the middle of its save.
    if (argc == 3 && std::strcmp(argv[1], "hold-save-lock") == 0) {
        BusyRetry retry;
        DWORD error = 0;
        bool blocked = false;
        if (TakeSaveLock(Wide(argv[2]).c_str(), retry, &error, &blocked) == INVALID_HANDLE_VALUE) {
            return 1;
        }
        Sleep(INFINITE);
    }
    const std::string dir = MakeFolder();
    SavesAndReplaces(dir);
    ReadOnlyFileIsKept(dir);
    LockedFileIsKept(dir);
    SharingReaderDoesNotHideTheFile(dir);
    FileHeldForAMomentIsSaved(dir);
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    SaveLockOfAKilledLauncherGoes(dir, program);
    DeleteFileA((dir + "\\kaz7.ini").c_str());
    RemoveDirectoryA(dir.c_str());
    return check::Finish();
}
