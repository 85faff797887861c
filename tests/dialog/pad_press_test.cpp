// The rules of filling a button-number box by a press: which box takes which controller's
// press, when a controller is read at all, and which reading is a press to take.
#include "dialog/pad_press.h"

#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "resources/resource_ids.h"

namespace {

TEST(PadPressTest, EachBoxTakesItsOwnJoysticksController) {
    struct Row {
        int control;
        int slot;
    };
    const Row rows[] = {
        {IDC_PAD1_A, 0},
        {IDC_PAD1_B, 0},
        {IDC_PAD1_X, 0},
        {IDC_PAD1_START, 0},
        {IDC_PAD2_A, 1},
        {IDC_PAD2_B, 1},
        {IDC_PAD2_X, 1},
        {IDC_PAD2_START, 1},
        // The device boxes, the switches, the buttons and no control at all: none.
        {IDC_PLAYER1_PAD, kNoController},
        {IDC_PLAYER2_PAD, kNoController},
        {IDC_SOUND, kNoController},
        {IDOK, kNoController},
        {IDC_EXIT, kNoController},
        {0, kNoController},
    };
    for (const Row& r : rows) EXPECT_EQ(ControllerOfBox(r.control), r.slot) << r.control;
}

TEST(PadPressTest, AControllerIsReadOnlyForAFocusedBoxOfAnActiveDialog) {
    struct Row {
        const char* name;
        bool active;
        int focused;
        int usable;  // controllers the dialog holds
        int read;
    };
    const Row rows[] = {
        {"Joystick1's box, two controllers", true, IDC_PAD1_X, 2, 0},
        {"Joystick2's box, two controllers", true, IDC_PAD2_START, 2, 1},
        {"Joystick2's box, four controllers", true, IDC_PAD2_A, 4, 1},
        {"Joystick1's box, one controller", true, IDC_PAD1_A, 1, 0},
        {"Joystick2's box, one controller", true, IDC_PAD2_A, 1, kNoController},
        {"no controller", true, IDC_PAD1_A, 0, kNoController},
        {"dialog not active", false, IDC_PAD1_A, 2, kNoController},
        {"focus on a device box", true, IDC_PLAYER1_PAD, 2, kNoController},
        {"focus elsewhere", true, 0, 2, kNoController},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ControllerToRead(r.active, r.focused, r.usable), r.read) << r.name;
    }
}

TEST(PadPressTest, OnlyANewPressOfOneOfTheSixteenButtonsFillsTheBox) {
    struct Row {
        const char* name;
        std::initializer_list<int> pressed;  // logical buttons newly down
        bool first_reading;
        int number;
    };
    const Row rows[] = {
        {"button 0", {0}, false, 1},
        {"button 5", {5}, false, 6},
        {"button 15, the sixteenth", {15}, false, 16},
        {"two at once: the lower", {9, 3}, false, 4},
        {"nothing new", {}, false, 0},
        {"up", {kButtonUp}, false, 0},
        {"every direction", {kButtonUp, kButtonDown, kButtonLeft, kButtonRight}, false, 0},
        {"a direction and button 7", {kButtonLeft, 7}, false, 8},
        // Down on the first reading since the focus came: it was held already.
        {"held when the focus came", {5}, true, 0},
    };
    for (const Row& r : rows) {
        BYTE pressed[kLogicalButtons] = {};
        for (int b : r.pressed) pressed[b] = 1;
        EXPECT_EQ(NumberToFill(pressed, r.first_reading), r.number) << r.name;
    }
}

// A reading's buffered events, followed in order: the last press wins, the lowest of one
// report; nothing else counts.
TEST(PadPressTest, TheButtonPressedLastFillsTheBox) {
    struct Event {
        int button;  // rgbButtons index, or -1 for the hat
        bool down;
        DWORD sequence;
    };
    struct Row {
        const char* name;
        std::vector<Event> events;
        int number;
    };
    const Row rows[] = {
        {"no event", {}, 0},
        {"one press", {{5, true, 1}}, 6},
        {"one press let go", {{5, true, 1}, {5, false, 2}}, 6},
        {"only a let-go", {{5, false, 1}}, 0},
        {"three presses: the last", {{2, true, 1}, {2, false, 2}, {9, true, 3}, {4, true, 4}}, 5},
        {"two in one report: the lower", {{9, true, 7}, {3, true, 7}}, 4},
        {"a report of two, then one", {{9, true, 7}, {3, true, 7}, {12, true, 8}}, 13},
        {"the sixteenth button", {{15, true, 1}}, 16},
        {"the seventeenth after the first", {{0, true, 1}, {16, true, 2}}, 1},
        {"the last of 32 buttons", {{31, true, 1}}, 0},
        {"the hat after a press", {{6, true, 1}, {-1, true, 2}}, 7},
    };
    for (const Row& r : rows) {
        LastPress last;
        for (const Event& e : r.events) {
            DIDEVICEOBJECTDATA data = {};
            data.dwOfs = e.button >= 0 ? static_cast<DWORD>(DIJOFS_BUTTON(e.button))
                                       : static_cast<DWORD>(offsetof(DIJOYSTATE, rgdwPOV));
            // A hat pushed up reports 0, centred 0xFFFFFFFF; a button its byte.
            data.dwData = e.button >= 0 ? (e.down ? 0x80u : 0u) : (e.down ? 0u : 0xFFFFFFFFu);
            data.dwSequence = e.sequence;
            FollowEvent(data, &last);
        }
        EXPECT_EQ(last.number, r.number) << r.name;
    }
}

}  // namespace
