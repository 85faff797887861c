// A dialog template as a program's resources hold it, read field by field: the one reader
// of dialog 104 for the template check and the end-to-end suite, so that both look at the
// resource the dialog is made from rather than at a copy of it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace dialog_template {

struct Control {
    int id = 0;
    // The window class by name; the system's predefined classes ("Button", "Edit",
    // "Static", "ListBox", "ScrollBar", "ComboBox") also when stored by number.
    std::wstring class_name;
    std::wstring text;  // empty when the template gives none or a resource number
    DWORD style = 0;
    DWORD extended_style = 0;
    RECT rect = {0, 0, 0, 0};  // dialog units
};

struct Dialog {
    bool extended = false;  // DLGTEMPLATEEX rather than DLGTEMPLATE
    DWORD style = 0;
    DWORD extended_style = 0;
    RECT rect = {0, 0, 0, 0};  // dialog units
    // Menu and window class: empty for none, "#<n>" for a resource number.
    std::wstring menu;
    std::wstring window_class;
    std::wstring caption;
    // The font, when the style has DS_SETFONT.
    WORD points = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::wstring font;
    std::vector<Control> controls;
};

// Reads `size` bytes of a template of either layout. False when they end before the
// template does.
bool Parse(const void* bytes, size_t size, Dialog* dialog);

// Dialog `id` in `language` from `module` (null: this program). False when there is none
// or it can't be read.
bool Read(HMODULE module, int id, WORD language, Dialog* dialog);

// Dialog `id`, in whatever language it has, from the program file at `program`.
bool ReadFromProgram(const std::wstring& program, int id, Dialog* dialog);

}  // namespace dialog_template
