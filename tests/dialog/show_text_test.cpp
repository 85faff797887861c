// The program's own texts on screen: converted from code page 932 and shown through the
// Unicode calls, so that they read as Japanese whatever the system's ANSI code page.
#include "dialog/show_text.h"

#include "dialog/dialog_texts.h"
#include "dialog_fixture.h"
#include "fake_kernel.h"
#include "launcher/launcher_texts.h"

namespace {

using ShowTextTest = DialogTest;

struct TextCase {
    const char* name;
    const char* bytes;     // as the program holds it
    const char16_t* text;  // as the player must read it
    bool title;            // the dialog's title; otherwise a warning
};

const TextCase kTexts[] = {
    {"title", kDialogTitle, kTitleText, true},
    {"same device", kSameDeviceWarning, kSameDeviceText, false},
    {"button range", kButtonRangeWarning, kButtonRangeText, false},
    {"settings not written", kCannotWriteSettings, u"設定ファイルが書き込めません.", false},
    {"game not started", kCannotStartGame, u"ゲームを起動できません.", false},
    {"game folder not opened", kCannotOpenGameFolder, u"ゲームのフォルダを開けません.", false},
};

void Show(const TextCase& c, HWND window) {
    if (c.title) {
        ShowTitle(window, c.bytes);
    } else {
        ShowWarning(window, c.bytes);
    }
}

TEST_F(ShowTextTest, EachTextGoesToTheUnicodeCallAsItsJapaneseText) {
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.name);
        fake::reset_user();
        dialog = fake::CreateConfigDialog(ConfigDlgProc);
        Show(c, dialog);
        if (c.title) {
            ASSERT_EQ(fake::user().window_title_calls.size(), 1u);
            const fake::WindowTitleCall& call = fake::user().window_title_calls[0];
            EXPECT_EQ(call.char_set, fake::CharSet::Unicode);
            EXPECT_EQ(call.wide_text, c.text);
            // Read back in code page 932: on a Japanese system nothing changes.
            EXPECT_EQ(fake::user().window_titles[0], c.bytes);
        } else {
            ASSERT_EQ(WarningCount(), 1);
            const fake::MessageBoxCall& box = fake::user().message_boxes[0];
            EXPECT_EQ(box.char_set, fake::CharSet::Unicode);
            EXPECT_EQ(box.wide_text, c.text);
            EXPECT_EQ(box.text, c.bytes);
            EXPECT_EQ(box.owner, dialog);
            EXPECT_FALSE(box.has_caption);
            EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
        }
    }
}

// A system without code page 932's tables can't convert: the bytes go to the ANSI calls
// as before, so nothing is lost where they already read right.
TEST_F(ShowTextTest, WithoutCodePage932TheBytesGoToTheAnsiCalls) {
    fake::reset_kernel();
    fake::kernel().no_code_page_932 = true;
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.name);
        fake::reset_user();
        dialog = fake::CreateConfigDialog(ConfigDlgProc);
        ShowWarning(nullptr, c.bytes);
        ShowTitle(dialog, c.bytes);
        ASSERT_EQ(WarningCount(), 1);
        const fake::MessageBoxCall& box = fake::user().message_boxes[0];
        EXPECT_EQ(box.char_set, fake::CharSet::Ansi);
        EXPECT_EQ(box.text, c.bytes);
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_FALSE(box.has_caption);
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
        ASSERT_EQ(fake::user().window_title_calls.size(), 1u);
        EXPECT_EQ(fake::user().window_title_calls[0].char_set, fake::CharSet::Ansi);
        EXPECT_EQ(fake::user().window_titles[0], c.bytes);
    }
    fake::reset_kernel();
}

}  // namespace
