// For host tests: the program's own texts as the user32 stand-in recorded them. The
// expected text is always one of the program's code page 932 texts (dialog/dialog_texts.h,
// launcher/launcher_texts.h), never typed again here.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform.h"

#include "fake_code_page.h"
#include "fake_user.h"

namespace host_warning {

// True when `given` is `text932` as dialog/show_text.cpp hands it over: converted to
// UTF-16 for a Unicode call, the bytes themselves for an ANSI call.
inline ::testing::AssertionResult IsGivenAs(const fake::GivenText& given, const char* text932,
                                            fake::CharSet char_set) {
    if (given.char_set != char_set) {
        return ::testing::AssertionFailure()
               << "given through the "
               << (given.char_set == fake::CharSet::Ansi ? "ANSI" : "Unicode") << " call";
    }
    if (char_set == fake::CharSet::Ansi) {
        if (given.ansi == text932) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "other bytes: \"" << given.ansi << "\"";
    }
    std::u16string wide;
    if (!fake::Cp932ToUtf16(text932, &wide)) {
        return ::testing::AssertionFailure() << "the expected text is no code page 932 text";
    }
    if (given.wide == wide) return ::testing::AssertionSuccess();
    std::string shown;
    fake::Utf16ToUtf8(given.wide, &shown);
    return ::testing::AssertionFailure() << "other text: \"" << shown << "\"";
}

// A warning box as ShowWarning makes it: `text932` given through the Unicode call (the
// ANSI call where the system lacks code page 932), owned by `owner`, one OK button, the
// warning icon and the system's default caption.
inline ::testing::AssertionResult IsWarning(const fake::MessageBoxCall& box, const char* text932,
                                            HWND owner,
                                            fake::CharSet char_set = fake::CharSet::Unicode) {
    ::testing::AssertionResult text = IsGivenAs(box.text, text932, char_set);
    if (!text) return text;
    if (box.owner != owner) return ::testing::AssertionFailure() << "another owner";
    if (box.has_caption) return ::testing::AssertionFailure() << "a caption of its own";
    if (box.type != (MB_OK | MB_ICONWARNING)) {
        return ::testing::AssertionFailure() << "type " << box.type;
    }
    return ::testing::AssertionSuccess();
}

// Exactly one message box so far, and it is that warning.
inline ::testing::AssertionResult ShowedOneWarning(
    const char* text932, HWND owner, fake::CharSet char_set = fake::CharSet::Unicode) {
    const std::vector<fake::MessageBoxCall>& boxes = fake::user().message_boxes;
    if (boxes.size() != 1) return ::testing::AssertionFailure() << boxes.size() << " message boxes";
    return IsWarning(boxes[0], text932, owner, char_set);
}

}  // namespace host_warning
