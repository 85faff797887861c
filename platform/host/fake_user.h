// Test controls of the user32 stand-in: a dialog with its child controls addressed by id,
// a screen whose size the test sets, and a record of the calls that reach the player
// (message boxes, titles, window placement, the end of a dialog).
//
// The stand-in is a Japanese system: its ANSI code page is 932. A text given to a Unicode
// call (the W functions) is kept as UTF-16 in the record of the call, and, converted to code
// page 932, wherever the ANSI calls read it back.
//
// How a modal dialog runs here: DialogBoxParamA or DialogBoxParamW for template 104 (and
// only that one) builds the fake dialog with template 104's controls, sends WM_INITDIALOG
// to the procedure, then calls user().player with the dialog window. The player stands in
// for the person at the screen: it drives the dialog with messages (fake::Press, or the
// user32 calls themselves) and returns once EndDialog has been called. The call then
// returns the EndDialog result. It returns -1 (after recording the call) for any
// other template, when no player is set (the dialog is then not built at all), and when
// the player returns with the dialog still open. Windows live until reset_user().
//
// Between WM_INITDIALOG and the player the stand-in does what the dialog manager does
// once the dialog is built (GoIdle): it first delivers the messages posted so far, then,
// with the queue empty, shows the dialog if it is still hidden and paints it (WM_PAINT).
// A message box runs its own loop too: it delivers the posted messages while it is shown.
// A message posted to a dialog that has ended is dropped, as for a destroyed window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform.h"

namespace fake {

enum class ControlKind { Dialog, GroupBox, Static, ComboBox, CheckBox, PushButton, Edit };

// One window of the stand-in. Rectangles are in screen pixels; the fake dialog has no
// frame, so its client area is its window rectangle, and SetWindowPos positions of its
// controls count from the dialog's top left corner.
struct Window {
    HWND handle = nullptr;
    HWND parent = nullptr;
    int id = 0;
    ControlKind kind = ControlKind::Dialog;
    std::string text;
    RECT rect = {0, 0, 0, 0};
    UINT check = BST_UNCHECKED;      // check boxes
    std::vector<std::string> items;  // combo boxes
    int selection = -1;              // combo boxes; -1 for none
    std::vector<HWND> children;      // dialogs: z-order, top first (template order at start)
    DLGPROC procedure = nullptr;     // dialogs
    bool ended = false;              // dialogs: EndDialog was called
    INT_PTR end_result = 0;
    bool visible = false;
    bool update_pending = false;  // shown or invalidated, and not painted since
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

struct MessageBoxCall {
    HWND owner;
    std::string text;  // as code page 932 bytes, whichever call was used
    bool has_caption;  // false: nullptr was passed, the system's default caption
    std::string caption;
    UINT type;
    CharSet char_set = CharSet::Ansi;
    std::u16string wide_text;  // MessageBoxW: the text as given; MessageBoxA: empty
};

struct WindowTitleCall {
    HWND window;
    CharSet char_set;
    std::u16string wide_text;  // SetWindowTextW: the text as given; SetWindowTextA: empty
};

struct SetWindowPosCall {
    HWND window;
    HWND insert_after;
    int x, y, cx, cy;
    UINT flags;
};

struct UserState {
    // Set by tests.
    int screen_width = 1024;  // GetSystemMetrics(SM_CXSCREEN)
    int screen_height = 768;  // GetSystemMetrics(SM_CYSCREEN)
    int message_box_result = IDOK;
    std::function<void(HWND)> player;

    // What the code did.
    std::vector<DialogBoxCall> dialog_box_calls;
    std::vector<EndDialogCall> end_dialog_calls;
    std::vector<MessageBoxCall> message_boxes;
    std::vector<SetWindowPosCall> set_window_pos_calls;
    std::vector<std::string> window_titles;  // every title set on a dialog, as code page 932
    std::vector<WindowTitleCall> window_title_calls;  // the same calls, how they were made
    std::vector<PostedMessage> posted;                // every PostMessageA, in order
    std::vector<PostedMessage> queue;                 // posted and not yet delivered
    std::vector<HWND> show_calls;                     // ShowWindow with a showing command
    std::vector<RedrawCall> redraw_calls;
    // What reached the screen, in order: "ShowWindow" (the program), "shown" (the dialog
    // manager), "RedrawWindow" (painted by the program), "WM_PAINT" (by the manager).
    std::vector<std::string> screen_events;
};

UserState& user();
// Forgets every window and call, and restores the defaults above.
void reset_user();

// Builds the dialog of template 104 with the given procedure and sends nothing; the test
// sends WM_INITDIALOG itself (InitDialog) when it wants the procedure to run.
HWND CreateConfigDialog(DLGPROC procedure);
// Sends WM_INITDIALOG as the dialog manager does: focus candidate and init parameter.
INT_PTR InitDialog(HWND dialog, LPARAM init_param = 0);
// A click on control id, or Esc/the close box for IDCANCEL: WM_COMMAND with BN_CLICKED
// and the control's window. Returns the procedure's result; a dialog that has ended
// gets nothing and 0 comes back.
INT_PTR Press(HWND dialog, int id);

// Delivers the posted messages, oldest first, until the queue is empty.
void DeliverPosted();
// What the dialog manager does once the dialog is built: see the top of this file.
void GoIdle(HWND dialog);
// Visible, with no update pending in the dialog or any of its controls.
bool Painted(HWND dialog);

// The window behind a handle, or nullptr.
Window* Find(HWND window);
// The control of the dialog with this id, or nullptr.
Window* Control(HWND dialog, int id);
// The dialog's control ids in z-order, top first.
std::vector<int> ZOrder(HWND dialog);

}  // namespace fake
