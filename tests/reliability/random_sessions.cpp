#include "cases.h"
namespace reliability {
void RandomSessions(const Programs&, unsigned, int) {}
}  // namespace reliability
