// Checks, from inside a running Windows program, the resources that config.exe carries:
// dialog 104 (raw template bytes, and the dialog the system builds from them), icon
// group 107 and the application manifest.
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "platform.h"

#include "resources/resource_ids.h"
#include "tests/support/check.h"

namespace {

constexpr WORD kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
constexpr WORD kEnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

struct ExpectedControl {
    const char* cls;  // as GetClassName reports it
    int id;
    const wchar_t* text;
    short x, y, cx, cy;
    DWORD style;  // besides WS_CHILD | WS_VISIBLE
};

const ExpectedControl kControls[] = {
    {"Button", -1, L"操作設定", 4, 4, 144, 62, BS_GROUPBOX},
    {"Static", -1, L"1 Player", 8, 20, 25, 8, WS_GROUP | SS_LEFT},
    {"ComboBox", 1020, L"", 36, 20, 102, 30, WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST},
    {"Static", -1, L"2 Player", 8, 44, 25, 8, WS_GROUP | SS_LEFT},
    {"ComboBox", 1028, L"", 36, 44, 102, 30, WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST},
    {"Button", -1, L"サウンド関連", 152, 4, 58, 64, BS_GROUPBOX},
    {"Button", 1012, L"Sound", 160, 20, 40, 10, WS_TABSTOP | BS_AUTOCHECKBOX},
    {"Button", -1, L"ボタン設定", 4, 72, 208, 48, BS_GROUPBOX},
    {"Static", -1, L"Joystick1 ボタン設定", 12, 84, 63, 8, WS_GROUP | SS_LEFT},
    {"Static", -1, L"A:", 84, 84, 8, 8, WS_GROUP | SS_LEFT},
    {"Edit", 1022, L"", 92, 80, 12, 14, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {"Static", -1, L"B:", 112, 84, 8, 8, WS_GROUP | SS_LEFT},
    {"Edit", 1030, L"", 120, 80, 12, 14, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {"Static", -1, L"X:", 140, 84, 8, 8, WS_GROUP | SS_LEFT},
    {"Edit", 1032, L"", 148, 80, 12, 14, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {"Static", -1, L"START:", 168, 84, 24, 8, WS_GROUP | SS_LEFT},
    {"Edit", 1034, L"", 192, 80, 12, 14, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {"Static", -1, L"Joystick2 ボタン設定", 12, 104, 63, 8, WS_GROUP | SS_LEFT},
    {"Static", -1, L"A:", 84, 104, 8, 8, WS_GROUP | SS_LEFT},
    {"Edit", 1023, L"", 92, 100, 12, 14, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {"Static", -1, L"B:", 112, 104, 8, 8, WS_GROUP | SS_LEFT},
    {"Edit", 1031, L"", 120, 100, 12, 14, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {"Static", -1, L"X:", 140, 104, 8, 8, WS_GROUP | SS_LEFT},
    {"Edit", 1033, L"", 148, 100, 12, 14, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {"Static", -1, L"START:", 168, 104, 24, 8, WS_GROUP | SS_LEFT},
    {"Edit", 1035, L"", 192, 100, 12, 14, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {"Button", 1011, L"R8G8B8", 8, 124, 48, 10, WS_TABSTOP | BS_AUTOCHECKBOX},
    {"Button", 1013, L"Vsync", 8, 140, 48, 10, WS_TABSTOP | BS_AUTOCHECKBOX},
    {"Button", 1010, L"Draw Edge", 8, 156, 48, 10, WS_TABSTOP | BS_AUTOCHECKBOX},
    {"Button", 1003, L"Fullscreen", 60, 124, 48, 10, WS_TABSTOP | BS_AUTOCHECKBOX},
    {"Button", 1009, L"Depth 24bit", 60, 140, 48, 10, WS_TABSTOP | BS_AUTOCHECKBOX},
    {"Button", -1, L"デフォルト設定", 6, 192, 78, 32, BS_GROUPBOX},
    {"Button", 1001, L"High", 10, 204, 32, 12, WS_TABSTOP | BS_PUSHBUTTON},
    {"Button", 1016, L"Low", 48, 204, 32, 12, WS_TABSTOP | BS_PUSHBUTTON},
    {"Button", 1, L"ゲーム開始", 132, 188, 76, 16, WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {"Button", 1002, L"Exit", 132, 208, 76, 16, WS_TABSTOP | BS_PUSHBUTTON},
};
constexpr int kControlCount = sizeof kControls / sizeof kControls[0];
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
const wchar_t kFontFace[] = L"ＭＳ Ｐゴシック";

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

// --- reading an extended dialog template ---

struct Reader {
    const BYTE* p;
    WORD Word() {
        WORD v;
        memcpy(&v, p, 2);
        p += 2;
        return v;
    }
    DWORD Dword() {
        DWORD v;
        memcpy(&v, p, 4);
        p += 4;
        return v;
    }
    short Short() { return static_cast<short>(Word()); }
    BYTE Byte() { return *p++; }
    void AlignDword(const BYTE* base) {
        while ((p - base) % 4) ++p;
    }
    // A string or an ordinal: ordinals come back as "#<n>".
    std::wstring SzOrOrd() {
        WORD first = Word();
        if (first == 0xFFFF) {
            wchar_t text[16];
            swprintf(text, 16, L"#%u", Word());
            return text;
        }
        std::wstring s;
        for (WORD c = first; c != 0; c = Word()) s += static_cast<wchar_t>(c);
        return s;
    }
};

bool SameClass(const std::wstring& stored, const char* expected) {
    // The resource compiler may store a predefined class by name or by its atom.
    const char* atoms[][2] = {
        {"#128", "Button"}, {"#129", "Edit"}, {"#130", "Static"}, {"#133", "ComboBox"}};
    char narrow[64] = {};
    WideCharToMultiByte(CP_ACP, 0, stored.c_str(), -1, narrow, sizeof narrow - 1, nullptr, nullptr);
    for (auto& a : atoms) {
        if (strcmp(narrow, a[0]) == 0) return strcmp(a[1], expected) == 0;
    }
    return lstrcmpiA(narrow, expected) == 0;
}

void CheckTemplateBytes() {
    CHECK(Names(RT_DIALOG) == std::vector<int>{IDD_CONFIG}, "dialogs other than 104");
    CHECK(Languages(RT_DIALOG, IDD_CONFIG) == std::vector<WORD>{kJapanese}, "dialog language");
    DWORD size = 0;
    const BYTE* base = ResourceBytes(RT_DIALOG, IDD_CONFIG, kJapanese, &size);
    CHECK(base != nullptr, "no Japanese dialog 104");
    if (!base) return;
    Reader r{base};
    CHECK(r.Word() == 1, "dlgVer");
    CHECK(r.Word() == 0xFFFF, "not an extended template");
    CHECK(r.Dword() == 0, "help id");
    CHECK(r.Dword() == 0, "extended style");
    DWORD style = r.Dword();
    CHECK(style == kDialogStyle, "dialog style %08lx", style);
    WORD count = r.Word();
    CHECK(count == kControlCount, "control count %u", count);
    short x = r.Short(), y = r.Short(), cx = r.Short(), cy = r.Short();
    CHECK(x == 22 && y == 17 && cx == 219 && cy == 231, "dialog at %d,%d size %d,%d", x, y, cx, cy);
    CHECK(r.SzOrOrd().empty(), "menu");
    CHECK(r.SzOrOrd().empty(), "window class");
    CHECK(r.SzOrOrd() == L"Config", "caption");
    WORD points = r.Word(), weight = r.Word();
    BYTE italic = r.Byte(), charset = r.Byte();
    CHECK(points == 9 && weight == 400 && italic == 0 && charset == 128,
          "font %u pt weight %u italic %u charset %u", points, weight, italic, charset);
    CHECK(r.SzOrOrd() == kFontFace, "font face");
    for (int i = 0; i < count && i < kControlCount; ++i) {
        const ExpectedControl& e = kControls[i];
        r.AlignDword(base);
        CHECK(r.Dword() == 0, "control %d help id", i + 1);
        CHECK(r.Dword() == 0, "control %d extended style", i + 1);
        DWORD item_style = r.Dword();
        CHECK(item_style == (WS_CHILD | WS_VISIBLE | e.style), "control %d style %08lx", i + 1,
              item_style);
        short ix = r.Short(), iy = r.Short(), icx = r.Short(), icy = r.Short();
        CHECK(ix == e.x && iy == e.y && icx == e.cx && icy == e.cy, "control %d rect %d,%d,%d,%d",
              i + 1, ix, iy, icx, icy);
        DWORD id = r.Dword();
        CHECK(id == static_cast<DWORD>(e.id), "control %d id %lu", i + 1, id);
        CHECK(SameClass(r.SzOrOrd(), e.cls), "control %d class", i + 1);
        CHECK(r.SzOrOrd() == e.text, "control %d text", i + 1);
        CHECK(r.Word() == 0, "control %d creation data", i + 1);
    }
    CHECK(r.p <= base + size, "template overruns its resource");
}

// --- the dialog as the system builds it ---

INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

// Maps a template rectangle to pixels as the dialog manager places a control: position
// and size each converted on its own (mapping the corners would round differently).
RECT DialogUnits(HWND dialog, int x, int y, int cx, int cy) {
    RECT units = {x, y, cx, cy};
    MapDialogRect(dialog, &units);
    RECT r = {units.left, units.top, units.left + units.right, units.top + units.bottom};
    return r;
}

RECT ClientRectOf(HWND dialog, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void CheckBuiltDialog() {
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CONFIG),
                                     nullptr, QuietProc, 0);
    CHECK(dialog != nullptr, "CreateDialogParam failed: %lu", GetLastError());
    if (!dialog) return;

    RECT client;
    GetClientRect(dialog, &client);
    RECT expected = DialogUnits(dialog, 0, 0, 219, 231);
    CHECK(SameRect(client, expected), "client %ldx%ld, expected %ldx%ld", client.right,
          client.bottom, expected.right, expected.bottom);
    DWORD style = static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE));
    CHECK((style & kDialogStyle & ~DS_SETFONT) == (kDialogStyle & ~DS_SETFONT), "style %08lx",
          style);

    HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    LOGFONTW lf = {};
    CHECK(font && GetObjectW(font, sizeof lf, &lf) == sizeof lf, "no dialog font");
    HDC dc = GetDC(dialog);
    int height = -MulDiv(9, GetDeviceCaps(dc, LOGPIXELSY), 72);
    ReleaseDC(dialog, dc);
    CHECK(lf.lfHeight == height, "font height %ld, expected %d", lf.lfHeight, height);
    // The system builds the font with the default character set whatever the template
    // says, so the template's 128 is checked in its bytes only.
    CHECK(lf.lfWeight == 400 && !lf.lfItalic, "font weight %ld italic %u", lf.lfWeight,
          lf.lfItalic);
    CHECK(wcscmp(lf.lfFaceName, kFontFace) == 0, "font face");

    // Controls come in template order, which is also the order of the z-order.
    HWND child = GetWindow(dialog, GW_CHILD);
    for (int i = 0; i < kControlCount; ++i, child = GetWindow(child, GW_HWNDNEXT)) {
        const ExpectedControl& e = kControls[i];
        CHECK(child != nullptr, "control %d missing", i + 1);
        if (!child) break;
        char cls[32] = {};
        GetClassNameA(child, cls, sizeof cls);
        CHECK(lstrcmpiA(cls, e.cls) == 0, "control %d class %s", i + 1, cls);
        int id = GetDlgCtrlID(child);
        CHECK(id == e.id || (e.id == -1 && id == 0xFFFF), "control %d id %d", i + 1, id);
        // Edits and combo boxes may trade WS_BORDER for a client edge once built.
        DWORD built = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE));
        DWORD wanted = WS_CHILD | WS_VISIBLE | e.style;
        DWORD mask = ~static_cast<DWORD>(WS_BORDER | WS_VSCROLL);
        CHECK((built & mask) == (wanted & mask), "control %d built style %08lx", i + 1, built);

        RECT want = DialogUnits(dialog, e.x, e.y, e.cx, e.cy);
        RECT got = ClientRectOf(dialog, child);
        if (strcmp(e.cls, "ComboBox") == 0) {
            // A closed drop-down list takes the height of its selection field; the
            // template's height (checked in the bytes above) is that of the open list.
            CHECK(got.left == want.left && got.top == want.top && got.right == want.right,
                  "control %d at %ld,%ld,%ld", i + 1, got.left, got.top, got.right);
        } else {
            CHECK(SameRect(got, want), "control %d at %ld,%ld,%ld,%ld want %ld,%ld,%ld,%ld", i + 1,
                  got.left, got.top, got.right, got.bottom, want.left, want.top, want.right,
                  want.bottom);
        }
    }
    CHECK(child == nullptr, "more controls than the template lists");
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
    Reader r{group};
    CHECK(r.Word() == 0 && r.Word() == 1 && r.Word() == 1, "icon group header");
    BYTE width = r.Byte(), height = r.Byte(), colours = r.Byte();
    r.Byte();
    WORD planes = r.Word(), bits = r.Word();
    r.Dword();
    WORD image_id = r.Word();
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
    CheckTemplateBytes();
    CheckBuiltDialog();
    CheckIcon();
    CheckManifest();
    return check::Finish();
}
