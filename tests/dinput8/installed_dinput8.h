// The test DirectInput put in the place of the prefix's system dinput8.dll for the
// Windows tests of the controllers, and its log read back.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace dinput8 {

std::wstring SystemFolder();

// Wine reads the DLL load order from the registry for every process it starts: dinput8
// native first while one lives, as it was afterwards.
class NativeFirst {
  public:
    NativeFirst();
    ~NativeFirst();
    NativeFirst(const NativeFirst&) = delete;
    NativeFirst& operator=(const NativeFirst&) = delete;
    bool Set() const { return set_; }

  private:
    HKEY key_ = nullptr;
    bool had_ = false;
    bool set_ = false;
    wchar_t previous_[64] = {};
};

// The test DLL as the system folder's dinput8.dll while one lives; the prefix's own is
// put back at the end.
class TestDinput8InSystemFolder {
  public:
    explicit TestDinput8InSystemFolder(const std::wstring& test_dll);
    ~TestDinput8InSystemFolder();
    TestDinput8InSystemFolder(const TestDinput8InSystemFolder&) = delete;
    TestDinput8InSystemFolder& operator=(const TestDinput8InSystemFolder&) = delete;
    bool Ok() const { return ok_; }

  private:
    std::wstring dll_, saved_;
    bool ok_ = false;
};

// The events of the test DirectInput's log, without the process ids, in order.
std::vector<std::string> Events(const std::wstring& log);
// The events joined, each followed by one space.
std::string Joined(const std::vector<std::string>& events);
// Whether `event` is among them.
bool Has(const std::vector<std::string>& events, const std::string& event);
// How many begin with `prefix`.
int CountStarting(const std::vector<std::string>& events, const std::string& prefix);
// Waits until the log holds `event`; false on the timeout.
bool WaitForEvent(const std::wstring& log, const std::string& event, DWORD timeout_ms);

}  // namespace dinput8
