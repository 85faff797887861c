// What the player made of "kaz7.ini" outlives the launcher's saves: hidden and system
// stay, a link to a file elsewhere stays a link with its target saved. And the save's own
// files beside it, left read-only or hidden by a copy or a backup, neither block a save
// nor pass their attributes on. Run as an unprivileged user, for whom read-only holds.
#include <cstdio>
#include <string>
#include <vector>

#include "cases.h"
#include "dialog_controls.h"
#include "dialog_reading.h"
#include "run_checks.h"
#include "tests/support/check.h"
#include "tests/support/sample_files.h"
#include "tests/support/windows_files.h"
#include "unix_side.h"

namespace reliability {

namespace {

const DWORD kForeign = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

void KeepsAttributes(const Programs& programs, const std::string& old_file) {
    struct Case {
        const char* name;
        DWORD attributes;
    };
    const Case cases[] = {{"hidden kaz7.ini, two saves", FILE_ATTRIBUTE_HIDDEN},
                          {"system kaz7.ini, two saves", FILE_ATTRIBUTE_SYSTEM}};
    for (const Case& c : cases) {
        const check::Context context(c.name);
        const int failures_before = check::Failures();
        LauncherRun run(programs, &old_file);
        if (run.Ready() &&
            CHECK(SetFileAttributesW(run.IniPath().c_str(), c.attributes), "attribute set") &&
            CHECK(GetFileAttributesW(run.IniPath().c_str()) & c.attributes,
                  "Wine keeps the attribute on this file system")) {
            for (int save = 0; save < 2; ++save) {
                const check::Context round("save " + std::to_string(save + 1));
                SaveOnce(run, run.IniPath());
                const DWORD now = GetFileAttributesW(run.IniPath().c_str());
                CHECK((now & kForeign) == c.attributes, "attributes after the save: %#lx",
                      static_cast<unsigned long>(now));
            }
        }
        ReportCase("player\'s file", c.name, failures_before, run);
    }
}

void ReclaimsLeftOvers(const Programs& programs, const std::string& old_file) {
    struct Case {
        const char* name;
        const wchar_t* file;
        DWORD attributes;
    };
    const Case cases[] = {
        {"read-only kaz7.ini.new left behind, two saves", L"kaz7.ini.new", FILE_ATTRIBUTE_READONLY},
        {"hidden kaz7.ini.new left behind, two saves", L"kaz7.ini.new", FILE_ATTRIBUTE_HIDDEN},
        {"read-only kaz7.ini.lck left behind, two saves", L"kaz7.ini.lck", FILE_ATTRIBUTE_READONLY},
        {"hidden kaz7.ini.lck left behind, two saves", L"kaz7.ini.lck", FILE_ATTRIBUTE_HIDDEN},
    };
    for (const Case& c : cases) {
        const check::Context context(c.name);
        const int failures_before = check::Failures();
        LauncherRun run(programs, &old_file);
        const std::wstring left = run.Folder().Game() + c.file;
        if (run.Ready() && CHECK(files::WriteBytes(left, "left behind"), "left-over written") &&
            CHECK(SetFileAttributesW(left.c_str(), c.attributes), "its attribute set") &&
            CHECK(GetFileAttributesW(left.c_str()) & c.attributes, "the attribute holds")) {
            for (int save = 0; save < 2; ++save) {
                const check::Context round("save " + std::to_string(save + 1));
                SaveOnce(run, run.IniPath());
                const DWORD now = GetFileAttributesW(run.IniPath().c_str());
                CHECK((now & kForeign) == 0, "kaz7.ini's own attributes: %#lx",
                      static_cast<unsigned long>(now));
            }
        }
        ReportCase("player\'s file", c.name, failures_before, run);
    }
}

// A link made on the Linux side, which Wine shows as a plain file.
void KeepsALink(const Programs& programs, const std::string& old_file) {
    const char* const name = "kaz7.ini a link to a file in another folder";
    const check::Context context(name);
    const int failures_before = check::Failures();
    LauncherRun run(programs, nullptr);
    const std::wstring target_folder = run.Folder().Root() + L"elsewhere-settings\\";
    const std::wstring target = target_folder + L"kaz7-settings.ini";
    const std::wstring mark = run.Folder().Root() + L"link-checked";
    const std::string link = UnixPath(run.IniPath());
    auto is_link = [&] {
        DeleteFileW(mark.c_str());
        return RunUnixUntil("/bin/sh -c \"test -L '" + link + "' && touch '" +
                                UnixPath(run.Folder().Root()) + "link-checked'\"",
                            [&] { return files::FileExists(mark); });
    };
    if (run.Ready() && CHECK(CreateDirectoryW(target_folder.c_str(), nullptr), "target folder") &&
        CHECK(files::WriteBytes(target, old_file), "target written") &&
        CHECK(!link.empty(), "the Linux path of kaz7.ini") &&
        CHECK(RunUnixUntil("/bin/sh -c \"ln -s '" + UnixPath(target) + "' '" + link + "'\"",
                           [&] { return files::FileExists(run.IniPath()); }),
              "the link made") &&
        CHECK(is_link(), "kaz7.ini is a link before the save")) {
        const std::string saved = SaveOnce(run, target);
        CHECK(!saved.empty() && saved != old_file, "the dialog's settings differ from the file");
        CHECK(is_link(), "kaz7.ini is still a link after the save");
        std::string through_link;
        CHECK(files::ReadBytes(run.IniPath(), &through_link) && through_link == saved,
              "the link reads the new settings");
        const std::vector<std::wstring> beside_target = files::Names(target_folder);
        CHECK(beside_target.size() == 1, "nothing left beside the target: %d files",
              static_cast<int>(beside_target.size()));
    }
    DeleteFileW(mark.c_str());
    ReportCase("player\'s file", name, failures_before, run);
}

// The save's own names made into what the player or another program may leave there: a
// link (made on the Linux side, which Wine follows), a hard link, a folder. The file they
// lead to is untouched, and the save is made: through the swap where the name could be
// removed (of a hard link only that name goes), or by rewriting kaz7.ini in place.
void ScratchNamesLeadNowhere(const Programs& programs, const std::string& old_file) {
    enum Kind { kLink, kHardLink, kFolder };
    struct Case {
        const char* name;
        const char* scratch;
        Kind kind;
        bool to_kaz7_ini;  // else to another program's file beside the game folder
        bool stays;        // the name can't be removed
    };
    const Case cases[] = {
        {"kaz7.ini.lck a link to another file", "kaz7.ini.lck", kLink, false, true},
        {"kaz7.ini.new a link to another file", "kaz7.ini.new", kLink, false, true},
        {"kaz7.ini.lck a hard link to another file", "kaz7.ini.lck", kHardLink, false, false},
        {"kaz7.ini.new a hard link to another file", "kaz7.ini.new", kHardLink, false, false},
        {"kaz7.ini.lck a folder", "kaz7.ini.lck", kFolder, false, true},
        {"kaz7.ini.new a folder", "kaz7.ini.new", kFolder, false, true},
        {"kaz7.ini.lck a link to kaz7.ini", "kaz7.ini.lck", kLink, true, true},
    };
    const std::string other_text = "another program's file\r\n";
    for (const Case& c : cases) {
        const check::Context context(c.name);
        const int failures_before = check::Failures();
        LauncherRun run(programs, &old_file);
        const std::wstring other = run.Folder().Root() + L"other-program.txt";
        const std::wstring scratch = run.Folder().Game() + files::FromUtf8(c.scratch);
        const std::string target = UnixPath(c.to_kaz7_ini ? run.IniPath() : other);
        const std::string command = c.kind == kLink ? "ln -s" : "ln";
        bool made = run.Ready() && CHECK(files::WriteBytes(other, other_text), "other file");
        if (made && c.kind == kFolder) {
            made = CHECK(CreateDirectoryW(scratch.c_str(), nullptr), "the folder made");
        } else if (made) {
            made = CHECK(!target.empty(), "Linux paths") &&
                   CHECK(RunUnixUntil("/bin/sh -c \"" + command + " '" + target + "' '" +
                                          UnixPath(scratch) + "'\"",
                                      [&] { return files::FileExists(scratch); }),
                         "the link made");
        }
        if (made) {
            SaveOnce(run, run.IniPath(), c.stays ? c.scratch : nullptr);
            std::string other_now;
            CHECK(files::ReadBytes(other, &other_now) && other_now == other_text,
                  "the other file untouched");
        }
        // A link is removed on the Linux side: Wine's DeleteFileW would delete its target.
        if (made && c.kind != kFolder) {
            RunUnixUntil("/bin/rm -f '" + UnixPath(scratch) + "'",
                         [&] { return !files::FileExists(scratch); });
        }
        DeleteFileW(other.c_str());
        ReportCase("player\'s file", c.name, failures_before, run);
    }
}

}  // namespace

void PlayerFile(const Programs& programs) {
    const std::string old_file = samples::PlayerFile();
    KeepsAttributes(programs, old_file);
    ReclaimsLeftOvers(programs, old_file);
    KeepsALink(programs, old_file);
    ScratchNamesLeadNowhere(programs, old_file);
}

}  // namespace reliability
