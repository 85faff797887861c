// The life of the launcher: settle in the program's folder, load the settings (or the
// defaults), run the configuration dialog, and only after its start button save the
// settings and start the game.
#include <cstring>

#include "platform.h"

#include "dialog/config_dlg_proc.h"
#include "dialog/process_globals.h"
#include "dialog/show_text.h"
#include "launcher/launcher_texts.h"
#include "launcher/module_folder.h"
#include "launcher/save_turn.h"
#include "launcher/start_game.h"
#include "resources/resource_ids.h"
#include "settings/mox_ini.h"

namespace {
const char kIniFile[] = "kaz7.ini";
const char kVersion[] = "KAZ7";
const WCHAR kLineBreak[] = {'\n', 0};

// The dialog offers no Y, L and R for the joysticks: cleared, they never reach the file.
void ClearUnusedJoystickButtons(MoxIni& ini) {
    const int devices[] = {DEVICE_JOYSTICK1, DEVICE_JOYSTICK2};
    const int rows[] = {PAD_Y, PAD_L, PAD_R};
    for (int device : devices) {
        for (int row : rows) ini.PAD_BUTTON[row][device] = 0;
    }
}

// The launcher's exit code: 0 once the settings are saved and the game started. The
// folder's turn and the save's lock are kept until the game has read the file, so that a
// second launcher's save never has it open while the game reads it; never while a warning
// waits for the player.
int SaveAndStartGame(const WCHAR* folder) {
    ClearUnusedJoystickButtons(g_ini);
    SaveTurn turn(folder);
    if (g_ini.SaveIni(kIniFile) != 0) {
        turn.LetGo();
        ShowWarning(nullptr, kCannotWriteSettings);
        return -1;
    }
    const GameStart started = StartGame(folder, &turn);
    turn.LetGo();
    if (started == GameStart::kFailed) {
        ShowWarning(nullptr, kCannotStartGame);
        return -1;
    }
    return 0;
}

// Where the controllers' opening never ended, its thread may be stuck in a driver, even in
// a DLL's entry point holding the loader's lock. The normal end of the process runs every
// DLL's detach code under that lock and would wait for it for ever: a launcher that never
// ends, with no window. TerminateProcess, as Microsoft documents, ends the process without
// any DLL's detach code; by now nothing of the launcher's is left to finish (the settings
// file is saved and closed, the game started, and nothing is buffered for output).
void EndLeavingTheOpening(int exit_code) {
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exit_code));
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // "kaz7.ini" is always the one beside the program, wherever it was started from.
    const ModuleFolder folder;
    const bool in_own_folder = folder.Path()[0] != 0 && SetCurrentDirectoryW(folder.Path());
    OutputDebugStringW(folder.Path());
    OutputDebugStringW(kLineBreak);
    g_instance = instance;
    // Anywhere else "kaz7.ini" would be a file the game never reads: the player is told,
    // and no file is read or written.
    if (!in_own_folder) {
        ShowWarning(nullptr, kCannotOpenGameFolder);
        return -1;
    }

    // A file that is there but can't be read is the player's all the same: the defaults
    // the dialog would show, and the start button save over it, are not.
    const int loaded = g_ini.LoadIni(kIniFile, kVersion);
    if (loaded == LOAD_INI_UNREADABLE) {
        ShowWarning(nullptr, kCannotReadSettings);
        return -1;
    }
    if (loaded != LOAD_INI_READ) {
        g_ini.SetDefaultHigh();
        std::memcpy(g_ini.VER, kVersion, sizeof kVersion);
    }

    g_launch = 0;
    // A Unicode dialog shows its template's Japanese texts on a system of any language.
    DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_CONFIG), nullptr, ConfigDlgProc, 0);
    const int result = g_launch == 0 ? 0 : SaveAndStartGame(folder.Path());
    // Controllers still being opened when the dialog closed are let go once they are; the
    // game is already on its way, and a DirectInput that never returns keeps no launcher.
    if (!ReleaseControllersAfterDialog(kControllersWaitAfterDialogMs)) EndLeavingTheOpening(result);
    return result;
}
