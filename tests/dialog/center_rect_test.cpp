// Centring a window on the primary screen.
#include "dialog_fixture.h"

namespace {

using CenterRectTest = DialogTest;

struct CenterCase {
    int screen_width, screen_height;
    LONG width, height;
    LONG left, top;
};

const CenterCase kCenterCases[] = {
    {1024, 768, 330, 350, 347, 209},
    {1025, 769, 330, 350, 347, 209},  // odd room: the half pixel is dropped
    {330, 350, 330, 350, 0, 0},
    {300, 200, 330, 350, -15, -75},  // a screen smaller than the window: partly off
    {300, 200, 331, 351, -15, -75},  // negative halves round toward zero
    {0, 0, 10, 10, -5, -5},
};

TEST_F(CenterRectTest, CentresKeepingTheSize) {
    for (const CenterCase& c : kCenterCases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen_width << "x" << c.screen_height
                                        << " window " << c.width << "x" << c.height);
        fake::user().screen_width = c.screen_width;
        fake::user().screen_height = c.screen_height;
        SetWindowPos(dialog, nullptr, 40, 30, c.width, c.height, SWP_NOZORDER);
        RECT rect = {1, 2, 3, 4};

        CenterRectOnScreen(dialog, &rect);

        EXPECT_EQ(rect.left, c.left);
        EXPECT_EQ(rect.top, c.top);
        EXPECT_EQ(rect.right, c.left + c.width);
        EXPECT_EQ(rect.bottom, c.top + c.height);
    }
}

TEST_F(CenterRectTest, OpeningOnANarrowScreenPlacesTheDialogPartlyOff) {
    fake::user().screen_width = 200;
    fake::user().screen_height = 150;
    RECT before;
    GetWindowRect(dialog, &before);
    Open();
    RECT after;
    GetWindowRect(dialog, &after);
    EXPECT_LT(after.left, 0);
    EXPECT_LT(after.top, 0);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    EXPECT_EQ(after.left, (200 - (before.right - before.left)) / 2);
}

}  // namespace
