#include "dialog_template.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

namespace e2e {

namespace {

// Reads the template's WORD-aligned fields in turn; any read past its end marks it bad.
class TemplateReader {
  public:
    TemplateReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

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

bool ParseTemplate(const uint8_t* data, size_t size, std::vector<TemplateControl>* controls) {
    TemplateReader in(data, size);
    const uint16_t version = in.Word();
    const uint16_t signature = in.Word();
    const bool extended = version == 1 && signature == 0xFFFF;
    uint32_t style = 0;
    if (extended) {
        in.Dword();  // help id
        in.Dword();  // extended style
        style = in.Dword();
    } else {
        in = TemplateReader(data, size);
        style = in.Dword();
        in.Dword();  // extended style
    }
    const uint16_t count = in.Word();
    in.Skip(4 * sizeof(int16_t));  // x, y, cx, cy
    uint16_t number = 0;
    in.NameOrNumber(&number);  // menu
    in.NameOrNumber(&number);  // class
    in.String();               // title
    if (style & DS_SETFONT) {
        in.Word();  // point size
        if (extended) {
            in.Word();   // weight
            in.Skip(2);  // italic, character set
        }
        in.String();  // typeface
    }
    for (uint16_t i = 0; i < count && in.Ok(); ++i) {
        in.AlignToDword();
        TemplateControl control;
        if (extended) {
            in.Skip(3 * sizeof(uint32_t));  // help id, extended style, style
            in.Skip(4 * sizeof(int16_t));
            control.id = static_cast<int32_t>(in.Dword());
        } else {
            in.Skip(2 * sizeof(uint32_t));  // style, extended style
            in.Skip(4 * sizeof(int16_t));
            control.id = static_cast<int16_t>(in.Word());
        }
        control.class_name = in.NameOrNumber(&number);
        if (number != 0) control.class_name = PredefinedClass(number);
        control.text = in.NameOrNumber(&number);
        in.Skip(in.Word());  // creation data
        controls->push_back(control);
    }
    return in.Ok();
}

}  // namespace

bool ReadDialogTemplate(const std::wstring& program, int dialog_id,
                        std::vector<TemplateControl>* controls) {
    controls->clear();
    HMODULE module = LoadLibraryExW(program.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return false;
    bool ok = false;
    HRSRC found =
        FindResourceW(module, MAKEINTRESOURCEW(dialog_id), MAKEINTRESOURCEW(5));  // RT_DIALOG
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (data) {
        ok = ParseTemplate(static_cast<const uint8_t*>(data), SizeofResource(module, found),
                           controls);
    }
    FreeLibrary(module);
    return ok;
}

}  // namespace e2e
