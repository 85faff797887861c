// Centring the dialog's rectangle on the screen: plain arithmetic.
#include <gtest/gtest.h>

#include "platform.h"

#include "dialog/center_rect_on_screen.h"

namespace {

struct CenterCase {
    LONG screen_width, screen_height;
    RECT window;
    LONG left, top;
};

const CenterCase kCenterCases[] = {
    {1024, 768, {40, 30, 370, 380}, 347, 209},
    {1025, 769, {40, 30, 370, 380}, 347, 209},  // odd room: the half pixel is dropped
    {330, 350, {-5, -5, 325, 345}, 0, 0},
    {300, 200, {0, 0, 330, 350}, -15, -75},  // a screen smaller than the window: partly off
    {300, 200, {0, 0, 331, 351}, -15, -75},  // negative halves round toward zero
    {0, 0, {7, 7, 17, 17}, -5, -5},
};

TEST(CenterRectTest, CentresKeepingTheSize) {
    for (const CenterCase& c : kCenterCases) {
        const LONG width = c.window.right - c.window.left;
        const LONG height = c.window.bottom - c.window.top;
        SCOPED_TRACE(testing::Message() << "screen " << c.screen_width << "x" << c.screen_height
                                        << " window " << width << "x" << height);
        RECT rect = c.window;

        CenterRect(&rect, c.screen_width, c.screen_height);

        EXPECT_EQ(rect.left, c.left);
        EXPECT_EQ(rect.top, c.top);
        EXPECT_EQ(rect.right, c.left + width);
        EXPECT_EQ(rect.bottom, c.top + height);
    }
}

}  // namespace
