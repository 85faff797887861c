/*
 * Simulates the window, dialog and message calls of Windows in memory, for a system with code page
 * 932. DialogBoxParamA and DialogBoxParamW build the one known dialog, send it WM_INITDIALOG, let
 * it go idle, and then hand it to a test's player callback, which acts as the user; EndDialog
 * leaves the result they return. Sent messages run at once, while posted ones wait in a queue
 * until GoIdle or a message box delivers them. Windows live in g_windows; settings and records of
 * the calls live in g_user. Showing and painting are tracked as flags and events, so a test can
 * check their order. reset_user clears both stores between runs.
 */
#include "fake_user.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "platform.h"

#include "fake_code_page.h"

namespace fake {

namespace {

UserState g_user;
std::deque<Window> g_windows;  // a deque keeps Window addresses stable as it grows

// Handles are moved away from small integers and null, so a mix-up shows in a test.
constexpr uintptr_t kHandleBase = 0x20000;

// Controls that nobody looks up carry the id -1, so that id is not unique within the dialog.
struct TemplateControl {
    ControlKind kind;
    int id;
    int x, y, cx, cy;  // dialog units, as in the template
};

// Template 104's controls in template order. The fake's dialog units are 1.5 pixels
// both ways; a closed combo box is 21 pixels high whatever its template height.
const TemplateControl kConfigControls[] = {
    {ControlKind::GroupBox, -1, 4, 4, 144, 62},
    {ControlKind::Static, -1, 8, 20, 25, 8},
    {ControlKind::ComboBox, 1020, 36, 20, 102, 30},
    {ControlKind::Static, -1, 8, 44, 25, 8},
    {ControlKind::ComboBox, 1028, 36, 44, 102, 30},
    {ControlKind::GroupBox, -1, 152, 4, 58, 64},
    {ControlKind::CheckBox, 1012, 160, 20, 40, 10},
    {ControlKind::GroupBox, -1, 4, 72, 208, 48},
    {ControlKind::Static, -1, 12, 84, 63, 8},
    {ControlKind::Static, -1, 84, 84, 8, 8},
    {ControlKind::Edit, 1022, 92, 80, 12, 14},
    {ControlKind::Static, -1, 112, 84, 8, 8},
    {ControlKind::Edit, 1030, 120, 80, 12, 14},
    {ControlKind::Static, -1, 140, 84, 8, 8},
    {ControlKind::Edit, 1032, 148, 80, 12, 14},
    {ControlKind::Static, -1, 168, 84, 24, 8},
    {ControlKind::Edit, 1034, 192, 80, 12, 14},
    {ControlKind::Static, -1, 12, 104, 63, 8},
    {ControlKind::Static, -1, 84, 104, 8, 8},
    {ControlKind::Edit, 1023, 92, 100, 12, 14},
    {ControlKind::Static, -1, 112, 104, 8, 8},
    {ControlKind::Edit, 1031, 120, 100, 12, 14},
    {ControlKind::Static, -1, 140, 104, 8, 8},
    {ControlKind::Edit, 1033, 148, 100, 12, 14},
    {ControlKind::Static, -1, 168, 104, 24, 8},
    {ControlKind::Edit, 1035, 192, 100, 12, 14},
    {ControlKind::CheckBox, 1011, 8, 124, 48, 10},
    {ControlKind::CheckBox, 1013, 8, 140, 48, 10},
    {ControlKind::CheckBox, 1010, 8, 156, 48, 10},
    {ControlKind::CheckBox, 1003, 60, 124, 48, 10},
    {ControlKind::CheckBox, 1009, 60, 140, 48, 10},
    {ControlKind::GroupBox, -1, 6, 192, 78, 32},
    {ControlKind::PushButton, 1001, 10, 204, 32, 12},
    {ControlKind::PushButton, 1016, 48, 204, 32, 12},
    {ControlKind::PushButton, 1, 132, 188, 76, 16},
    {ControlKind::PushButton, 1002, 132, 208, 76, 16},
};
// The only template RunDialog can open; any other makes it return -1.
constexpr int kConfigTemplate = 104;
// Position and size of the dialog in dialog units, like the control table.
constexpr int kConfigX = 22, kConfigY = 17, kConfigWidth = 219, kConfigHeight = 231;
constexpr int kClosedComboHeight = 21;

// Integer division drops the half pixel: 25 units become 37 pixels.
int Pixels(int units) {
    return units * 3 / 2;
}

// Handles follow from the count after the insertion: 0x20010 for the first window, then 0x20020.
// Windows are not removed one by one, so a handle stays unique until reset_user. Entering a
// control in its parent's children is left to the caller.
Window& NewWindow(ControlKind kind, HWND parent, int id, RECT rect) {
    g_windows.emplace_back();
    Window& w = g_windows.back();
    w.handle = reinterpret_cast<HWND>(kHandleBase + 0x10 * g_windows.size());
    w.parent = parent;
    w.id = id;
    w.kind = kind;
    w.rect = rect;
    return w;
}

void MoveBy(Window& w, LONG dx, LONG dy) {
    w.rect.left += dx;
    w.rect.right += dx;
    w.rect.top += dy;
    w.rect.bottom += dy;
}

// Copies at most size - 1 bytes, always ends them with a null, and returns the length without it.
// "Config" into a buffer of 4 gives "Con" and 3. A null buffer or a size of 0 or less writes
// nothing and gives 0.
size_t CopyText(const std::string& text, LPSTR out, int size) {
    if (!out || size <= 0) return 0;
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    memcpy(out, text.data(), n);
    out[n] = '\0';
    return n;
}

// Only check boxes hold a mark. Push buttons and group boxes share this path but read as unchecked
// and ignore BM_SETCHECK.
LRESULT ButtonMessage(Window& w, UINT message, WPARAM wparam) {
    if (message == BM_GETCHECK) return w.kind == ControlKind::CheckBox ? w.check : BST_UNCHECKED;
    if (message == BM_SETCHECK && w.kind == ControlKind::CheckBox)
        w.check = static_cast<UINT>(wparam);
    return 0;
}

LRESULT ComboMessage(Window& w, UINT message, WPARAM wparam, LPARAM lparam) {
    int count = static_cast<int>(w.items.size());
    // Going through the signed pointer-sized type brings back a -1 that the caller passed in the
    // unsigned WPARAM.
    int index = static_cast<int>(static_cast<intptr_t>(wparam));
    switch (message) {
        case CB_GETCOUNT:
            return count;
        case CB_GETCURSEL:
            // With nothing selected this is -1, the same value as CB_ERR.
            return w.selection;
        case CB_SETCURSEL:
            // As in Windows: an index outside the list (or -1) clears the selection.
            w.selection = index >= 0 && index < count ? index : -1;
            return w.selection >= 0 ? w.selection : CB_ERR;
        case CB_INSERTSTRING:
            // An index of -1 appends; with three items it becomes 3, which the next check still
            // accepts as the end of the list.
            if (index == -1) index = count;
            if (index < 0 || index > count) return CB_ERR;
            w.items.insert(w.items.begin() + index, reinterpret_cast<LPCSTR>(lparam));
            // Keeps the same item selected when the list shifts under it: with item 1 selected,
            // inserting at 0 moves the selection to 2, and inserting at 2 leaves it alone.
            if (w.selection >= index) ++w.selection;
            return index;
        case CB_RESETCONTENT:
            w.items.clear();
            w.selection = -1;
            return 0;
        // The length leaves out the terminating null, so the buffer for CB_GETLBTEXT needs one
        // byte more.
        case CB_GETLBTEXTLEN:
            return index >= 0 && index < count ? static_cast<LRESULT>(w.items[index].size())
                                               : CB_ERR;
        case CB_GETLBTEXT:
            if (index < 0 || index >= count) return CB_ERR;
            // The message carries no buffer size, so the caller must have made room for the text
            // and its null.
            strcpy(reinterpret_cast<LPSTR>(lparam), w.items[index].c_str());
            return static_cast<LRESULT>(w.items[index].size());
        default:
            return 0;
    }
}

std::u16string WideText(LPCWSTR text) {
    return text ? std::u16string(text) : std::u16string();
}

// What an ANSI call on this code page 932 system reads of a text set through a Unicode
// call; a character code page 932 lacks would come out as "?" there.
std::string Cp932View(const std::u16string& text) {
    std::string bytes;
    for (char16_t c : text) {
        // Characters are converted one at a time, so one that fails costs a single "?" and not the
        // whole text.
        std::string one;
        bytes += Utf16ToCp932(std::u16string(1, c), &one) ? one : "?";
    }
    return bytes;
}

}  // namespace

UserState& user() {
    return g_user;
}

// Window pointers dangle after this, and handle numbers start again, so a handle kept from before
// may name a new window.
void reset_user() {
    g_user = UserState();
    g_windows.clear();
}

// Null finds nothing. A dialog that has ended is still found, which is how its result can be read
// after EndDialog.
Window* Find(HWND window) {
    for (Window& w : g_windows) {
        if (w.handle == window && window) return &w;
    }
    return nullptr;
}

// Returns the first match among the direct children, in their current z-order. Every listed child
// exists until reset_user, so the inner lookup needs no null check.
Window* Control(HWND dialog, int id) {
    Window* d = Find(dialog);
    if (!d) return nullptr;
    for (HWND child : d->children) {
        Window* c = Find(child);
        if (c->id == id) return c;
    }
    return nullptr;
}

// Topmost first, with -1 for each control that has no id of its own.
std::vector<int> ZOrder(HWND dialog) {
    std::vector<int> ids;
    if (Window* d = Find(dialog)) {
        for (HWND child : d->children) ids.push_back(Find(child)->id);
    }
    return ids;
}

// Only builds the windows; the procedure hears nothing until InitDialog. Control rectangles are
// kept in screen pixels: the dialog's corner is at 33, 25, so box 1020 starts at 33 + 54 = 87 and
// 25 + 30 = 55.
HWND CreateConfigDialog(DLGPROC procedure) {
    RECT rect = {Pixels(kConfigX), Pixels(kConfigY), Pixels(kConfigX + kConfigWidth),
                 Pixels(kConfigY + kConfigHeight)};
    HWND dialog = NewWindow(ControlKind::Dialog, nullptr, 0, rect).handle;
    Find(dialog)->procedure = procedure;
    Find(dialog)->text = "Config";
    for (const TemplateControl& c : kConfigControls) {
        int height = c.kind == ControlKind::ComboBox ? kClosedComboHeight : Pixels(c.cy);
        RECT r = {rect.left + Pixels(c.x), rect.top + Pixels(c.y),
                  rect.left + Pixels(c.x) + Pixels(c.cx), rect.top + Pixels(c.y) + height};
        HWND child = NewWindow(c.kind, dialog, c.id, r).handle;
        // Template order thereby becomes the initial z-order.
        Find(dialog)->children.push_back(child);
    }
    return dialog;
}

INT_PTR InitDialog(HWND dialog, LPARAM init_param) {
    // The dialog manager offers the first control that takes the focus: player 1's box.
    Window* first = Control(dialog, 1020);
    // Returns the procedure's own answer. The dialog is not shown here; that is left to the
    // procedure or to GoIdle.
    return SendMessageA(dialog, WM_INITDIALOG,
                        reinterpret_cast<WPARAM>(first ? first->handle : nullptr), init_param);
}

// Runs until the queue is empty, including messages that handlers post on the way, so a handler
// that always posts again would keep it going for ever.
void DeliverPosted() {
    while (!g_user.queue.empty()) {
        // The message is copied and taken off the queue before it is sent, because its handler may
        // post more, or open a message box that enters this loop again.
        PostedMessage m = g_user.queue.front();
        g_user.queue.erase(g_user.queue.begin());
        SendMessageA(m.window, m.message, m.wparam, m.lparam);
    }
}

namespace {

// Reaches one level down, which is enough for a dialog and its controls.
void SetUpdatePending(Window& w, bool pending, bool children) {
    w.update_pending = pending;
    if (!children) return;
    for (HWND child : w.children) Find(child)->update_pending = pending;
}

}  // namespace

// Plays the moment when the dialog's message loop has nothing left to do: posted messages first,
// then showing, then painting. If the procedure already showed and fully redrew the dialog,
// neither event is added.
void GoIdle(HWND dialog) {
    DeliverPosted();
    Window* w = Find(dialog);
    // Looked at only after delivery, since one of the posted messages may have ended the dialog.
    if (!w || w->ended) return;
    if (!w->visible) {
        w->visible = true;
        SetUpdatePending(*w, true, true);
        g_user.screen_events.push_back("shown");
    }
    bool pending = w->update_pending;
    // One outdated control is enough to cause a paint, and however many there are, a single
    // WM_PAINT event is recorded.
    for (HWND child : w->children) pending = pending || Find(child)->update_pending;
    if (pending) {
        SetUpdatePending(*w, false, true);
        g_user.screen_events.push_back("WM_PAINT");
    }
}

// False for an unknown or hidden dialog, and while the dialog or any of its controls still awaits
// an update.
bool Painted(HWND dialog) {
    Window* w = Find(dialog);
    if (!w || !w->visible || w->update_pending) return false;
    for (HWND child : w->children) {
        if (Find(child)->update_pending) return false;
    }
    return true;
}

// Sends the click notification only. A check box keeps its mark, so a test that means to toggle
// one must set it separately. An id without a control is still sent, with a null handle.
INT_PTR Press(HWND dialog, int id) {
    Window* control = Control(dialog, id);
    return SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(control ? control->handle : nullptr));
}

namespace {

INT_PTR RunDialog(CharSet char_set, HINSTANCE instance, uintptr_t id, HWND owner, DLGPROC procedure,
                  LPARAM init_param) {
    if (id > 0xFFFF) id = 0;  // a name, not an integer resource
    // Recorded before the checks, so a refused call is listed too, with a null dialog and the
    // result -1.
    g_user.dialog_box_calls.push_back(
        {char_set, instance, id, owner, procedure, init_param, nullptr, -1});
    if (id != kConfigTemplate || !procedure || !g_user.player) return -1;

    HWND dialog = CreateConfigDialog(procedure);
    // The owner is stored as parent, but SetWindowPos ignores it for dialogs, whose coordinates
    // are relative to the screen.
    Find(dialog)->parent = owner;
    g_user.dialog_box_calls.back().dialog = dialog;
    InitDialog(dialog, init_param);
    GoIdle(dialog);
    // A procedure may end the dialog while it opens; then the player never sees it.
    if (!Find(dialog)->ended) g_user.player(dialog);
    Window* w = Find(dialog);
    // A player that returns without anything having ended the dialog yields -1.
    INT_PTR result = w->ended ? w->end_result : -1;
    g_user.dialog_box_calls.back().result = result;
    return result;
}

// The text is stored in its ANSI form, whichever call set it. Only dialogs add to the title
// records; for a control the text just changes.
BOOL SetText(HWND window, const std::string& text, CharSet char_set,
             const std::u16string& wide_text) {
    Window* w = Find(window);
    if (!w) return FALSE;
    w->text = text;
    if (w->kind == ControlKind::Dialog) {
        g_user.window_titles.push_back(text);
        g_user.window_title_calls.push_back({window, char_set, wide_text});
    }
    return TRUE;
}

}  // namespace

}  // namespace fake

using fake::ControlKind;
using fake::g_user;
using fake::Window;

// The ANSI and Unicode forms behave alike and differ only in the character set recorded.
INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR dialog_template, HWND owner,
                               DLGPROC procedure, LPARAM init_param) {
    return fake::RunDialog(fake::CharSet::Ansi, instance,
                           reinterpret_cast<uintptr_t>(dialog_template), owner, procedure,
                           init_param);
}

INT_PTR WINAPI DialogBoxParamW(HINSTANCE instance, LPCWSTR dialog_template, HWND owner,
                               DLGPROC procedure, LPARAM init_param) {
    return fake::RunDialog(fake::CharSet::Unicode, instance,
                           reinterpret_cast<uintptr_t>(dialog_template), owner, procedure,
                           init_param);
}

// Only marks the dialog, so the calling procedure runs on to its own return. The window and its
// texts stay readable, and a second call replaces the result.
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
    g_user.end_dialog_calls.push_back({dialog, result});
    Window* w = fake::Find(dialog);
    if (!w || w->kind != ControlKind::Dialog) return FALSE;
    w->ended = true;
    w->end_result = result;
    return TRUE;
}

HWND WINAPI GetDlgItem(HWND dialog, int id) {
    Window* c = fake::Control(dialog, id);
    return c ? c->handle : nullptr;
}

int WINAPI GetDlgCtrlID(HWND control) {
    Window* c = fake::Find(control);
    return c ? c->id : 0;
}

// Text messages are answered here for every kind of window, so a dialog procedure never sees them.
// What is left goes to the handler for the window's kind.
LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = fake::Find(window);
    if (!w) return 0;
    switch (message) {
        case WM_SETTEXT:
            w->text = reinterpret_cast<LPCSTR>(lparam);
            return TRUE;
        case WM_GETTEXT:
            return static_cast<LRESULT>(
                fake::CopyText(w->text, reinterpret_cast<LPSTR>(lparam), static_cast<int>(wparam)));
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        default:
            break;
    }
    switch (w->kind) {
        case ControlKind::Dialog:
            // An ended dialog gets no more messages, so those still queued for it are dropped on
            // delivery.
            if (w->ended || !w->procedure) return 0;
            return w->procedure(window, message, wparam, lparam);
        case ControlKind::CheckBox:
        case ControlKind::PushButton:
        case ControlKind::GroupBox:
            return fake::ButtonMessage(*w, message, wparam);
        case ControlKind::ComboBox:
            return fake::ComboMessage(*w, message, wparam, lparam);
        default:
            return 0;
    }
}

// The posted list keeps every attempt, even to an unknown window, while the queue takes only what
// can be delivered and empties as it is.
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    fake::PostedMessage m = {window, message, wparam, lparam};
    g_user.posted.push_back(m);
    if (!fake::Find(window)) return FALSE;
    g_user.queue.push_back(m);
    return TRUE;
}

// A missing control gives a null handle, for which SendMessageA returns 0.
LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wparam,
                                   LPARAM lparam) {
    return SendMessageA(GetDlgItem(dialog, id), message, wparam, lparam);
}

BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND button = GetDlgItem(dialog, id);
    if (!button) return FALSE;
    SendMessageA(button, BM_SETCHECK, check, 0);
    return TRUE;
}

// A missing control cannot be told from an unchecked one, as both give 0.
UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextA(control, text) : FALSE;
}

UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR text, int size) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        // The buffer is emptied even without a control, so the caller does not read stale text.
        if (text && size > 0) text[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(control, text, size));
}

BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text) {
    return fake::SetText(window, text ? text : "", fake::CharSet::Ansi, std::u16string());
}

// Later reads see the code page 932 form; the original wide text is kept only in the title record.
BOOL WINAPI SetWindowTextW(HWND window, LPCWSTR text) {
    std::u16string wide = fake::WideText(text);
    return fake::SetText(window, fake::Cp932View(wide), fake::CharSet::Unicode, wide);
}

int WINAPI GetWindowTextA(HWND window, LPSTR text, int size) {
    Window* w = fake::Find(window);
    if (!w) {
        if (text && size > 0) text[0] = '\0';
        return 0;
    }
    return static_cast<int>(fake::CopyText(w->text, text, size));
}

BOOL WINAPI GetWindowRect(HWND window, LPRECT rect) {
    Window* w = fake::Find(window);
    if (!w || !rect) return FALSE;
    *rect = w->rect;
    return TRUE;
}

BOOL WINAPI SetWindowPos(HWND window, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
    g_user.set_window_pos_calls.push_back({window, insert_after, x, y, cx, cy, flags});
    Window* w = fake::Find(window);
    if (!w) return FALSE;
    // A control's position counts from its dialog's corner, a dialog's from the screen. With the
    // dialog at left 33, moving a control to x 10 puts its left edge at 43.
    Window* parent = w->kind == ControlKind::Dialog ? nullptr : fake::Find(w->parent);
    if (!(flags & SWP_NOMOVE)) {
        LONG left = parent ? parent->rect.left + x : x;
        LONG top = parent ? parent->rect.top + y : y;
        // The move is worked out as a distance, so the same shift can be applied to the children.
        LONG dx = left - w->rect.left;
        LONG dy = top - w->rect.top;
        fake::MoveBy(*w, dx, dy);
        // Controls travel with their dialog.
        for (HWND child : w->children) fake::MoveBy(*fake::Find(child), dx, dy);
    }
    // Has to follow the move, because the far edges are derived from the new left and top.
    // Children keep their size and place.
    if (!(flags & SWP_NOSIZE)) {
        w->rect.right = w->rect.left + cx;
        w->rect.bottom = w->rect.top + cy;
    }
    if (!(flags & SWP_NOZORDER) && parent) {
        std::vector<HWND>& order = parent->children;
        // Relies on every control being listed in its parent. Removal comes before the search for
        // the new place, since it invalidates iterators: moving A behind C in A, B, C gives B, C,
        // then B, C, A.
        order.erase(std::find(order.begin(), order.end(), window));
        auto at = order.begin();
        if (insert_after != HWND_TOP) {
            auto sibling = std::find(order.begin(), order.end(), insert_after);
            // A handle that is not a sibling puts the window at the bottom.
            at = sibling == order.end() ? order.end() : sibling + 1;
        }
        order.insert(at, window);
    }
    return TRUE;
}

int WINAPI GetSystemMetrics(int index) {
    if (index == SM_CXSCREEN) return g_user.screen_width;
    if (index == SM_CYSCREEN) return g_user.screen_height;
    return 0;
}

// Returns whether the window was visible before, not whether the call worked. Showing a hidden
// window marks it and its children as needing an update, but the painting itself waits for
// RedrawWindow or GoIdle.
BOOL WINAPI ShowWindow(HWND window, int command) {
    Window* w = fake::Find(window);
    if (!w) return FALSE;
    BOOL was_visible = w->visible ? TRUE : FALSE;
    if (command == SW_HIDE) {
        w->visible = false;
        return was_visible;
    }
    g_user.show_calls.push_back(window);
    g_user.screen_events.push_back("ShowWindow");
    if (!w->visible) {
        w->visible = true;
        fake::SetUpdatePending(*w, true, true);
    }
    return was_visible;
}

BOOL WINAPI IsWindowVisible(HWND window) {
    Window* w = fake::Find(window);
    return w && w->visible ? TRUE : FALSE;
}

// The rectangle and region are ignored, so the whole window is always meant.
BOOL WINAPI RedrawWindow(HWND window, const RECT*, HRGN, UINT flags) {
    g_user.redraw_calls.push_back({window, flags});
    Window* w = fake::Find(window);
    if (!w) return FALSE;
    const bool children = (flags & RDW_ALLCHILDREN) != 0;
    if (flags & RDW_INVALIDATE) fake::SetUpdatePending(*w, true, children);
    // Comes after invalidation, so both flags together mark and paint in one call. Without
    // RDW_ALLCHILDREN, controls keep their pending update and GoIdle later adds a WM_PAINT. A
    // hidden window stays pending.
    if ((flags & RDW_UPDATENOW) && w->visible) {
        fake::SetUpdatePending(*w, false, children);
        g_user.screen_events.push_back("RedrawWindow");
    }
    return TRUE;
}

// Returns at once with the answer the test prepared. Posted messages are handled inside this call,
// so their effects are in place before the caller goes on. A null caption is recorded apart from
// an empty one.
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    g_user.message_boxes.push_back({owner, text ? text : "", caption != nullptr,
                                    caption ? caption : "", type, fake::CharSet::Ansi, u""});
    fake::DeliverPosted();  // the box's own message loop
    return g_user.message_box_result;
}

// Records the text both as code page 932 bytes and as the original wide string, so a test can
// check either.
int WINAPI MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    std::u16string wide = fake::WideText(text);
    g_user.message_boxes.push_back({owner, fake::Cp932View(wide), caption != nullptr,
                                    fake::Cp932View(fake::WideText(caption)), type,
                                    fake::CharSet::Unicode, wide});
    fake::DeliverPosted();  // the box's own message loop
    return g_user.message_box_result;
}
