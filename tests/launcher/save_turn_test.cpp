// The folder's turn to save and start the game: a mutex of the session named after the
// folder, waited for a few seconds at most, taken from a launcher that ended holding it, and
// given back with the save's lock; where it can't be had, the launcher goes on without it.
#include "launcher/save_turn.h"

#include <gtest/gtest.h>

#include "fake_kernel.h"
#include "fake_process.h"
#include "fake_thread.h"

namespace {

struct TurnCase {
    const char* name;
    DWORD create_error;  // CreateMutexW fails with it; 0: it gives a handle
    DWORD answer;        // what the wait answers
    bool held;
};

const TurnCase kTurnCases[] = {
    {"free", 0, WAIT_OBJECT_0, true},
    {"left by a launcher that ended holding it", 0, WAIT_ABANDONED, true},
    {"held by another launcher beyond the wait", 0, WAIT_TIMEOUT, false},
    {"the wait fails", 0, WAIT_FAILED, false},
    {"no mutex to be had", ERROR_ACCESS_DENIED, WAIT_OBJECT_0, false},
};

void PrintTo(const TurnCase& c, std::ostream* out) {
    *out << c.name;
}

class SaveTurnTest : public ::testing::TestWithParam<TurnCase> {
  protected:
    void SetUp() override {
        fake::reset_kernel();
        fake::reset_process();
        fake::reset_threads();
    }
};

TEST_P(SaveTurnTest, IsTakenWithinTheWaitAndGivenBack) {
    const TurnCase& c = GetParam();
    fake::process().mutex_create_error = c.create_error;
    fake::process().mutex_wait_answer = c.answer;
    {
        SaveTurn turn(u"C:\\Games\\KAZ7\\");
        EXPECT_EQ(fake::process().mutexes_held, c.held ? 1 : 0);
        EXPECT_EQ(fake::process().mutex_waits,
                  std::vector<DWORD>(c.create_error == 0 ? 1 : 0, kSaveTurnWaitMs));
        turn.LetGo();
        EXPECT_EQ(fake::process().mutexes_held, 0);
        turn.LetGo();  // once more, as the end of the turn's life does
    }
    EXPECT_EQ(fake::process().bad_mutex_releases, 0);
    EXPECT_EQ(fake::kernel().open_handles, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, SaveTurnTest, ::testing::ValuesIn(kTurnCases));

// Two launchers of one folder meet at one name, whatever the case of its letters; launchers
// of two folders never do. The name is one the system takes: the session's namespace and no
// other separator.
TEST(SaveTurnNameTest, IsTheFoldersOwn) {
    fake::reset_kernel();
    fake::reset_process();
    const char16_t* folders[] = {u"C:\\Games\\KAZ7\\", u"c:\\games\\kaz7\\", u"C:\\Games\\KAZ8\\",
                                 u"D:\\Games\\KAZ7\\"};
    for (const char16_t* folder : folders) SaveTurn turn(folder);
    const std::vector<std::u16string>& names = fake::process().mutex_names;
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], names[1]);
    EXPECT_NE(names[0], names[2]);
    EXPECT_NE(names[0], names[3]);
    EXPECT_NE(names[2], names[3]);
    for (const std::u16string& name : names) {
        EXPECT_EQ(name.rfind(u"Local\\kaz7-config-", 0), 0u);
        EXPECT_EQ(name.find(u'\\', 6), std::u16string::npos);
    }
}

}  // namespace
