#include "cases.h"
namespace reliability {
void KillsDuringSave(const Programs&, unsigned, int) {}
}
