// Where DirectInput 8 comes from: the system folder only, loaded by Init and unloaded by
// Release once nothing of DirectInput is left; without it, Init fails and holds nothing.
#include "di_fixture.h"

using fake::DiCall;

namespace {

class SystemDinput8 : public DiTest {};

const std::u16string kFullPath = u"C:\\Windows\\system32\\dinput8.dll";

TEST_F(SystemDinput8, LoadedFromTheSystemFolderAndFreedAfterDirectInputIsReleased) {
    fake::AttachJoystick(2);
    int live_at_free = -1;
    fake::library().on_free = [&] { live_at_free = fake::dinput().objects_live; };

    EXPECT_EQ(input.Init(TestInstance(), TestWindow(), 1), 1);
    ASSERT_EQ(fake::library().loads.size(), 1u);
    EXPECT_EQ(fake::library().loads[0].name, u"dinput8.dll");
    EXPECT_EQ(fake::library().loads[0].flags, static_cast<DWORD>(LOAD_LIBRARY_SEARCH_SYSTEM32));
    EXPECT_EQ(fake::library().procedures, std::vector<std::string>{"DirectInput8Create"});
    EXPECT_NE(input.library, nullptr);
    EXPECT_EQ(fake::library().loaded, 1);
    EXPECT_EQ(fake::CountCalls(DiCall::Create), 1);

    input.Release();
    EXPECT_EQ(fake::library().frees, 1);
    EXPECT_EQ(live_at_free, 0) << "unloaded while DirectInput objects were still referenced";
    EXPECT_EQ(input.library, nullptr);
    input.Release();
    EXPECT_EQ(fake::library().frees, 1) << "a second Release frees nothing";

    // A dialog opened a second time loads it again.
    EXPECT_EQ(input.Init(TestInstance(), TestWindow(), 1), 1);
    EXPECT_EQ(fake::library().loaded, 1);
    EXPECT_EQ(fake::library().loads.size(), 2u);
}

TEST_F(SystemDinput8, WhereTheSearchFlagIsRefusedTheFullSystemPathIsUsed) {
    fake::AttachJoystick(2);
    fake::library().refuse_search_flag = true;

    EXPECT_EQ(input.Init(TestInstance(), TestWindow(), 1), 1);
    const std::vector<fake::LoadLibraryCall>& loads = fake::library().loads;
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].result, nullptr);
    EXPECT_EQ(loads[1].name, kFullPath);
    EXPECT_EQ(loads[1].flags, static_cast<DWORD>(LOAD_WITH_ALTERED_SEARCH_PATH));
    EXPECT_NE(loads[1].result, nullptr);
    EXPECT_EQ(fake::library().system_folder_calls, 1);
    EXPECT_EQ(input.count, 1);
}

struct MissingCase {
    const char* name;
    void (*arrange)();
    size_t loads;  // load attempts expected
};

const MissingCase kMissing[] = {
    {"no dinput8.dll in the system folder", [] { fake::library().refuse_load = true; }, 1},
    // Only a refused flag falls back to the path; a DLL that isn't there is not searched
    // for anywhere else.
    {"refused flag, and no dinput8.dll either",
     [] {
         fake::library().refuse_search_flag = true;
         fake::library().refuse_load = true;
     },
     2},
    {"a system folder too long for the path",
     [] {
         fake::library().refuse_search_flag = true;
         fake::library().system_folder = u"C:\\" + std::u16string(250, u'x');
     },
     1},
    {"no DirectInput8Create in it", [] { fake::library().lacks_entry = true; }, 1},
    {"DirectInput8Create fails",
     [] { fake::Fail(DiCall::Create, fake::kDirectInput, static_cast<HRESULT>(0x80004005)); }, 1},
};

TEST_F(SystemDinput8, WithoutItInitFailsAndHoldsNothing) {
    for (const MissingCase& c : kMissing) {
        SCOPED_TRACE(c.name);
        fake::reset_dinput();
        fake::reset_library();
        fake::AttachJoystick(2);
        c.arrange();

        EXPECT_EQ(input.Init(TestInstance(), TestWindow(), 1), 0);
        EXPECT_EQ(fake::library().loads.size(), c.loads);
        EXPECT_EQ(fake::library().loaded, 0);
        EXPECT_EQ(input.library, nullptr);
        EXPECT_EQ(input.di, nullptr);
        EXPECT_EQ(fake::CountCalls(DiCall::EnumDevices), 0);
        EXPECT_EQ(fake::dinput().objects_live, 0);
        input.Release();
        EXPECT_EQ(fake::library().bad_frees, 0);
    }
}

}  // namespace
