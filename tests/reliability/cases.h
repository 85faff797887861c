// The driver's groups of cases; each runs its cases and reports through the checks.
#pragma once

#include "launcher_run.h"

namespace reliability {

// The save runs out of room: a file size limit on the launcher's own process.
void DiskFull(const Programs& programs);
// "kaz7.ini" held open by another program.
void HeldOpen(const Programs& programs);
// "kaz7.ini" or a left-over new file held by another program as the save runs.
void BusyFiles(const Programs& programs);
// Two launchers in one folder saving at once; `count` rounds from `seed`. With
// `no_new_files`, in a game folder that takes no new files (run as an unprivileged user).
void TwoLaunchers(const Programs& programs, unsigned seed, int count, bool no_new_files);
// A game folder the player may not write to (run as an unprivileged user).
void ReadOnlyFolder(const Programs& programs);
// What the player made of the settings file (attributes, a link) and the save's own
// files left behind (run as an unprivileged user).
void PlayerFile(const Programs& programs);
// Files a player, the game or a broken disk may leave: loaded, shown and saved.
void HostileFiles(const Programs& programs);
// The launcher killed at random moments of its save; `count` kills from `seed`. With
// `no_new_files`, in a game folder that takes no new files (run as an unprivileged user).
void KillsDuringSave(const Programs& programs, unsigned seed, int count, bool no_new_files);
// Another program swapping the launcher's new file's name for a hard link to a file of its
// own while the launcher saves; `count` saves from `seed`.
void NewFileSwaps(const Programs& programs, unsigned seed, int count);
// Random player sessions; seeds `first_seed` to `first_seed + count - 1`.
void RandomSessions(const Programs& programs, unsigned first_seed, int count);

}  // namespace reliability
