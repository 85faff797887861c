// Checks, from inside a running Windows program, the resources that config.exe carries:
// dialog 104 (read from the template bytes built into this program, and the dialog the
// system builds from them), icon group 107 and the application manifest. The dialog is
// checked against the program's own headers: every control the program addresses is there
// with the class and style the program relies on, and the button fields sit where the
// player reads them. Coordinates are compared with each other, never typed here.
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "platform.h"

#include "dialog/dialog_texts.h"
#include "dialog/settings_controls.h"
#include "resources/resource_ids.h"
#include "tests/support/check.h"
#include "tests/support/dialog_template.h"

namespace {

constexpr WORD kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
constexpr WORD kEnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
// The template's Japanese labels need a Japanese font.
const wchar_t kFontFace[] = L"ＭＳ Ｐゴシック";

// What the program relies on in each control it addresses.
enum class Kind { DeviceBox, Switch, ButtonField, PushButton, DefaultButton };

struct UsedControl {
    int id;
    Kind kind;
};

// The check boxes g_ini's switches are copied to and from.
const int kSwitches[] = {IDC_FULLSCREEN, IDC_R8G8B8,    IDC_VSYNC,
                         IDC_DEPTH24,    IDC_DRAW_EDGE, IDC_SOUND};

std::vector<UsedControl> UsedControls() {
    std::vector<UsedControl> used = {
        {IDC_PLAYER1_PAD, Kind::DeviceBox}, {IDC_PLAYER2_PAD, Kind::DeviceBox},
        {IDOK, Kind::DefaultButton},        {IDC_EXIT, Kind::PushButton},
        {IDC_HIGH, Kind::PushButton},       {IDC_LOW, Kind::PushButton}};
    for (int id : kSwitches) used.push_back({id, Kind::Switch});
    for (const auto& column : kButtonEdits) {
        for (int id : column) used.push_back({id, Kind::ButtonField});
    }
    return used;
}

const char* ClassOf(Kind kind) {
    switch (kind) {
        case Kind::DeviceBox:
            return "ComboBox";
        case Kind::ButtonField:
            return "Edit";
        default:
            return "Button";
    }
}

// The style bits each kind needs, and the bits it must not have; WS_CHILD and WS_VISIBLE
// for all. The device boxes are drop-down lists (a selection, no typing); the switches are
// two-state check boxes that change on a click; a button field takes more characters than
// its width shows, so the player can type a third one.
struct StyleRule {
    DWORD mask;
    DWORD value;
};

StyleRule RuleFor(Kind kind) {
    switch (kind) {
        case Kind::DeviceBox:
            return {0x3u | WS_TABSTOP | WS_DISABLED, CBS_DROPDOWNLIST | WS_TABSTOP};
        case Kind::Switch:
            return {BS_TYPEMASK | WS_TABSTOP | WS_DISABLED, BS_AUTOCHECKBOX | WS_TABSTOP};
        case Kind::ButtonField:
            return {
                ES_AUTOHSCROLL | ES_READONLY | ES_MULTILINE | ES_NUMBER | WS_TABSTOP | WS_DISABLED,
                ES_AUTOHSCROLL | WS_TABSTOP};
        case Kind::PushButton:
            return {BS_TYPEMASK | WS_TABSTOP | WS_DISABLED, BS_PUSHBUTTON | WS_TABSTOP};
        case Kind::DefaultButton:
            return {BS_TYPEMASK | WS_TABSTOP | WS_DISABLED, BS_DEFPUSHBUTTON | WS_TABSTOP};
    }
    return {0, 0};
}

bool FollowsRule(DWORD style, Kind kind) {
    StyleRule rule = RuleFor(kind);
    const DWORD always = WS_CHILD | WS_VISIBLE;
    return (style & (rule.mask | always)) == (rule.value | always);
}

// The labels over the button fields' columns, in the order of kButtonRows (A, B, X, START).
const wchar_t* const kColumnLabels[kButtonRowCount] = {L"A:", L"B:", L"X:", L"START:"};

const char kManifest[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\"></assembly>\n";

// --- enumerating what the module holds ---

BOOL CALLBACK AddLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR list) {
    reinterpret_cast<std::vector<WORD>*>(list)->push_back(language);
    return TRUE;
}

std::vector<WORD> Languages(LPCSTR type, int id) {
    std::vector<WORD> list;
    EnumResourceLanguagesA(nullptr, type, MAKEINTRESOURCEA(id), AddLanguage,
                           reinterpret_cast<LONG_PTR>(&list));
    return list;
}

BOOL CALLBACK AddName(HMODULE, LPCSTR, LPSTR name, LONG_PTR list) {
    // Only integer ids are expected; a named resource shows as -1.
    uintptr_t value = reinterpret_cast<uintptr_t>(name);
    reinterpret_cast<std::vector<int>*>(list)->push_back(IS_INTRESOURCE(name) ? int(value) : -1);
    return TRUE;
}

std::vector<int> Names(LPCSTR type) {
    std::vector<int> list;
    EnumResourceNamesA(nullptr, type, AddName, reinterpret_cast<LONG_PTR>(&list));
    return list;
}

const BYTE* ResourceBytes(LPCSTR type, int id, WORD language, DWORD* size) {
    HRSRC found = FindResourceExA(nullptr, type, MAKEINTRESOURCEA(id), language);
    if (!found) return nullptr;
    *size = SizeofResource(nullptr, found);
    return static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
}

// --- dialog 104 as this program carries it ---

using Template = dialog_template::Dialog;
using TemplateControl = dialog_template::Control;

// Class names are ASCII and compared as the system compares them, without case.
bool IsClass(const TemplateControl& c, const char* name) {
    const std::wstring wide(name, name + strlen(name));
    return lstrcmpiW(c.class_name.c_str(), wide.c_str()) == 0;
}

// Reads dialog 104; false when there is no Japanese extended template to check.
bool ReadTemplate(Template* t) {
    CHECK(Names(RT_DIALOG) == std::vector<int>{IDD_CONFIG}, "dialogs other than 104");
    CHECK(Languages(RT_DIALOG, IDD_CONFIG) == std::vector<WORD>{kJapanese}, "dialog language");
    const bool read = dialog_template::Read(nullptr, IDD_CONFIG, kJapanese, t);
    CHECK(read, "no Japanese dialog 104, or one that overruns its resource");
    if (!read) return false;
    CHECK(t->extended, "not an extended template");
    CHECK(t->extended_style == 0, "extended style");
    CHECK(t->menu.empty(), "menu");
    CHECK(t->window_class.empty(), "window class");
    for (const TemplateControl& c : t->controls) {
        CHECK(c.extended_style == 0, "control %d extended style", c.id);
    }
    return t->extended;
}

const TemplateControl* ById(const Template& t, int id) {
    for (const TemplateControl& c : t.controls) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool IsGroupBox(const TemplateControl& c) {
    return IsClass(c, "Button") && (c.style & BS_TYPEMASK) == BS_GROUPBOX;
}

// The static label nearest to the left of `field` whose rows overlap with it.
const TemplateControl* LabelBefore(const Template& t, const TemplateControl& field) {
    const TemplateControl* best = nullptr;
    for (const TemplateControl& c : t.controls) {
        if (!IsClass(c, "Static") || c.rect.right > field.rect.left) continue;
        if (c.rect.bottom <= field.rect.top || c.rect.top >= field.rect.bottom) continue;
        if (!best || c.rect.right > best->rect.right) best = &c;
    }
    return best;
}

// The row label whose text begins with a device's name ("Joystick1 ...").
const TemplateControl* RowLabel(const Template& t, const char* device) {
    std::wstring name(device, device + strlen(device));
    for (const TemplateControl& c : t.controls) {
        if (IsClass(c, "Static") && c.text.compare(0, name.size(), name) == 0) return &c;
    }
    return nullptr;
}

void CheckTemplate(const Template& t) {
    CHECK(t.style == kDialogStyle, "dialog style %08lx", t.style);
    CHECK(t.caption == L"Config", "caption");
    CHECK(t.points == 9 && t.weight == 400 && t.italic == 0 && t.charset == SHIFTJIS_CHARSET,
          "font %u pt weight %u italic %u charset %u", t.points, t.weight, t.italic, t.charset);
    CHECK(t.font == kFontFace, "font face");

    // Every control the program addresses, once, as the program needs it; no other ids.
    const std::vector<UsedControl> used = UsedControls();
    for (const UsedControl& u : used) {
        int found = 0;
        for (const TemplateControl& c : t.controls) found += c.id == u.id;
        CHECK(found == 1, "control %d appears %d times", u.id, found);
        const TemplateControl* c = ById(t, u.id);
        if (!c) continue;
        CHECK(IsClass(*c, ClassOf(u.kind)), "control %d is a %ls", u.id, c->class_name.c_str());
        CHECK(FollowsRule(c->style, u.kind), "control %d style %08lx", u.id, c->style);
    }
    const RECT client = {0, 0, t.rect.right - t.rect.left, t.rect.bottom - t.rect.top};
    for (const TemplateControl& c : t.controls) {
        bool known = c.id == -1;
        for (const UsedControl& u : used) known = known || c.id == u.id;
        CHECK(known, "control %d is none the program knows", c.id);
        CHECK((c.style & (WS_CHILD | WS_VISIBLE)) == (WS_CHILD | WS_VISIBLE), "control %d hidden",
              c.id);
        CHECK(Inside(c.rect, client), "control %d reaches out of the dialog", c.id);
        if (c.id == -1) {
            CHECK(!(c.style & WS_TABSTOP), "a label or frame is a tab stop");
        }
    }

    // The button fields: joystick by row, button by column, as the labels say.
    for (int column = 0; column < kButtonColumnCount; ++column) {
        const char* device = kDeviceNames[kButtonColumns[column]];
        const TemplateControl* row_label = RowLabel(t, device);
        CHECK(row_label != nullptr, "no row label for %s", device);
        if (!row_label) continue;
        for (int row = 0; row < kButtonRowCount; ++row) {
            const TemplateControl* field = ById(t, kButtonEdits[column][row]);
            if (!field) continue;
            CHECK(field->rect.top < row_label->rect.bottom &&
                      row_label->rect.top < field->rect.bottom,
                  "field %d is not in the row of %s", field->id, device);
            const TemplateControl* label = LabelBefore(t, *field);
            CHECK(label && label->text == kColumnLabels[row],
                  "field %d (%s, button %d) does not follow its column's label", field->id, device,
                  row);
            if (column > 0) {
                const TemplateControl* above = ById(t, kButtonEdits[0][row]);
                CHECK(above && above->rect.left == field->rect.left &&
                          above->rect.right == field->rect.right,
                      "field %d is not under field %d", field->id, above ? above->id : 0);
            }
        }
    }
}

// --- the dialog as the system builds it ---

INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

RECT ClientRectOf(HWND dialog, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void CheckBuiltDialog(const Template& t) {
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CONFIG),
                                     nullptr, QuietProc, 0);
    CHECK(dialog != nullptr, "CreateDialogParam failed: %lu", GetLastError());
    if (!dialog) return;

    RECT client;
    GetClientRect(dialog, &client);
    RECT size = {0, 0, t.rect.right - t.rect.left, t.rect.bottom - t.rect.top};
    MapDialogRect(dialog, &size);
    CHECK(client.right == size.right && client.bottom == size.bottom,
          "client %ldx%ld, the template's size is %ldx%ld", client.right, client.bottom, size.right,
          size.bottom);

    HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    LOGFONTW lf = {};
    CHECK(font && GetObjectW(font, sizeof lf, &lf) == sizeof lf, "no dialog font");
    HDC dc = GetDC(dialog);
    int height = -MulDiv(t.points, GetDeviceCaps(dc, LOGPIXELSY), 72);
    ReleaseDC(dialog, dc);
    CHECK(lf.lfHeight == height, "font height %ld, expected %d", lf.lfHeight, height);
    // The system builds the font with the default character set whatever the template
    // says, so the template's Japanese character set is checked in its bytes only.
    CHECK(wcscmp(lf.lfFaceName, kFontFace) == 0, "font face");

    // The controls the program addresses, as the system made them. Edits and combo boxes
    // may trade WS_BORDER or WS_VSCROLL for a client edge, which no rule looks at.
    for (const UsedControl& u : UsedControls()) {
        HWND control = GetDlgItem(dialog, u.id);
        CHECK(control != nullptr, "control %d missing", u.id);
        if (!control) continue;
        char cls[32] = {};
        GetClassNameA(control, cls, sizeof cls);
        CHECK(lstrcmpiA(cls, ClassOf(u.kind)) == 0, "control %d class %s", u.id, cls);
        DWORD style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
        CHECK(FollowsRule(style, u.kind), "control %d built style %08lx", u.id, style);
    }

    // In pixels, with closed device boxes as the player first sees them: every control
    // inside the dialog, and none on top of another but within its frame.
    std::vector<HWND> children;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        children.push_back(c);
    }
    CHECK(children.size() == t.controls.size(), "%u controls built, %u in the template",
          static_cast<unsigned>(children.size()), static_cast<unsigned>(t.controls.size()));
    for (size_t i = 0; i < children.size() && i < t.controls.size(); ++i) {
        RECT a = ClientRectOf(dialog, children[i]);
        CHECK(Inside(a, client), "control %d at %ld,%ld,%ld,%ld leaves the dialog",
              t.controls[i].id, a.left, a.top, a.right, a.bottom);
        for (size_t j = i + 1; j < children.size() && j < t.controls.size(); ++j) {
            RECT b = ClientRectOf(dialog, children[j]);
            // A frame holds controls; two frames must not cross.
            bool frames = IsGroupBox(t.controls[i]) && IsGroupBox(t.controls[j]);
            bool one_frame = IsGroupBox(t.controls[i]) != IsGroupBox(t.controls[j]);
            if (one_frame) continue;
            CHECK(!Overlap(a, b), "%s %d and %d overlap", frames ? "frames" : "controls",
                  t.controls[i].id, t.controls[j].id);
        }
    }
    DestroyWindow(dialog);
}

// --- icon and manifest ---

void CheckIcon() {
    CHECK(Names(RT_GROUP_ICON) == std::vector<int>{IDI_APP}, "icon groups other than 107");
    CHECK(Languages(RT_GROUP_ICON, IDI_APP) == std::vector<WORD>{kJapanese}, "icon language");
    DWORD size = 0;
    const BYTE* group = ResourceBytes(RT_GROUP_ICON, IDI_APP, kJapanese, &size);
    CHECK(group && size == 6 + 14, "icon group of one image, %lu bytes", size);
    if (!group || size < 20) return;
    // The group's header (reserved, type, count), then its one entry, unaligned.
    const auto word_at = [group](size_t at) {
        WORD value;
        memcpy(&value, group + at, sizeof value);
        return value;
    };
    CHECK(word_at(0) == 0 && word_at(2) == 1 && word_at(4) == 1, "icon group header");
    const BYTE width = group[6], height = group[7], colours = group[8];
    const WORD planes = word_at(10), bits = word_at(12);
    const WORD image_id = word_at(18);
    CHECK(width == 32 && height == 32 && colours == 0 && planes == 1 && bits == 8,
          "icon %ux%u colours %u planes %u bits %u", width, height, colours, planes, bits);
    const BYTE* image = ResourceBytes(RT_ICON, image_id, kJapanese, &size);
    CHECK(image != nullptr, "icon image %u missing", image_id);
    if (!image) return;
    BITMAPINFOHEADER header;
    memcpy(&header, image, sizeof header);
    CHECK(header.biWidth == 32 && header.biHeight == 64 && header.biBitCount == 8,
          "icon image %ldx%ld, %u bits", header.biWidth, header.biHeight, header.biBitCount);
}

void CheckManifest() {
    CHECK(Names(RT_MANIFEST) == std::vector<int>{1}, "manifests other than 1");
    CHECK(Languages(RT_MANIFEST, 1) == std::vector<WORD>{kEnglishUs}, "manifest language");
    DWORD size = 0;
    const BYTE* text = ResourceBytes(RT_MANIFEST, 1, kEnglishUs, &size);
    CHECK(text && size == sizeof kManifest - 1 && memcmp(text, kManifest, size) == 0,
          "manifest text (%lu bytes)", size);
}

}  // namespace

int main() {
    Template t;
    if (ReadTemplate(&t)) {
        CheckTemplate(t);
        CheckBuiltDialog(t);
    }
    CheckIcon();
    CheckManifest();
    return check::Finish();
}
