#include "cases.h"
namespace reliability {
void HostileFiles(const Programs&) {}
void KillsDuringSave(const Programs&, unsigned, int) {}
void RandomSessions(const Programs&, unsigned, int) {}
}  // namespace reliability
