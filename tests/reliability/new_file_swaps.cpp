// Another Windows program that, while the launcher saves, keeps trying to put a hard link to
// a file of its own under the name of the launcher's new file, "kaz7.ini.new" (deleting
// what stands there first, as any program may where the name is not held). Whatever lands
// when, "kaz7.ini" must afterwards be the launcher's own new file, a file of one name, and
// the other program's file must be where it was, as it was.
#include <windows.h>

#include <cstdio>
#include <string>

#include "cases.h"
#include "dialog_controls.h"
#include "dialog_reading.h"
#include "game_read.h"
#include "random_player.h"
#include "run_checks.h"
#include "tests/support/check.h"
#include "tests/support/sample_files.h"
#include "tests/support/windows_files.h"

namespace reliability {

namespace {

const char kOtherFile[] = "another program's file\r\n";

// The other program: a thread of the driver's, swapping the name as fast as the system lets
// it until told to stop.
struct Swapper {
    std::wstring new_path;
    std::wstring other_path;
    volatile LONG stop = 0;
    LONG swaps = 0;  // links put under the name
};

DWORD WINAPI SwapNewFileName(LPVOID parameter) {
    Swapper* swapper = static_cast<Swapper*>(parameter);
    while (InterlockedCompareExchange(&swapper->stop, 0, 0) == 0) {
        // Where the launcher holds its new file, neither call gets through.
        if (DeleteFileW(swapper->new_path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) {
            if (CreateHardLinkW(swapper->new_path.c_str(), swapper->other_path.c_str(), nullptr)) {
                InterlockedIncrement(&swapper->swaps);
            }
        }
    }
    return 0;
}

// The identity of the file at `path`, and its number of names; false when it can't be had.
bool Identity(const std::wstring& path, BY_HANDLE_FILE_INFORMATION* info) {
    HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileInformationByHandle(file, info) != 0;
    CloseHandle(file);
    return ok;
}

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

// One save with the other program at work. True when a link of its stood under the name at
// some moment of the save.
void Round(const Programs& programs, RandomPlayer& player, int* swapped_rounds) {
    const std::string old_file = samples::PlayerFile();
    LauncherRun run(programs, &old_file);
    // Beside the game folder, on the same disk: a hard link needs that, and the game folder
    // itself must hold nothing of the test's.
    const std::wstring other = run.Folder().Root() + L"other.ini";
    BY_HANDLE_FILE_INFORMATION other_before = {};
    if (!run.Ready() || !CHECK(files::WriteBytes(other, kOtherFile), "the other file written") ||
        !CHECK(Identity(other, &other_before), "the other file's identity") || !run.Open()) {
        return;
    }
    for (unsigned i = 0, n = 1 + player.Below(3); i < n; ++i) player.SetCheckBox(run.Session());
    DialogReading reading = ReadDialog(run.Session(), 0, 0);
    CHECK(reading.warning == nullptr, "the dialog is ready to start");
    const std::string expected = samples::FileText(reading.saved);

    Swapper swapper;
    swapper.new_path = run.NewIniPath();
    swapper.other_path = other;
    HANDLE thread = CreateThread(nullptr, 0, SwapNewFileName, &swapper, 0, nullptr);
    if (!CHECK(thread != nullptr, "the other program runs")) return;
    run.Session().PressLater(kStart);
    DWORD exit_code = 1;
    const bool ended = run.WaitForExit(&exit_code);
    InterlockedExchange(&swapper.stop, 1);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    // The other program's own link, left once the launcher was done with the name.
    BY_HANDLE_FILE_INFORMATION left = {};
    if (Identity(run.NewIniPath(), &left) && SameFile(left, other_before)) {
        DeleteFileW(run.NewIniPath().c_str());
    }
    if (swapper.swaps > 0) ++*swapped_rounds;

    if (ended) CHECK_NUM(exit_code, 0);
    std::string now;
    CHECK(files::ReadBytes(run.IniPath(), &now), "kaz7.ini there");
    CHECK(e2e::IsSavedText(now, expected), "kaz7.ini is the launcher's new file: \"%s\"",
          check::Printable(now).c_str());
    BY_HANDLE_FILE_INFORMATION ini = {};
    if (CHECK(Identity(run.IniPath(), &ini), "kaz7.ini's identity")) {
        CHECK(!SameFile(ini, other_before), "kaz7.ini is the other program's file");
        CHECK_NUM(ini.nNumberOfLinks, 1ul);
    }
    std::string other_now;
    CHECK(files::ReadBytes(other, &other_now) && other_now == kOtherFile,
          "the other file where it was, as it was: \"%s\"", check::Printable(other_now).c_str());
    BY_HANDLE_FILE_INFORMATION other_after = {};
    CHECK(Identity(other, &other_after) && SameFile(other_after, other_before),
          "the other file is the same file");
    CHECK(run.StrayFiles().empty(), "no stray file, found: %s", Joined(run.StrayFiles()).c_str());
    CHECK(run.GameStarted(true), "the game started");
    run.Session().WaitForChildren(kTimeoutMs);
}

}  // namespace

void NewFileSwaps(const Programs& programs, unsigned seed, int count) {
    RandomPlayer player(seed);
    int swapped_rounds = 0;
    for (int i = 0; i < count; ++i) {
        const check::Context context(check::Format("round %d", i));
        const int failures_before = check::Failures();
        Round(programs, player, &swapped_rounds);
        if (check::Failures() != failures_before) std::printf("round %d: FAILED\n", i);
        std::fflush(stdout);
    }
    std::printf("new file swapped for a hard link: %d rounds from seed %u\n", count, seed);
    std::printf("  %5d rounds where the other program's link stood under kaz7.ini.new\n",
                swapped_rounds);
    std::fflush(stdout);
}

}  // namespace reliability
