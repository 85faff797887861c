// Test controls of the user32 stand-in. It records the calls the program makes, with their
// arguments, plays back what a test scripts (the screen size, a window's rectangle, the
// button a message box returns) and holds each control's state by id: text, check state,
// combo-box items and selection. It does not imitate Windows beyond that: layout, z-order,
// fonts and code pages are checked on the real user32 under Wine.
//
// A dialog has no template here: a control comes to be the first time the program or a
// test addresses it by id. Texts are kept as given: the bytes of an ANSI call, the UTF-16
// of a Unicode call.
//
// A modal dialog: DialogBoxParamA or DialogBoxParamW records the call and, when a test has
// set user().player, builds a dialog with the given procedure, sends WM_INITDIALOG, does
// what the dialog manager does before the player sees it (GoIdle), then calls the player
// with the dialog. The player stands in for the person at the screen: it drives the dialog
// with messages (fake::Press, or the user32 calls) until EndDialog. The call returns the
// EndDialog result, or -1 when no player is set (nothing is built then) or the player
// returned with the dialog still open.
//
// Posted messages wait in a queue that GoIdle and a message box's own loop deliver, each
// firing every timer once when nothing else waits. A
// message posted to a dialog that has ended is dropped, as for a destroyed window; so is
// one posted after the dialog's run (DialogBoxParam) has returned.
//
// Timers, the focus and the active window are kept, not run: a test moves the focus
// (Focus), activates the dialog or another program (Activate) and lets time pass (Tick),
// and each sends what Windows would send. A dialog is active from when it is first shown
// (ShowWindow or the dialog manager).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform.h"

namespace fake {

// The dialog or one of its controls.
struct Window {
    HWND handle = nullptr;
    HWND parent = nullptr;  // a control's dialog; a dialog's owner
    int id = 0;
    std::string text;                // as set through an ANSI call or WM_SETTEXT
    std::u16string wide_text;        // as set through SetWindowTextW
    UINT check = BST_UNCHECKED;      // BM_SETCHECK
    std::vector<std::string> items;  // CB_INSERTSTRING
    int selection = -1;              // CB_SETCURSEL; -1 for none
    std::vector<HWND> children;      // dialogs: their controls, in the order first addressed
    DLGPROC procedure = nullptr;     // dialogs
    bool ended = false;              // dialogs: EndDialog was called
    INT_PTR end_result = 0;
    bool visible = false;         // dialogs
    bool update_pending = false;  // dialogs: shown or invalidated, and not painted since
    int selection_start = 0;      // EM_SETSEL
    int selection_end = 0;
    bool destroyed = false;  // DestroyWindow
};

// A window made with CreateWindowExW (a plain window of a system class, not a dialog).
struct CreateWindowCall {
    HWND window;
    DWORD ex_style;
    std::u16string class_name;
    DWORD style;
    int x, y, width, height;
    HWND parent;
};

struct TimerCall {
    HWND window;
    UINT_PTR id;
    UINT period;
};

struct PostedMessage {
    HWND window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

struct RedrawCall {
    HWND window;
    UINT flags;
};

// Which of a call's two versions the program used.
enum class CharSet { Ansi, Unicode };

struct DialogBoxCall {
    CharSet char_set;
    HINSTANCE instance;
    uintptr_t template_id;  // MAKEINTRESOURCE value; 0 when a name was passed
    HWND owner;
    DLGPROC procedure;
    LPARAM init_param;
    HWND dialog;     // the dialog built, or nullptr
    INT_PTR result;  // what the call returned
};

struct EndDialogCall {
    HWND dialog;
    INT_PTR result;
};

// A text as the program gave it: bytes to an ANSI call, UTF-16 to a Unicode call.
struct GivenText {
    CharSet char_set = CharSet::Ansi;
    std::string ansi;     // the ANSI call's bytes; empty for a Unicode call
    std::u16string wide;  // the Unicode call's text; empty for an ANSI call
};

struct MessageBoxCall {
    HWND owner;
    GivenText text;
    bool has_caption;  // false: nullptr was passed, the system's default caption
    UINT type;
};

struct WindowTitleCall {
    HWND window;
    GivenText text;
};

struct SetWindowPosCall {
    HWND window;
    HWND insert_after;
    int x, y, cx, cy;
    UINT flags;
};

struct UserState {
    // Set by tests.
    int screen_width = 1024;              // GetSystemMetrics(SM_CXSCREEN)
    int screen_height = 768;              // GetSystemMetrics(SM_CYSCREEN)
    RECT window_rect = {0, 0, 330, 350};  // what GetWindowRect gives for any window
    int message_box_result = IDOK;
    std::function<void(HWND)> player;
    HWND focus = nullptr;   // GetFocus
    HWND active = nullptr;  // GetActiveWindow
    // The foreground window: set by SetForegroundWindow on a live window of the program's
    // (which the stand-in always allows, as Windows does for the process that had the last
    // input), cleared when that window is destroyed.
    HWND foreground = nullptr;

    // What the code did.
    std::vector<DialogBoxCall> dialog_box_calls;
    std::vector<EndDialogCall> end_dialog_calls;
    std::vector<MessageBoxCall> message_boxes;
    std::vector<SetWindowPosCall> set_window_pos_calls;
    std::vector<WindowTitleCall> window_title_calls;  // texts set on a dialog
    std::vector<PostedMessage> posted;                // every PostMessageA, in order
    std::vector<PostedMessage> queue;                 // posted and not yet delivered
    std::vector<HWND> show_calls;                     // ShowWindow with a showing command
    std::vector<RedrawCall> redraw_calls;
    // What reached the screen, in order: "ShowWindow" (the program), "shown" (the dialog
    // manager), "RedrawWindow" (painted by the program), "WM_PAINT" (by the manager).
    std::vector<std::string> screen_events;
    std::vector<TimerCall> set_timer_calls;
    std::vector<TimerCall> kill_timer_calls;              // period 0
    std::vector<TimerCall> timers;                        // set and not killed
    std::vector<std::pair<HWND, WPARAM>> timer_messages;  // every WM_TIMER Tick sent
    std::vector<CreateWindowCall> created_windows;
    std::vector<HWND> destroyed_windows;
    std::vector<DWORD> foreground_allowed;  // AllowSetForegroundWindow, in order
    bool dialog_run_over = false;           // the last DialogBoxParam call has returned
    HWND focus_to_restore = nullptr;  // the control that had the focus when the dialog was left
};

UserState& user();
// Forgets every window and call, and restores the defaults above.
void reset_user();

// A dialog with the given procedure, hidden, and nothing sent to it yet.
HWND NewDialog(DLGPROC procedure);
// Sends WM_INITDIALOG with the init parameter.
INT_PTR InitDialog(HWND dialog, LPARAM init_param = 0);
// A click on control id, or Esc/the close box for IDCANCEL: WM_COMMAND with BN_CLICKED
// and the control's window. Returns the procedure's result; a dialog that has ended
// gets nothing and 0 comes back.
INT_PTR Press(HWND dialog, int id);

// Delivers the posted messages, oldest first, until the queue is empty.
void DeliverPosted();
// What the dialog manager does once the dialog is built: it delivers the messages posted
// so far, then, with the queue empty, shows the dialog if it is still hidden and paints
// it if it needs it; then, idle, every timer set fires once (WM_TIMER comes only when no
// posted message, input or painting waits), and what they post is delivered.
void GoIdle(HWND dialog);
// Visible, and painted since it was last shown or invalidated.
bool Painted(HWND dialog);

// The focus moves to control `id` of the dialog (0: to none of its controls), as a Tab or
// a click does: the control losing it sends the dialog EN_KILLFOCUS, then the one taking
// it EN_SETFOCUS (every control is an edit box for this: so a test moves it only between
// controls that carry no command, as the start or Exit button would take them for a click).
void Focus(HWND dialog, int id);
// Another program's window becomes the active one (false), or the dialog again (true):
// WM_ACTIVATE to the dialog; leaving, the focus goes (EN_KILLFOCUS); coming back, it
// returns to the control that had it (EN_SETFOCUS), as the dialog manager does.
void Activate(HWND dialog, bool active);
// One period of every timer set on the window: WM_TIMER for each, in the order set.
void Tick(HWND window);
// The timers set on the window and not killed.
std::vector<TimerCall> TimersOf(HWND window);

// The window behind a handle, or nullptr.
Window* Find(HWND window);
// The control of the dialog with this id, made if it is new; nullptr without a dialog.
Window* Control(HWND dialog, int id);

}  // namespace fake
