#include "dialog_template.h"

#include <cstdint>
#include <cstring>

namespace dialog_template {

namespace {

// Reads the template's fields in turn; any read past its end marks it bad.
class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Ok() const { return ok_; }
    uint16_t Word() {
        uint16_t value = 0;
        Take(&value, sizeof value);
        return value;
    }
    uint32_t Dword() {
        uint32_t value = 0;
        Take(&value, sizeof value);
        return value;
    }
    uint8_t Byte() {
        uint8_t value = 0;
        Take(&value, sizeof value);
        return value;
    }
    RECT Rect() {
        const short x = static_cast<short>(Word()), y = static_cast<short>(Word());
        const short cx = static_cast<short>(Word()), cy = static_cast<short>(Word());
        return RECT{x, y, x + cx, y + cy};
    }
    void Skip(size_t bytes) {
        if (bytes > size_ - at_) ok_ = false;
        at_ = ok_ ? at_ + bytes : size_;
    }
    void AlignToDword() { Skip((4 - at_ % 4) % 4); }
    // A zero-terminated UTF-16 string.
    std::wstring String() {
        std::wstring text;
        for (uint16_t c = Word(); ok_ && c != 0; c = Word()) text += static_cast<wchar_t>(c);
        return text;
    }
    // A name or a number: 0 for none, 0xFFFF and a number, or a string.
    std::wstring NameOrNumber(uint16_t* number) {
        *number = 0;
        if (at_ + 2 > size_) {
            ok_ = false;
            return std::wstring();
        }
        uint16_t first = 0;
        std::memcpy(&first, data_ + at_, sizeof first);
        if (first == 0) {
            Skip(2);
            return std::wstring();
        }
        if (first == 0xFFFF) {
            Skip(2);
            *number = Word();
            return std::wstring();
        }
        return String();
    }
    std::wstring NameOrNumberText() {
        uint16_t number = 0;
        std::wstring name = NameOrNumber(&number);
        return number != 0 ? L"#" + std::to_wstring(number) : name;
    }

  private:
    void Take(void* out, size_t bytes) {
        if (bytes > size_ - at_) {
            ok_ = false;
            at_ = size_;
            return;
        }
        std::memcpy(out, data_ + at_, bytes);
        at_ += bytes;
    }

    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    bool ok_ = true;
};

std::wstring PredefinedClass(uint16_t atom) {
    switch (atom) {
        case 0x80:
            return L"Button";
        case 0x81:
            return L"Edit";
        case 0x82:
            return L"Static";
        case 0x83:
            return L"ListBox";
        case 0x84:
            return L"ScrollBar";
        case 0x85:
            return L"ComboBox";
        default:
            return L"#" + std::to_wstring(atom);
    }
}

}  // namespace

bool Parse(const void* bytes, size_t size, Dialog* dialog) {
    *dialog = Dialog();
    const uint8_t* const data = static_cast<const uint8_t*>(bytes);
    Reader in(data, size);
    const uint16_t version = in.Word();
    const uint16_t signature = in.Word();
    dialog->extended = version == 1 && signature == 0xFFFF;
    if (dialog->extended) {
        in.Dword();  // help id
        dialog->extended_style = in.Dword();
        dialog->style = in.Dword();
    } else {
        in = Reader(data, size);
        dialog->style = in.Dword();
        dialog->extended_style = in.Dword();
    }
    const uint16_t count = in.Word();
    dialog->rect = in.Rect();
    dialog->menu = in.NameOrNumberText();
    dialog->window_class = in.NameOrNumberText();
    dialog->caption = in.String();
    if (dialog->style & DS_SETFONT) {
        dialog->points = in.Word();
        if (dialog->extended) {
            dialog->weight = in.Word();
            dialog->italic = in.Byte();
            dialog->charset = in.Byte();
        }
        dialog->font = in.String();
    }
    for (uint16_t i = 0; i < count && in.Ok(); ++i) {
        in.AlignToDword();
        Control control;
        if (dialog->extended) {
            in.Dword();  // help id
            control.extended_style = in.Dword();
            control.style = in.Dword();
            control.rect = in.Rect();
            control.id = static_cast<int32_t>(in.Dword());
        } else {
            control.style = in.Dword();
            control.extended_style = in.Dword();
            control.rect = in.Rect();
            control.id = static_cast<int16_t>(in.Word());
        }
        uint16_t number = 0;
        control.class_name = in.NameOrNumber(&number);
        if (number != 0) control.class_name = PredefinedClass(number);
        control.text = in.NameOrNumber(&number);
        in.Skip(in.Word());  // creation data
        dialog->controls.push_back(control);
    }
    return in.Ok();
}

namespace {
// RT_DIALOG, as the wide calls take it (the plain name follows the build's character set).
const LPCWSTR kDialogType = MAKEINTRESOURCEW(5);

bool ParseResource(HMODULE module, HRSRC found, Dialog* dialog) {
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    return data != nullptr && Parse(data, SizeofResource(module, found), dialog);
}
}  // namespace

bool Read(HMODULE module, int id, WORD language, Dialog* dialog) {
    return ParseResource(
        module, FindResourceExW(module, kDialogType, MAKEINTRESOURCEW(id), language), dialog);
}

bool ReadFromProgram(const std::wstring& program, int id, Dialog* dialog) {
    HMODULE module = LoadLibraryExW(program.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return false;
    const bool ok =
        ParseResource(module, FindResourceW(module, MAKEINTRESOURCEW(id), kDialogType), dialog);
    FreeLibrary(module);
    return ok;
}

}  // namespace dialog_template
