// A file that another program holds for a moment: a virus scanner, a sync client or the
// search indexer opening "kaz7.ini" right after it changed, or another launcher's save.
#pragma once

#include "platform.h"

// One budget of short pauses for a whole load or save, so that a file held for good
// still ends in the defaults, or the warning, about a second later.
class BusyRetry {
  public:
    static constexpr DWORD kPauseMs = 50;
    static constexpr int kPauses = 20;
    // Another launcher's save, held by its lock: under load its flush alone may take longer
    // than a second, and it keeps the lock until its game has read the file and is ready
    // for input (launcher/start_game.h), so it is waited for about ten seconds.
    static constexpr int kAnotherSavePauses = 200;

    explicit BusyRetry(int pauses = kPauses) : pauses_left_(pauses) {}

    // Whether a call on `path` that failed with `error` is worth another try. If so, it
    // has paused first. Only the errors a passing holder causes are tried again: sharing
    // and lock violations, and access denied unless the file is read-only or a folder, or
    // is not there at all (then the folder refused to make it).
    bool Again(DWORD error, const WCHAR* path);
    // Whether `error` on `path` is one a passing holder causes, by the rule above.
    static bool HeldForAMoment(DWORD error, const WCHAR* path);

  private:
    int pauses_left_;
};
