#include "settings/trace_null.h"

void TraceNull(const char*, ...) {}
