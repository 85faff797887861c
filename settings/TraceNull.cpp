#include "settings/TraceNull.h"

void TraceNull(const char*, ...) {}
