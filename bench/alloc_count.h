// Counts the heap blocks the process asks for, so a benchmark can show what one call
// allocates.
#pragma once

#include <cstddef>

size_t AllocationsSoFar();
