// The configuration dialog's template as config.exe holds it: what each control is and
// the text it starts with. Read from the built program, so that the end-to-end checks
// compare the dialog on the screen with the one resource the dialog is made from.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct TemplateControl {
    int id = 0;
    // The window class: a name, or one of the system's predefined classes by name
    // ("Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox").
    std::wstring class_name;
    std::wstring text;  // empty when the template gives none or a resource number
};

// The controls of dialog `dialog_id` in `program`, in template order. False when the
// program, the resource or its layout can't be read.
bool ReadDialogTemplate(const std::wstring& program, int dialog_id,
                        std::vector<TemplateControl>* controls);

}  // namespace e2e
