#include "fake_user.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "platform.h"

namespace fake {

namespace {

UserState g_user;
std::deque<Window> g_windows;  // a deque keeps Window addresses stable as it grows

// Handles are moved away from small integers and null, so a mix-up shows in a test.
constexpr uintptr_t kHandleBase = 0x20000;

Window& NewWindow(HWND parent, int id) {
    g_windows.emplace_back();
    Window& w = g_windows.back();
    w.handle = reinterpret_cast<HWND>(kHandleBase + 0x10 * g_windows.size());
    w.parent = parent;
    w.id = id;
    return w;
}

bool IsDialog(const Window& w) {
    return w.procedure != nullptr;
}

size_t CopyText(const std::string& text, LPSTR out, int size) {
    if (!out || size <= 0) return 0;
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    memcpy(out, text.data(), n);
    out[n] = '\0';
    return n;
}

LRESULT ControlMessage(Window& w, UINT message, WPARAM wparam, LPARAM lparam) {
    int count = static_cast<int>(w.items.size());
    int index = static_cast<int>(static_cast<intptr_t>(wparam));
    switch (message) {
        case BM_GETCHECK:
            return w.check;
        case BM_SETCHECK:
            w.check = static_cast<UINT>(wparam);
            return 0;
        case CB_GETCURSEL:
            return w.selection;
        case CB_SETCURSEL:
            // An index outside the list (or -1) clears the selection.
            w.selection = index >= 0 && index < count ? index : -1;
            return w.selection >= 0 ? w.selection : CB_ERR;
        case EM_SETSEL:
            w.selection_start = static_cast<int>(static_cast<intptr_t>(wparam));
            w.selection_end = static_cast<int>(lparam);
            return 0;
        case CB_INSERTSTRING:
            if (index == -1) index = count;
            if (index < 0 || index > count) return CB_ERR;
            w.items.insert(w.items.begin() + index, reinterpret_cast<LPCSTR>(lparam));
            return index;
        default:
            return 0;
    }
}

INT_PTR RunDialog(CharSet char_set, HINSTANCE instance, uintptr_t id, HWND owner, DLGPROC procedure,
                  LPARAM init_param) {
    if (id > 0xFFFF) id = 0;  // a name, not an integer resource
    g_user.dialog_box_calls.push_back(
        {char_set, instance, id, owner, procedure, init_param, nullptr, -1});
    g_user.dialog_run_over = false;
    if (!procedure || !g_user.player) return -1;

    HWND dialog = NewDialog(procedure);
    Find(dialog)->parent = owner;
    g_user.dialog_box_calls.back().dialog = dialog;
    InitDialog(dialog, init_param);
    GoIdle(dialog);
    // A procedure may end the dialog while it opens; then the player never sees it.
    if (!Find(dialog)->ended) g_user.player(dialog);
    Window* w = Find(dialog);
    INT_PTR result = w->ended ? w->end_result : -1;
    g_user.dialog_box_calls.back().result = result;
    // The dialog is destroyed: what is posted to it from now on is lost.
    g_user.dialog_run_over = true;
    g_user.queue.clear();
    g_user.timers.clear();
    Window* focused = Find(g_user.focus);
    if (focused && focused->parent == dialog) g_user.focus = nullptr;
    if (g_user.active == dialog) g_user.active = nullptr;
    return result;
}

BOOL SetText(HWND window, const GivenText& text) {
    Window* w = Find(window);
    if (!w) return FALSE;
    w->text = text.ansi;
    w->wide_text = text.wide;
    if (IsDialog(*w)) g_user.window_title_calls.push_back({window, text});
    return TRUE;
}

GivenText Ansi(LPCSTR text) {
    GivenText given;
    given.ansi = text ? text : "";
    return given;
}

GivenText Unicode(LPCWSTR text) {
    GivenText given;
    given.char_set = CharSet::Unicode;
    if (text) given.wide = text;
    return given;
}

// With nothing else to deliver, the timers set fire once each (WM_TIMER comes only when no
// posted message, input or painting waits), and what they post is delivered in turn.
void FireTimersOnce() {
    std::vector<HWND> windows;
    for (const TimerCall& t : g_user.timers) {
        if (std::find(windows.begin(), windows.end(), t.window) == windows.end()) {
            windows.push_back(t.window);
        }
    }
    for (HWND window : windows) Tick(window);
    DeliverPosted();
}

int ShowMessageBox(HWND owner, const GivenText& text, bool has_caption, UINT type) {
    g_user.message_boxes.push_back({owner, text, has_caption, type});
    // The box's own message loop.
    DeliverPosted();
    FireTimersOnce();
    return g_user.message_box_result;
}

}  // namespace

UserState& user() {
    return g_user;
}

void reset_user() {
    g_user = UserState();
    g_windows.clear();
}

Window* Find(HWND window) {
    for (Window& w : g_windows) {
        if (w.handle == window && window) return &w;
    }
    return nullptr;
}

Window* Control(HWND dialog, int id) {
    Window* d = Find(dialog);
    if (!d || !IsDialog(*d)) return nullptr;
    for (HWND child : d->children) {
        Window* c = Find(child);
        if (c->id == id) return c;
    }
    Window& control = NewWindow(dialog, id);
    d->children.push_back(control.handle);
    return &control;
}

HWND NewDialog(DLGPROC procedure) {
    Window& dialog = NewWindow(nullptr, 0);
    dialog.procedure = procedure;
    return dialog.handle;
}

INT_PTR InitDialog(HWND dialog, LPARAM init_param) {
    return SendMessageA(dialog, WM_INITDIALOG, 0, init_param);
}

void DeliverPosted() {
    while (!g_user.queue.empty()) {
        PostedMessage m = g_user.queue.front();
        g_user.queue.erase(g_user.queue.begin());
        SendMessageA(m.window, m.message, m.wparam, m.lparam);
    }
}

void GoIdle(HWND dialog) {
    DeliverPosted();
    Window* w = Find(dialog);
    if (!w || w->ended) return;
    if (!w->visible) {
        w->visible = true;
        w->update_pending = true;
        g_user.screen_events.push_back("shown");
        g_user.active = dialog;
    }
    if (w->update_pending) {
        w->update_pending = false;
        g_user.screen_events.push_back("WM_PAINT");
    }
    FireTimersOnce();
}

bool Painted(HWND dialog) {
    Window* w = Find(dialog);
    return w && w->visible && !w->update_pending;
}

INT_PTR Press(HWND dialog, int id) {
    Window* control = Control(dialog, id);
    return SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(control ? control->handle : nullptr));
}

namespace {

void NotifyFocus(HWND control, WORD code) {
    Window* c = Find(control);
    if (!c || !c->parent) return;
    SendMessageA(c->parent, WM_COMMAND, MAKEWPARAM(c->id, code), reinterpret_cast<LPARAM>(control));
}

}  // namespace

void Focus(HWND dialog, int id) {
    HWND old = g_user.focus;
    HWND taking = nullptr;
    if (id != 0) {
        Window* c = Control(dialog, id);
        taking = c ? c->handle : nullptr;
    }
    if (old == taking) return;
    g_user.focus = taking;
    if (old) NotifyFocus(old, EN_KILLFOCUS);
    if (taking) NotifyFocus(taking, EN_SETFOCUS);
}

void Activate(HWND dialog, bool active) {
    if (active) {
        g_user.active = dialog;
        SendMessageA(dialog, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
        HWND back = g_user.focus_to_restore;
        g_user.focus_to_restore = nullptr;
        Window* c = Find(back);
        if (c && c->parent == dialog) Focus(dialog, c->id);
        return;
    }
    g_user.active = nullptr;
    SendMessageA(dialog, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    g_user.focus_to_restore = g_user.focus;
    Focus(dialog, 0);
}

void Tick(HWND window) {
    for (const TimerCall& t : TimersOf(window)) {
        // A timer killed by an earlier message of this tick sends nothing.
        bool still_set = false;
        for (const TimerCall& now : g_user.timers) {
            still_set = still_set || (now.window == t.window && now.id == t.id);
        }
        if (!still_set) continue;
        g_user.timer_messages.push_back({window, t.id});
        SendMessageA(window, WM_TIMER, t.id, 0);
    }
}

std::vector<TimerCall> TimersOf(HWND window) {
    std::vector<TimerCall> out;
    for (const TimerCall& t : g_user.timers) {
        if (t.window == window) out.push_back(t);
    }
    return out;
}

}  // namespace fake

using fake::g_user;
using fake::Window;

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

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
    g_user.end_dialog_calls.push_back({dialog, result});
    Window* w = fake::Find(dialog);
    if (!w || !fake::IsDialog(*w)) return FALSE;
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

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = fake::Find(window);
    if (!w) return 0;
    switch (message) {
        case WM_SETTEXT:
            return fake::SetText(window, fake::Ansi(reinterpret_cast<LPCSTR>(lparam)));
        case WM_GETTEXT:
            return static_cast<LRESULT>(
                fake::CopyText(w->text, reinterpret_cast<LPSTR>(lparam), static_cast<int>(wparam)));
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        default:
            break;
    }
    if (!fake::IsDialog(*w)) return fake::ControlMessage(*w, message, wparam, lparam);
    if (w->ended) return 0;
    return w->procedure(window, message, wparam, lparam);
}

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    fake::PostedMessage m = {window, message, wparam, lparam};
    g_user.posted.push_back(m);
    if (!fake::Find(window) || g_user.dialog_run_over) return FALSE;
    g_user.queue.push_back(m);
    return TRUE;
}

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
        if (text && size > 0) text[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(control, text, size));
}

BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text) {
    return fake::SetText(window, fake::Ansi(text));
}

BOOL WINAPI SetWindowTextW(HWND window, LPCWSTR text) {
    return fake::SetText(window, fake::Unicode(text));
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
    if (!fake::Find(window) || !rect) return FALSE;
    *rect = g_user.window_rect;
    return TRUE;
}

BOOL WINAPI SetWindowPos(HWND window, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
    g_user.set_window_pos_calls.push_back({window, insert_after, x, y, cx, cy, flags});
    return fake::Find(window) ? TRUE : FALSE;
}

int WINAPI GetSystemMetrics(int index) {
    if (index == SM_CXSCREEN) return g_user.screen_width;
    if (index == SM_CYSCREEN) return g_user.screen_height;
    return 0;
}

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
    // The showing commands the program uses also activate.
    if (fake::IsDialog(*w)) g_user.active = window;
    if (!w->visible) {
        w->visible = true;
        w->update_pending = true;
    }
    return was_visible;
}

BOOL WINAPI IsWindowVisible(HWND window) {
    Window* w = fake::Find(window);
    return w && w->visible ? TRUE : FALSE;
}

BOOL WINAPI RedrawWindow(HWND window, const RECT*, HRGN, UINT flags) {
    g_user.redraw_calls.push_back({window, flags});
    Window* w = fake::Find(window);
    if (!w) return FALSE;
    if (flags & RDW_INVALIDATE) w->update_pending = true;
    if ((flags & RDW_UPDATENOW) && w->visible) {
        w->update_pending = false;
        g_user.screen_events.push_back("RedrawWindow");
    }
    return TRUE;
}

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return fake::ShowMessageBox(owner, fake::Ansi(text), caption != nullptr, type);
}

int WINAPI MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    return fake::ShowMessageBox(owner, fake::Unicode(text), caption != nullptr, type);
}

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT period, TIMERPROC) {
    g_user.set_timer_calls.push_back({window, id, period});
    Window* w = fake::Find(window);
    if (!w || w->ended || id == 0) return 0;
    for (fake::TimerCall& t : g_user.timers) {
        if (t.window == window && t.id == id) {
            t.period = period;
            return id;
        }
    }
    g_user.timers.push_back({window, id, period});
    return id;
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR id) {
    g_user.kill_timer_calls.push_back({window, id, 0});
    for (size_t i = 0; i < g_user.timers.size(); ++i) {
        if (g_user.timers[i].window == window && g_user.timers[i].id == id) {
            g_user.timers.erase(g_user.timers.begin() + static_cast<std::ptrdiff_t>(i));
            return TRUE;
        }
    }
    return FALSE;
}

HWND WINAPI GetFocus() {
    return g_user.focus;
}

HWND WINAPI GetActiveWindow() {
    return g_user.active;
}

HWND WINAPI CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU, HINSTANCE, LPVOID) {
    fake::Window& w = fake::NewWindow(parent, 0);
    w.visible = (style & WS_VISIBLE) != 0;
    fake::CreateWindowCall call = {
        w.handle, ex_style, class_name ? class_name : u"", style, x, y, width, height, parent};
    g_user.created_windows.push_back(call);
    return w.handle;
}

BOOL WINAPI DestroyWindow(HWND window) {
    fake::Window* w = fake::Find(window);
    if (!w || w->destroyed) return FALSE;
    w->destroyed = true;
    w->visible = false;
    g_user.destroyed_windows.push_back(window);
    if (g_user.foreground == window) g_user.foreground = nullptr;
    return TRUE;
}

BOOL WINAPI SetForegroundWindow(HWND window) {
    fake::Window* w = fake::Find(window);
    if (!w || w->destroyed) return FALSE;
    g_user.foreground = window;
    return TRUE;
}

BOOL WINAPI AllowSetForegroundWindow(DWORD process_id) {
    g_user.foreground_allowed.push_back(process_id);
    return TRUE;
}
