#include "fake_thread.h"

#include "platform.h"

#include "fake_process.h"

namespace fake {

namespace {

ThreadState g_threads;

// Thread handles lie far from the file handles (small descriptors) and from null.
constexpr uintptr_t kThreadHandleBase = 0x7A000000;

ThreadRecord* FindThread(HANDLE handle) {
    for (ThreadRecord& t : g_threads.threads) {
        if (t.handle == handle && !t.closed) return &t;
    }
    return nullptr;
}

void RunToEnd(ThreadRecord& thread) {
    // The record may move while the thread runs, if it makes a thread of its own.
    const HANDLE handle = thread.handle;
    thread.start(thread.parameter);
    for (ThreadRecord& t : g_threads.threads) {
        if (t.handle == handle) t.ended = true;
    }
}

}  // namespace

ThreadState& threads() {
    return g_threads;
}

void reset_threads() {
    g_threads = ThreadState();
}

bool RunThread(HANDLE handle) {
    ThreadRecord* thread = FindThread(handle);
    if (!thread || thread->ended) return false;
    RunToEnd(*thread);
    return true;
}

void RunHeldThreads() {
    for (size_t i = 0; i < g_threads.threads.size(); ++i) {
        if (!g_threads.threads[i].ended) RunToEnd(g_threads.threads[i]);
    }
}

int ThreadsRunning() {
    int n = 0;
    for (const ThreadRecord& t : g_threads.threads) n += t.ended ? 0 : 1;
    return n;
}

int ThreadHandlesOpen() {
    int n = 0;
    for (const ThreadRecord& t : g_threads.threads) n += t.closed ? 0 : 1;
    return n;
}

bool CloseThreadHandle(HANDLE handle) {
    ThreadRecord* thread = FindThread(handle);
    if (!thread) return false;
    thread->closed = true;
    return true;
}

}  // namespace fake

using fake::g_threads;

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, size_t, LPTHREAD_START_ROUTINE start,
                           LPVOID parameter, DWORD, LPDWORD thread_id) {
    if (g_threads.start == fake::ThreadStart::Refused) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    fake::ThreadRecord record;
    record.handle =
        reinterpret_cast<HANDLE>(fake::kThreadHandleBase + 0x10 * (g_threads.threads.size() + 1));
    record.start = start;
    record.parameter = parameter;
    g_threads.threads.push_back(record);
    if (thread_id) *thread_id = static_cast<DWORD>(g_threads.threads.size());
    if (g_threads.start == fake::ThreadStart::AtOnce) fake::RunToEnd(g_threads.threads.back());
    return record.handle;
}

DWORD WINAPI WaitForSingleObject(HANDLE object, DWORD milliseconds) {
    // A mutex is the process stand-in's; the record here is of the waits for threads.
    DWORD result = WAIT_FAILED;
    if (fake::WaitForMutex(object, milliseconds, &result)) return result;
    if (g_threads.on_wait) g_threads.on_wait(object, milliseconds);
    fake::ThreadRecord* thread = fake::FindThread(object);
    if (thread) result = thread->ended ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    if (!thread) SetLastError(ERROR_INVALID_HANDLE);
    g_threads.waits.push_back({object, milliseconds, result});
    return result;
}
