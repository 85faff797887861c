// kernel32 stand-in: a thread and the wait for its end. The threads do not run by
// themselves here; fake_thread.h says when each runs, so a test can put its end before or
// after anything the program does.
#pragma once

#include "win_types.h"

struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID parameter);

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES security, size_t stack_size,
                           LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                           LPDWORD thread_id);
// Thread handles: signalled once the thread has ended. Mutex handles: taken, or held by
// another process (as the tests script it).
DWORD WINAPI WaitForSingleObject(HANDLE object, DWORD milliseconds);

// A named mutex of the session, shared by processes that give the same name.
#define WAIT_ABANDONED 0x00000080u
HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES security, BOOL initial_owner, LPCWSTR name);
BOOL WINAPI ReleaseMutex(HANDLE mutex);
