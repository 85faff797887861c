// The program's own texts on screen: converted from code page 932 and shown through the
// Unicode calls, so that they read as Japanese whatever the system's ANSI code page.
#include "dialog/show_text.h"

#include "dialog/dialog_texts.h"
#include "dialog_fixture.h"
#include "fake_kernel.h"
#include "launcher/launcher_texts.h"

namespace {

using host_warning::IsGivenAs;
using host_warning::IsWarning;
using ShowTextTest = DialogTest;

struct TextCase {
    const char* name;
    const char* bytes;     // as the program holds it
    const char16_t* text;  // as the player must read it; code page 932's "～" is U+FF5E
    bool title;            // the dialog's title; otherwise a warning
};

const TextCase kTexts[] = {
    {"title", kDialogTitle, u"VelvetMoths\uFF5E銀砂時計\uFF5E Config KAZ7", true},
    {"same device", kSameDeviceWarning, u"1Playerと2Playerが同じコントローラーです.", false},
    {"button range", kButtonRangeWarning, u"ボタンの設定値は1\uFF5E16の範囲にしてください.", false},
    {"settings not written", kCannotWriteSettings, u"設定ファイルが書き込めません.", false},
    {"game not started", kCannotStartGame, u"ゲームを起動できません.", false},
    {"game folder not opened", kCannotOpenGameFolder, u"ゲームのフォルダを開けません.", false},
};

TEST_F(ShowTextTest, EachTextGoesToTheUnicodeCallAsItsJapaneseText) {
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.name);
        fake::reset_user();
        dialog = fake::NewDialog(ConfigDlgProc);
        if (c.title) {
            ShowTitle(dialog, c.bytes);
            ASSERT_EQ(fake::user().window_title_calls.size(), 1u);
            const fake::WindowTitleCall& call = fake::user().window_title_calls[0];
            EXPECT_EQ(call.window, dialog);
            EXPECT_EQ(call.text.char_set, fake::CharSet::Unicode);
            EXPECT_EQ(call.text.wide, c.text);
        } else {
            ShowWarning(dialog, c.bytes);
            ASSERT_EQ(WarningCount(), 1);
            const fake::MessageBoxCall& box = fake::user().message_boxes[0];
            EXPECT_TRUE(IsWarning(box, c.bytes, dialog));
            EXPECT_EQ(box.text.wide, c.text);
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
        dialog = fake::NewDialog(ConfigDlgProc);
        ShowWarning(nullptr, c.bytes);
        ShowTitle(dialog, c.bytes);
        ASSERT_EQ(WarningCount(), 1);
        EXPECT_TRUE(
            IsWarning(fake::user().message_boxes[0], c.bytes, nullptr, fake::CharSet::Ansi));
        ASSERT_EQ(fake::user().window_title_calls.size(), 1u);
        EXPECT_TRUE(
            IsGivenAs(fake::user().window_title_calls[0].text, c.bytes, fake::CharSet::Ansi));
    }
    fake::reset_kernel();
}

}  // namespace
