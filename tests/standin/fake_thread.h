// Test controls of the thread stand-in. A thread the program makes runs when the test
// says, on the test's own thread, from its start to its end: at once inside CreateThread
// (the default, as a thread that ends before its maker goes on), or held until RunThread,
// or while the program waits for it. So a test puts the thread's end at any point of the
// program's run, and nothing here is ever touched by two threads. WaitForSingleObject never
// sleeps: it answers at once whether the thread has ended, after the wait's hook ran.
#pragma once

#include <functional>
#include <vector>

#include "platform.h"

namespace fake {

enum class ThreadStart {
    AtOnce,  // runs to its end inside CreateThread
    Held,    // waits for RunThread
    Refused  // CreateThread fails (ERROR_NOT_ENOUGH_MEMORY) and nothing runs
};

struct ThreadRecord {
    HANDLE handle;
    LPTHREAD_START_ROUTINE start;
    LPVOID parameter;
    bool ended = false;
    bool closed = false;  // CloseHandle
};

struct WaitCall {
    HANDLE object;
    DWORD milliseconds;
    DWORD result;
};

struct ThreadState {
    // Set by tests.
    ThreadStart start = ThreadStart::AtOnce;
    // Called inside every WaitForSingleObject before it answers, with the handle and the
    // time given: a test may run the thread there, as one that ends during the wait.
    std::function<void(HANDLE, DWORD)> on_wait;

    // What the code did.
    std::vector<ThreadRecord> threads;
    std::vector<WaitCall> waits;
};

ThreadState& threads();
void reset_threads();

// Runs a held thread to its end. Returns false when there is none such.
bool RunThread(HANDLE thread);
// Runs every held thread, oldest first.
void RunHeldThreads();
// Threads made and not yet ended, and handles not yet closed.
int ThreadsRunning();
int ThreadHandlesOpen();
// For CloseHandle: true, and the handle closed, when it is a thread's.
bool CloseThreadHandle(HANDLE handle);

}  // namespace fake
